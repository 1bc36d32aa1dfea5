#pragma once
// A sound as the game knows it: a name and a length. Samples are optional; a clip without
// them is a timed silence, which is all a headless run needs to keep exact play state.
#include <string>
#include <string_view>
#include <vector>

namespace fh {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds at pitch 1
    int channels = 1;
    int sample_rate = 44100;
    std::vector<float> samples;  // interleaved, -1..1; empty for a timed silence
    std::string file;            // data-relative source file, if any
};

// Decodes a RIFF WAVE image (PCM 8 or 16 bit, or 32-bit float) into `clip`, which keeps its
// name; the length comes from the sample count. Throws std::runtime_error on a bad image.
void decode_wav(std::string_view bytes, AudioClip& clip);

// Decodes an Ogg Vorbis image the same way. Music and long clips ship compressed; short ones
// stay WAV, as they are played the moment they are first asked for.
void decode_ogg(std::string_view bytes, AudioClip& clip);

// Either of the two, told apart by the image's first bytes, not by a file name.
void decode_sound(std::string_view bytes, AudioClip& clip);

// The file extensions a packaged clip may have, in the order they are looked for.
inline constexpr std::string_view sound_file_extensions[] = {".ogg", ".wav"};

}  // namespace fh
