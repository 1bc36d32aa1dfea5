/*
 * Turns JPEG or PNG bytes into RGBA pixels and cuts pieces out of them. decode_picture() picks a
 * decoder by the leading bytes; both decoders read the header, pass the size to fits() and
 * allocate pixels after it agrees. Failures travel back as an empty optional and a text. The JPEG
 * path also has to turn libjpeg's error callbacks into a return value, which it does with a jump
 * back into run_jpeg().
 */
#include "engine/services/picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <png.h>

namespace fh {
namespace {

// The length is tested first, so memcmp never reads past the end of short input.
bool is_jpeg(std::string_view b) { return b.size() >= 3 && std::memcmp(b.data(), "\xFF\xD8\xFF", 3) == 0; }
bool is_png(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1A\n", 8) == 0; }

// The exact size counts when exact_width is above zero, and both sides must then match. The
// maximum still applies afterwards, so an exact size above it can never pass.
bool fits(int w, int h, const PictureLimits& limits, std::string& error) {
    if (w <= 0 || h <= 0) {
        error = "the picture has no pixels";
        return false;
    }
    if (limits.exact_width > 0 && (w != limits.exact_width || h != limits.exact_height)) {
        error = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + ", expected " +
                std::to_string(limits.exact_width) + "x" + std::to_string(limits.exact_height);
        return false;
    }
    if (w > limits.max_width || h > limits.max_height) {
        error = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + ", over the limit of " +
                std::to_string(limits.max_width) + "x" + std::to_string(limits.max_height);
        return false;
    }
    return true;
}

// libjpeg reports errors by calling error_exit, which must not return; we jump back to the
// decode call. Everything the jump crosses lives in this plain struct, reached by pointer.
struct JpegJob {
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
    const PictureLimits* limits;
    Picture* out;
    std::string* error;
};

void jpeg_fail(j_common_ptr info) {
    auto* job = reinterpret_cast<JpegJob*>(info->client_data);
    (*info->err->format_message)(info, job->message);
    std::longjmp(job->jump, 1);
}

// Warnings (damaged data that libjpeg would paper over with grey) are counted, not printed.
void jpeg_note(j_common_ptr info, int level) {
    // libjpeg gives warnings a negative level; zero and above are trace messages, which are
    // dropped.
    if (level < 0) ++reinterpret_cast<JpegJob*>(info->client_data)->warnings;
}

// Returns false on failure, with the reason in job->message or job->error.
bool run_jpeg(JpegJob* job, const unsigned char* data, unsigned long size) {
    // jpeg_std_error fills in the default handlers, so the two replacements must follow it. All of
    // this comes before jpeg_create_decompress, which can already report an error.
    job->info.err = jpeg_std_error(&job->err);
    job->err.error_exit = &jpeg_fail;
    job->err.emit_message = &jpeg_note;
    job->info.client_data = job;
    // setjmp returns 0 when first passed and 1 when jpeg_fail jumps back; the message is filled in
    // by then.
    if (setjmp(job->jump)) {
        jpeg_destroy_decompress(&job->info);
        return false;
    }
    jpeg_create_decompress(&job->info);
    jpeg_mem_src(&job->info, data, size);
    jpeg_read_header(&job->info, TRUE);
    if (!fits(int(job->info.image_width), int(job->info.image_height), *job->limits, *job->error)) {
        jpeg_destroy_decompress(&job->info);
        return false;
    }
    // Asks libjpeg-turbo for four bytes a pixel with opaque alpha, the layout Picture uses. It
    // must be set before decompression starts.
    job->info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&job->info);
    Picture& p = *job->out;
    p.width = int(job->info.output_width);
    p.height = int(job->info.output_height);
    // The sides are widened before multiplying, so the product is not computed in int. A 10x5
    // picture takes 200 bytes.
    p.rgba.resize(std::size_t(p.width) * std::size_t(p.height) * 4);
    while (job->info.output_scanline < job->info.output_height) {
        // jpeg_read_scanlines moves output_scanline on, so the row address is worked out afresh:
        // row 2 of a picture 100 wide starts at byte 800.
        JSAMPROW row = p.rgba.data() + std::size_t(job->info.output_scanline) * std::size_t(p.width) * 4;
        jpeg_read_scanlines(&job->info, &row, 1);
    }
    jpeg_finish_decompress(&job->info);
    jpeg_destroy_decompress(&job->info);
    // Checked after the last row, so a warning at any stage of decoding rejects the picture even
    // though its pixels are filled in.
    if (job->warnings > 0) {
        *job->error = "the JPEG data is damaged";
        return false;
    }
    return true;
}

std::optional<Picture> decode_jpeg(std::string_view bytes, const PictureLimits& limits, std::string& error) {
    Picture out;
    auto job = std::make_unique<JpegJob>();
    std::memset(static_cast<void*>(job.get()), 0, sizeof(JpegJob));
    job->limits = &limits;
    job->out = &out;
    job->error = &error;
    if (!run_jpeg(job.get(), reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()))) {
        // An empty error means that libjpeg failed and its message is the reason; a size refusal
        // has already written its own text.
        if (error.empty()) error = std::string("the JPEG cannot be read: ") + job->message;
        return std::nullopt;
    }
    return out;
}

std::optional<Picture> decode_png(std::string_view bytes, const PictureLimits& limits, std::string& error) {
    png_image image;
    // libpng's simplified reader expects a zeroed struct with the version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("the PNG cannot be read: ") + image.message;
        return std::nullopt;
    }
    if (!fits(int(image.width), int(image.height), limits, error)) {
        // A successful begin leaves libpng holding memory for the image, so leaving before the
        // finish has to free it.
        png_image_free(&image);
        return std::nullopt;
    }
    // The format comes before PNG_IMAGE_SIZE, which works out the buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    Picture out;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps. No background colour is needed because the
    // output keeps its alpha, and no colour map because the format has none.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = std::string("the PNG cannot be read: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<Picture> decode_picture(std::string_view bytes, const PictureLimits& limits, std::string* error) {
    std::string why;
    std::optional<Picture> out;
    if (is_jpeg(bytes)) out = decode_jpeg(bytes, limits, why);
    else if (is_png(bytes)) out = decode_png(bytes, limits, why);
    else why = "not a JPEG or PNG picture";
    // Written on success too, so a text left from an earlier call is cleared.
    if (error) *error = why;
    return out;
}

// A width or height of zero or less gives an empty picture. The result starts as all zeros, which
// is transparent, and just the overlap is copied. With x = -1 and w = 3 on a wide enough source,
// column 0 stays transparent and columns 1 and 2 take source columns 0 and 1.
Picture crop(const Picture& source, int x, int y, int w, int h) {
    Picture out;
    out.width = w > 0 ? w : 0;
    out.height = h > 0 ? h : 0;
    out.rgba.assign(std::size_t(out.width) * std::size_t(out.height) * 4, 0);
    for (int row = 0; row < out.height; ++row) {
        const int sy = y + row;
        if (sy < 0 || sy >= source.height) continue;
        for (int col = 0; col < out.width; ++col) {
            const int sx = x + col;
            if (sx < 0 || sx >= source.width) continue;
            std::memcpy(&out.rgba[(std::size_t(row) * out.width + col) * 4],
                        &source.rgba[(std::size_t(sy) * source.width + sx) * 4], 4);
        }
    }
    return out;
}

}  // namespace fh
