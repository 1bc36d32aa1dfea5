#pragma once
// Writing a rendered frame to disk.
#include <string>
#include <vector>

namespace fh {

// RGBA pixels as the renderer reads them back: bottom row first.
struct FrameImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    // Pixel (x, y) counted from the bottom-left, as screen points are.
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// A PNG, top row first; false when the file cannot be written.
bool write_png(const std::string& path, const FrameImage& image);

}  // namespace fh
