#include "engine/render/screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace fh {

bool write_png(const std::string& path, const FrameImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    if (image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) return false;
    // The frame is stored bottom row first; PNG wants the top row first.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

}  // namespace fh
