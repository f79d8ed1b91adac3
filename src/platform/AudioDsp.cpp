/*
 * Shapes and measures blocks of samples. A ShelfFilter turns a control value into biquad
 * coefficients in Set and then runs sample by sample in Process, carrying its history per channel
 * between calls. Meter and Bands keep no state: one takes the loudness of stereo frames, the other
 * a windowed Fourier transform summed into bands.
 */
#include "platform/AudioDsp.h"

#include "platform/FFmpeg.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

// Out-of-range values are clamped. At 0 the coefficients stay as they were, since Process then
// passes samples through untouched. The filter history is kept; Reset clears it.
void ShelfFilter::Set(int value, double sampleRate)
{
    mValue = std::clamp(value, -255, 255);
    mFlat = mValue == 0;
    if (mFlat) return;
    const double gainDb = 12.0 * mValue / 255.0;
    // A is the square root of the shelf's amplitude gain: 255 means 12 dB, so A is about 2 and the
    // shelf amplifies about 4 times.
    const double A = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2 * M_PI * mCorner / sampleRate;
    const double cw = std::cos(w0), sw = std::sin(w0);
    const double alpha = sw / 2 * std::sqrt(2.0);   // shelf slope 1
    const double sa = 2 * std::sqrt(A) * alpha;
    double a0;
    if (mKind == Low) {
        b0 = A * ((A + 1) - (A - 1) * cw + sa);
        b1 = 2 * A * ((A - 1) - (A + 1) * cw);
        b2 = A * ((A + 1) - (A - 1) * cw - sa);
        a0 = (A + 1) + (A - 1) * cw + sa;
        a1 = -2 * ((A - 1) + (A + 1) * cw);
        a2 = (A + 1) + (A - 1) * cw - sa;
    } else {
        b0 = A * ((A + 1) + (A - 1) * cw + sa);
        b1 = -2 * A * ((A - 1) + (A + 1) * cw);
        b2 = A * ((A + 1) + (A - 1) * cw - sa);
        a0 = (A + 1) - (A - 1) * cw + sa;
        a1 = 2 * ((A - 1) - (A + 1) * cw);
        a2 = (A + 1) - (A - 1) * cw - sa;
    }
    // Process assumes a leading coefficient of 1, so all the others are divided by a0.
    b0 /= a0; b1 /= a0; b2 /= a0; a1 /= a0; a2 /= a0;
}

// ch must be 0 or 1, as history is held for two channels.
float ShelfFilter::Process(int ch, float x)
{
    if (mFlat) return x;
    // Transposed direct form II.
    const double y = b0 * x + z[ch][0];
    z[ch][0] = b1 * x - a1 * y + z[ch][1];
    z[ch][1] = b2 * x - a2 * y;
    return float(y);
}

void ShelfFilter::Reset()
{
    z[0][0] = z[0][1] = z[1][0] = z[1][1] = 0;
}

namespace AudioLevels {

void Meter(const float* stereo, int frames, int& left, int& right)
{
    double l = 0, r = 0;
    for (int i = 0; i < frames; ++i) {
        l += double(stereo[2 * i]) * stereo[2 * i];
        r += double(stereo[2 * i + 1]) * stereo[2 * i + 1];
    }
    auto level = [frames](double sum) {
        // A full-scale sine has a mean square of 0.5, which the factor 2 brings to 1 and so to
        // 255. Louder signals are clamped.
        if (frames <= 0) return 0;
        return std::clamp(int(std::lround(std::sqrt(2.0 * sum / frames) * 255.0)), 0, 255);
    };
    left = level(l);
    right = level(r);
}

QByteArray Bands(const std::vector<float>& mono, double sampleRate, int count)
{
    QByteArray out(std::max(count, 0), '\0');
    const int n = int(mono.size());
    // The result keeps its full length of zeros when the block is too short, is not a power of two
    // or cannot be transformed.
    if (count <= 0 || n < 16 || (n & (n - 1)) != 0 || sampleRate <= 0 || !ffmpeg::Available()) return out;
    AVTXContext* tx = nullptr;
    av_tx_fn fft = nullptr;
    float scale = 1.0f;
    if (av_tx_init(&tx, &fft, AV_TX_FLOAT_FFT, 0, n, &scale, 0) < 0) return out;
    // FFmpeg's transforms use SIMD and need its aligned allocations.
    struct Free {
        void operator()(AVComplexFloat* p) const { av_free(p); }
    };
    std::unique_ptr<AVComplexFloat[], Free> in(static_cast<AVComplexFloat*>(av_malloc(sizeof(AVComplexFloat) * size_t(n))));
    std::unique_ptr<AVComplexFloat[], Free> spec(static_cast<AVComplexFloat*>(av_malloc(sizeof(AVComplexFloat) * size_t(n))));
    if (!in || !spec) {
        av_tx_uninit(&tx);
        return out;
    }
    for (int i = 0; i < n; ++i) {
        const float w = 0.5f - 0.5f * std::cos(2 * float(M_PI) * i / (n - 1));   // Hann
        in[size_t(i)] = {mono[size_t(i)] * w, 0.0f};
    }
    fft(tx, spec.get(), in.get(), sizeof(AVComplexFloat));
    av_tx_uninit(&tx);

    const double lo = 40.0, hi = 16000.0;
    const double binHz = sampleRate / n;
    // A full-scale sine through the Hann window puts A^2 n^2 / 16 * 1.5 into its bins.
    const double fullScale = double(n) * n / 16.0 * 1.5;
    for (int b = 0; b < count; ++b) {
        const double f0 = lo * std::pow(hi / lo, double(b) / count);
        const double f1 = lo * std::pow(hi / lo, double(b + 1) / count);
        // Both edges round up, so neighbouring bands never share a bin; bin 0, the constant
        // offset, is left out. With 1024 samples at 44100 Hz a bin is about 43 Hz wide, so of 16
        // bands the first gets bin 1 and the second (58 to 85 Hz) gets none and reads 0.
        const int k0 = std::max(1, int(std::ceil(f0 / binHz)));
        const int k1 = std::min(n / 2, int(std::ceil(f1 / binHz)));
        double power = 0;
        for (int k = k0; k < k1; ++k)
            power += double(spec[size_t(k)].re) * spec[size_t(k)].re + double(spec[size_t(k)].im) * spec[size_t(k)].im;
        if (power <= 0) continue;
        const double db = 10 * std::log10(power / fullScale);
        // The range of 60 dB is spread over 0..255: -20 dB gives 40 / 60 * 255 = 170.
        out[b] = char(std::clamp(int(std::lround((db + 60.0) / 60.0 * 255.0)), 0, 255));
    }
    return out;
}

}  // namespace AudioLevels
}  // namespace platform
