// The picture wrapper on any bytes: no crash, no leak, and a decoded picture always fits the
// limits and has exactly its pixels.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/services/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const fh::PictureLimits limits{.max_width = 512, .max_height = 512};
    const auto picture = fh::decode_picture(bytes, limits);
    if (!picture) return 0;
    if (picture->width > 512 || picture->height > 512) std::abort();
    if (picture->rgba.size() != std::size_t(picture->width) * std::size_t(picture->height) * 4) std::abort();
    return 0;
}
