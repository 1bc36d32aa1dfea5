/*
 * Turns the bytes of a sound file into interleaved float samples plus channel count, sample rate
 * and length in seconds. One entry point looks at the leading bytes and hands over to the WAV or
 * the Ogg reader; both fill the same fields of the caller's clip and throw on input they cannot
 * read. The WAV reader walks the chunks first and converts samples only once format and data are
 * both known, so their order in the file does not matter.
 */
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "engine/audio/vorbis_decoder.h"

namespace fh {
namespace {

// Builds the value byte by byte, lowest first, so neither alignment nor the machine's byte order
// matters. The top byte is widened to unsigned before the shift, since 128 or more would reach the
// sign bit of an int.
std::uint32_t read_u32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24);
}
std::uint16_t read_u16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::uint16_t(b[0] | (b[1] << 8));
}

}  // namespace

void decode_wav(std::string_view bytes, AudioClip& clip) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        throw std::runtime_error("not a RIFF WAVE file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::string_view data;
    bool have_data = false;
    // The loop condition guarantees a whole 8-byte chunk header, so the subtraction in the size
    // check below cannot wrap.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = read_u32(bytes.data() + at + 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) throw std::runtime_error("chunk \"" + std::string(id) + "\" runs past the end");
        if (id == "fmt ") {
            if (size < 16) throw std::runtime_error("short format chunk");
            format = read_u16(bytes.data() + body);
            channels = read_u16(bytes.data() + body + 2);
            rate = static_cast<int>(read_u32(bytes.data() + body + 4));
            bits = read_u16(bytes.data() + body + 14);
            // The real format code sits at bytes 24 and 25 of the chunk, hence the demand for at
            // least 26.
            if (format == 0xFFFE && size >= 26) format = read_u16(bytes.data() + body + 24);  // extensible
        } else if (id == "data") {
            data = bytes.substr(body, size);
            have_data = true;
        }
        // A 5-byte chunk whose body starts at 20 ends at 25, and the next header is read from 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!format || !have_data) throw std::runtime_error("missing format or data chunk");
    if (channels < 1 || rate < 1) throw std::runtime_error("bad channel count or sample rate");
    const bool pcm = format == 1 && (bits == 8 || bits == 16);
    const bool real = format == 3 && bits == 32;
    if (!pcm && !real) throw std::runtime_error("unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits));

    // The format check above leaves 8, 16 or 32 bits, so the width is never zero; a trailing
    // partial sample is dropped by the division.
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    const std::size_t count = data.size() / width;
    clip.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char* p = data.data() + i * width;
        if (bits == 8)
            clip.samples[i] = (static_cast<unsigned char>(*p) - 128) / 128.f;
        else if (bits == 16)
            clip.samples[i] = static_cast<std::int16_t>(read_u16(p)) / 32768.f;
        else {
            const std::uint32_t raw = read_u32(p);
            std::memcpy(&clip.samples[i], &raw, sizeof(float));
        }
    }
    clip.channels = channels;
    clip.sample_rate = rate;
    // Length counts frames, not samples: 88200 stereo samples at 44100 Hz are 44100 frames, so 1
    // second.
    clip.length = static_cast<float>(count / static_cast<std::size_t>(channels)) / static_cast<float>(rate);
}

void decode_ogg(std::string_view bytes, AudioClip& clip) {
    if (bytes.substr(0, 4) != "OggS") throw std::runtime_error("not an Ogg file");
    VorbisPcm pcm;
    if (!decode_vorbis(bytes, pcm)) throw std::runtime_error("not a readable Ogg Vorbis stream");
    clip.samples.resize(pcm.samples.size());
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) clip.samples[i] = pcm.samples[i] / 32768.f;
    clip.channels = pcm.channels;
    clip.sample_rate = pcm.sample_rate;
    clip.length = static_cast<float>(pcm.samples.size() / static_cast<std::size_t>(pcm.channels)) /
                  static_cast<float>(pcm.sample_rate);
}

void decode_sound(std::string_view bytes, AudioClip& clip) {
    // A view shorter than four bytes just fails the comparison, and the WAV reader then rejects
    // it.
    if (bytes.substr(0, 4) == "OggS")
        decode_ogg(bytes, clip);
    else
        decode_wav(bytes, clip);
}

}  // namespace fh
