#pragma once
// Pictures that arrive from outside (downloads), decoded with libjpeg-turbo and libpng. The
// bytes are untrusted: the format is told by its signature, never by the name it came under,
// and the dimensions are checked against the caller's limits before any pixel is decoded, so
// a small file cannot make a huge allocation. Packaged art goes through the renderer's own
// loader; this one is for what the network brings.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // 4 bytes a pixel, top row first
};

struct PictureLimits {
    int max_width = 2048, max_height = 2048;
    // When set, the picture must be exactly this size (the icon sheet).
    int exact_width = 0, exact_height = 0;
};

// Decodes a JPEG or PNG to RGBA; nullopt with the reason in `error` when the bytes are not
// one, are damaged, or break the limits.
std::optional<Picture> decode_picture(std::string_view bytes, const PictureLimits& limits, std::string* error = nullptr);

// A w x h piece of a picture whose top-left corner is at (x, y), y counted from the top.
// Parts outside the picture are transparent.
Picture crop(const Picture& source, int x, int y, int w, int h);

}  // namespace fh
