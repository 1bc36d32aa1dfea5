#include "engine/services/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace fh {

bool ProfileLock::take(const std::filesystem::path& file) {
    release();
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only profile locks too
    if (fd_ < 0) return true;
    // flock, not fcntl: SQLite uses fcntl locks on the same file, and the two never meet.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    const bool taken = errno == EWOULDBLOCK;
    release();
    return !taken;
}

void ProfileLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace fh
