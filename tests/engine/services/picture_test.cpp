/*
 * Checks that JPEG and PNG bytes decode to RGBA pixels, that unusable bytes are refused for the
 * right reason, and that cropping handles the edges. Good pictures come from the promo data, and
 * broken ones are made in memory. A refusal is an empty result with a reason text, of which the
 * tests look for a part.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <zlib.h>

#include "engine/services/picture.h"

namespace fh {
namespace {

// A missing file gives an empty string and no error.
std::string read_file(const std::string& relative) {
    std::ifstream in(std::string(FH_SOURCE_DIR) + "/data/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG header that claims a huge picture, followed by no pixels: only a decoder that checks the
// size before decoding refuses it for its size rather than for the missing data.
std::string png_header_claiming(unsigned w, unsigned h) {
    // The type is kept together with the data because a PNG checksum covers both, but not the
    // length.
    std::string chunk = "IHDR";
    auto put32 = [](std::string& s, unsigned v) {
        // Highest byte first, as PNG stores its numbers: 13 becomes 00 00 00 0D.
        for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xFF);
    };
    put32(chunk, w);
    put32(chunk, h);
    // The explicit length of 5 is needed because the zero bytes would otherwise end the string
    // early.
    chunk += std::string("\x08\x06\0\0\0", 5);
    std::string b = "\x89PNG\r\n\x1A\n";
    // 4 bytes of width, 4 of height and the 5 above; the type is not counted.
    put32(b, 13);
    b += chunk;
    put32(b, unsigned(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), uInt(chunk.size()))));
    // An empty first data chunk: the header is complete, no pixel is there.
    put32(b, 0);
    b += "IDAT";
    put32(b, unsigned(crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4)));
    return b;
}

TEST(Picture, DecodesJpegAndPngByTheirSignature) {
    const std::string sheet = read_file("promo/site/com.fernhollow.sniper/ads.jpg");
    const std::string icon = read_file("promo/icons/1.png");
    ASSERT_FALSE(sheet.empty()) << "run tools/make_promo_content.py";
    std::string why;
    auto jpeg = decode_picture(sheet, {.exact_width = 512, .exact_height = 512}, &why);
    ASSERT_TRUE(jpeg) << why;
    EXPECT_EQ(jpeg->rgba.size(), 512u * 512u * 4u);
    auto png = decode_picture(icon, {}, &why);
    ASSERT_TRUE(png) << why;
    EXPECT_EQ(png->width, 128);
    EXPECT_EQ(png->rgba[3], 255) << "alpha filled in";
}

TEST(Picture, RefusesWhatIsNotAWholePictureOfTheRightSize) {
    const std::string sheet = read_file("promo/site/com.fernhollow.sniper/ads.jpg");
    const std::string small = read_file("promo/site/wrong_size_ads.jpg");
    // How much is left of a file decides the reason: half a JPEG still has its header and counts
    // as damaged, 40 bytes do not even give a size. The 64x64 header passes the size check and
    // fails for want of pixels.
    struct Case {
        std::string bytes;
        PictureLimits limits;
        const char* reason;
    } cases[] = {
        {"<!doctype html><html></html>", {}, "not a JPEG or PNG"},
        {"", {}, "not a JPEG or PNG"},
        {small, {.exact_width = 512, .exact_height = 512}, "is 256x256, expected 512x512"},
        {sheet.substr(0, sheet.size() / 2), {}, "damaged"},
        {sheet.substr(0, 40), {}, "cannot be read"},
        {png_header_claiming(100000, 100000), {}, "over the limit"},
        {png_header_claiming(64, 64) + "garbage", {}, "cannot be read"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(decode_picture(c.bytes, c.limits, &why)) << c.reason;
        EXPECT_NE(why.find(c.reason), std::string::npos) << "got: " << why;
    }
}

TEST(Picture, CropCountsRowsFromTheTopAndLeavesOutsideTransparent) {
    Picture p{2, 2, {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255}};
    // The crop takes two pixels starting at column 1, row 1: the first is the pixel of 4s, the
    // second lies outside, so its alpha in byte 7 is 0.
    Picture c = crop(p, 1, 1, 2, 1);
    ASSERT_EQ(c.rgba.size(), 8u);
    EXPECT_EQ(c.rgba[0], 4);
    EXPECT_EQ(c.rgba[7], 0);
}

}  // namespace
}  // namespace fh
