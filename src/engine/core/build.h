#pragma once
// What kind of build this is. Development builds (the debug preset) carry the frame-rate
// counter, development start-up values and debug keys; release builds carry none of them.
namespace fh {

#ifdef FH_DEVELOPMENT_BUILD
inline constexpr bool development_build = true;
#else
inline constexpr bool development_build = false;
#endif

}  // namespace fh
