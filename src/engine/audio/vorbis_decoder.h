#pragma once
// The one place the Vorbis decoder's own header is seen: it is a whole decoder in one file,
// compiled once in vorbis_decoder.cpp and kept out of the batches the other sources share.
#include <cstdint>
#include <string_view>
#include <vector>

namespace fh {

struct VorbisPcm {
    int channels = 0;
    int sample_rate = 0;
    std::vector<std::int16_t> samples;  // interleaved
};

// False when the image is not a Vorbis stream the decoder can read.
bool decode_vorbis(std::string_view bytes, VorbisPcm& out);

}  // namespace fh
