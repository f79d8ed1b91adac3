#pragma once
// The player's small signal chain and its level analysis: shelving filters for treble and
// bass, and the meter and band levels of a block of samples.

#include <QByteArray>

#include <vector>

namespace platform {

// A biquad low or high shelf (the audio EQ cookbook's), one state per channel.
class ShelfFilter {
public:
    enum Kind { Low, High };
    ShelfFilter(Kind kind, double cornerHz) : mKind(kind), mCorner(cornerHz) {}
    // value -255..255 (0 = flat) maps to -12..+12 dB.
    void Set(int value, double sampleRate);
    int Value() const { return mValue; }
    float Process(int channel, float x);
    void Reset();

private:
    Kind mKind;
    double mCorner;
    int mValue = 0;
    bool mFlat = true;
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z[2][2] = {{0, 0}, {0, 0}};
};

namespace AudioLevels {

// Level 0..255 of interleaved stereo frames per channel: RMS scaled so that a full-scale
// sine reads 255.
void Meter(const float* stereo, int frames, int& left, int& right);
// count band levels 0..255 (log-spaced bands from 40 Hz to 16 kHz) of a mono block whose
// length is a power of two; -60 dB and below read 0, a full-scale sine in a band 255.
QByteArray Bands(const std::vector<float>& mono, double sampleRate, int count);

}  // namespace AudioLevels
}  // namespace platform
