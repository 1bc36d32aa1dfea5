#pragma once
// Keeps a mix under full scale however many loud voices add up: when a frame would pass the
// ceiling the gain drops at once to just reach it, and recovers smoothly once the mix is quiet
// again. Below the ceiling the mix passes untouched, so a single voice sounds as it was made.
namespace fh {

class PeakLimiter {
public:
    static constexpr float ceiling = 0.944f;       // -0.5 dBFS: room for the device's own conversion
    static constexpr float release_seconds = 0.2f;  // back to full gain, about

    // Limits `frames` interleaved stereo frames in place, at `rate` frames per second.
    void process(float* stereo, int frames, int rate);
    // The gain now (1: not limiting).
    float gain() const { return gain_; }

private:
    float gain_ = 1;
};

}  // namespace fh
