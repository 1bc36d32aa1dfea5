#pragma once
// After the store commits writes to the profile's files. On the desktop they are on disk
// already; in a browser the files live in memory and are copied to IndexedDB from here.
namespace fh {

#ifdef __EMSCRIPTEN__
void profile_written();
#else
inline void profile_written() {}
#endif

}  // namespace fh
