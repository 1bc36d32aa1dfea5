/*
 * Decodes a whole in-memory Vorbis stream to interleaved 16-bit samples through stb_vorbis.
 */
#include "engine/audio/vorbis_decoder.h"

#include <cstdlib>
#include <limits>

// stb_vorbis carries its implementation in the header; the stdio file functions are not used.
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>

namespace fh {

bool decode_vorbis(std::string_view bytes, VorbisPcm& out) {
    // The decoder takes its length as an int, so a larger size would be cut by the cast.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &channels, &rate, &pcm);
    // A negative count is the decoder's error code. On failure `out` is left as it was.
    if (frames < 0 || !pcm || channels < 1 || rate < 1) {
        std::free(pcm);
        return false;
    }
    out.channels = channels;
    out.sample_rate = rate;
    // The count is per channel: 1000 stereo frames are 2000 samples. The decoder's buffer comes
    // from malloc, hence the copy and the free.
    out.samples.assign(pcm, pcm + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    std::free(pcm);
    return true;
}

}  // namespace fh
