#pragma once
// One profile, one game: an advisory lock on the store file, held while the game runs and
// dropped by the system when the process ends, however it ends. A second game on the same
// profile finds it taken and leaves the file to the first.
#include <filesystem>

namespace fh {

class ProfileLock {
public:
    ProfileLock() = default;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock() { release(); }

    // Takes the lock on `file`, making an empty file when there is none. False only when
    // another process holds it; a file that cannot be opened at all is nobody's lock.
    bool take(const std::filesystem::path& file);
    // Closing the descriptor would also drop SQLite's own locks on the file, so this comes
    // only after the database is closed.
    void release();

private:
    int fd_ = -1;
};

}  // namespace fh
