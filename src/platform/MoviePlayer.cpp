#include "platform/MoviePlayer.h"

#include "platform/AudioDecoder.h"
#include "platform/AudioDsp.h"
#include "platform/AudioStream.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

namespace platform {

namespace {
constexpr int OutRate = 44100;
constexpr int HistoryFrames = 1 << 14;   // what was handed to the output, for the levels
constexpr int MeterFrames = 1024;
constexpr int BandFrames = 2048;
}

// The sound source the audio sink pulls from: the movie, decoded as it plays, through our
// signal chain. It runs on the thread that owns the sink (the event loop), as the players'
// setters do; the decoding runs on the stream's own thread.
class PlayerOutput : public QIODevice, public LevelSource {
public:
    std::shared_ptr<AudioStream> stream;
    double pos = 0;           // read head, in source frames
    double rate = 1.0;
    bool looping = false;
    int volume = 256;
    int trackVolume = 256;
    int balance = 0;
    ShelfFilter bass{ShelfFilter::Low, 250.0};
    ShelfFilter treble{ShelfFilter::High, 4000.0};
    bool exhausted = false;
    quint64 generation = 0;   // counts the starts and seeks
    bool running = false;
    bool floatOutput = true;
    qint64 delivered = 0;     // output frames since the last start
    QElapsedTimer clock;      // since the first samples of this start
    QElapsedTimer sincePlay;
    QElapsedTimer lastPull;   // the output's last request for samples
    double latencyMs = -1;
    std::function<void()> onExhausted;

    // Where each block handed out began: output frame, source frame, step per frame.
    struct Mark {
        qint64 out;
        double src;
        double step;
    };
    std::deque<Mark> marks;
    std::vector<float> history = std::vector<float>(size_t(HistoryFrames) * 2, 0.0f);

    PlayerOutput() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }

    qint64 frames() const { return stream ? stream->Frames() : 0; }
    double srcRate() const { return stream ? stream->SampleRate() : OutRate; }
    double duration() const { return frames() / srcRate(); }
    int bytesPerFrame() const { return floatOutput ? 8 : 4; }

    void restart()
    {
        ++generation;
        exhausted = false;
        delivered = 0;
        marks.clear();
        std::fill(history.begin(), history.end(), 0.0f);
        bass.Reset();
        treble.Reset();
        latencyMs = -1;
    }

    // The output frame being heard now.
    qint64 audibleFrame() const
    {
        if (!running || !clock.isValid()) return delivered;
        return std::min(delivered, qint64(clock.nsecsElapsed() / 1e9 * OutRate));
    }

    double audiblePosition() const
    {
        if (!running || marks.empty()) return pos;
        const qint64 f = audibleFrame();
        const Mark* m = &marks.front();
        for (const auto& k : marks)
            if (k.out <= f) m = &k;
        const double p = m->src + double(f - m->out) * m->step;
        return std::clamp(p, 0.0, double(frames()));
    }

    qint64 bytesAvailable() const override
    {
        // Qt's pull-mode sink reads only as much as the device says it has.
        return exhausted ? QIODevice::bytesAvailable() : (1 << 20) + QIODevice::bytesAvailable();
    }
    bool isSequential() const override { return true; }

    qint64 readData(char* data, qint64 maxlen) override
    {
        lastPull.start();
        if (!running || exhausted || !stream) return 0;
        const int want = int(maxlen / bytesPerFrame());
        const qint64 n = frames();
        const int ch = stream->Channels();
        const double step = rate * srcRate() / OutRate;
        const double gain = std::clamp(trackVolume, 0, 448) / 256.0 * std::clamp(volume, 0, 256) / 256.0;
        const double gl = balance > 0 ? 1.0 - balance / 127.0 : 1.0;
        const double gr = balance < 0 ? 1.0 + balance / 128.0 : 1.0;
        stream->SetHead(pos, step >= 0);
        // The two blocks last used: a frame and the next one are nearly always in them.
        qint64 index[2] = {-1, -1};
        AudioStream::Block held[2];
        auto frameAt = [&](qint64 i) -> const float* {
            const qint64 b = i / AudioStream::BlockFrames;
            int k = b == index[0] ? 0 : b == index[1] ? 1 : -1;
            if (k < 0) {
                index[1] = index[0];
                held[1] = std::move(held[0]);
                // The first block of a start or a jump is worth a short wait; later ones are
                // decoded well ahead.
                held[0] = latencyMs < 0 ? stream->WaitForBlock(b, 40) : stream->BlockAt(b);
                index[0] = b;
                k = 0;
            }
            if (!held[k]) return nullptr;
            const size_t at = size_t(i - b * AudioStream::BlockFrames) * size_t(ch);
            return at + size_t(ch) <= held[k]->size() ? held[k]->data() + at : nullptr;
        };
        {
            const qint64 i = std::clamp<qint64>(qint64(std::floor(pos)), 0, std::max<qint64>(n - 1, 0));
            if (n > 0 && !frameAt(i)) {
                // Not decoded yet (a jump far away): silence, and the position waits.
                std::memset(data, 0, size_t(want) * size_t(bytesPerFrame()));
                if (latencyMs >= 0) delivered += want;
                return qint64(want) * bytesPerFrame();
            }
        }
        if (latencyMs < 0) {
            latencyMs = sincePlay.nsecsElapsed() / 1e6;
            clock.start();
        }
        marks.push_back({delivered, pos, step});
        while (marks.size() > 64) marks.pop_front();
        int done = 0;
        for (; done < want; ++done) {
            if (step >= 0 ? pos >= double(n) : pos <= 0.0) {
                if (looping && n > 0) {
                    pos = step >= 0 ? 0.0 : double(n);
                    marks.push_back({delivered + done, pos, step});
                } else {
                    exhausted = true;
                    break;
                }
            }
            const qint64 i = std::clamp<qint64>(qint64(std::floor(pos)), 0, n - 1);
            const qint64 j = std::min(i + 1, n - 1);
            const float t = float(pos - double(i));
            const float* si = frameAt(i);
            const float* sj = frameAt(j);
            if (!si) break;   // decoding fell behind: the rest of this request waits
            if (!sj) sj = si;
            float l = si[0] * (1 - t) + sj[0] * t;
            float r = ch > 1 ? si[1] * (1 - t) + sj[1] * t : l;
            l = treble.Process(0, bass.Process(0, l));
            r = treble.Process(1, bass.Process(1, r));
            l = std::clamp(float(l * gain * gl), -1.0f, 1.0f);
            r = std::clamp(float(r * gain * gr), -1.0f, 1.0f);
            const qint64 h = ((delivered + done) % HistoryFrames) * 2;
            history[size_t(h)] = l;
            history[size_t(h + 1)] = r;
            if (floatOutput) {
                std::memcpy(data + done * 8, &l, 4);
                std::memcpy(data + done * 8 + 4, &r, 4);
            } else {
                const qint16 a = qint16(std::lround(l * 32767)), b = qint16(std::lround(r * 32767));
                std::memcpy(data + done * 4, &a, 2);
                std::memcpy(data + done * 4 + 2, &b, 2);
            }
            pos += step;
        }
        delivered += done;
        // Queued: by its delivery a new start or seek may have begun, whose end this is not.
        if (exhausted && onExhausted)
            QTimer::singleShot(0, this, [this, gen = generation] {
                if (gen == generation && exhausted && onExhausted) onExhausted();
            });
        return qint64(done) * bytesPerFrame();
    }
    qint64 writeData(const char*, qint64) override { return -1; }

    // The last `count` frames heard, as interleaved stereo.
    std::vector<float> heard(int count) const
    {
        std::vector<float> out(size_t(count) * 2, 0.0f);
        if (!running) return out;
        const qint64 end = audibleFrame();
        for (int k = 0; k < count; ++k) {
            const qint64 f = end - count + k;
            if (f < 0 || f < delivered - HistoryFrames) continue;
            const qint64 h = (f % HistoryFrames) * 2;
            out[size_t(k) * 2] = history[size_t(h)];
            out[size_t(k) * 2 + 1] = history[size_t(h + 1)];
        }
        return out;
    }

    void MeterLevels(int& channels, int& left, int& right) const override
    {
        channels = stream ? std::min(stream->Channels(), 2) : 0;
        const auto block = heard(MeterFrames);
        AudioLevels::Meter(block.data(), MeterFrames, left, right);
    }

    QByteArray BandLevels(int count) const override
    {
        const auto block = heard(BandFrames);
        std::vector<float> mono(BandFrames);
        for (int k = 0; k < BandFrames; ++k) mono[size_t(k)] = 0.5f * (block[size_t(k) * 2] + block[size_t(k) * 2 + 1]);
        return AudioLevels::Bands(mono, OutRate, count);
    }
};

namespace {
// One sink per player, made on first use.
std::unique_ptr<QAudioSink> makeSink(bool& floatOutput, QString& error)
{
    const QAudioDevice dev = QMediaDevices::defaultAudioOutput();
    if (dev.isNull()) {
        error = QStringLiteral("There is no audio output.");
        return nullptr;
    }
    QAudioFormat fmt;
    fmt.setSampleRate(OutRate);
    fmt.setChannelCount(2);
    fmt.setSampleFormat(QAudioFormat::Float);
    floatOutput = dev.isFormatSupported(fmt);
    if (!floatOutput) fmt.setSampleFormat(QAudioFormat::Int16);
    auto sink = std::make_unique<QAudioSink>(dev, fmt);
    sink->setBufferSize(OutRate / 10 * 2 * (floatOutput ? 4 : 2));   // 100 ms: knobs act at once
    return sink;
}
}  // namespace

MoviePlayer::MoviePlayer(QObject* parent) : QObject(parent), mOutput(std::make_shared<PlayerOutput>())
{
    mEndTimer.setSingleShot(true);
    connect(&mEndTimer, &QTimer::timeout, this, [this] { finished(); });
    mWatch.setInterval(LostOutputMs / 3);
    connect(&mWatch, &QTimer::timeout, this, [this] { watchOutput(); });
    mOutput->onExhausted = [this] {
        // The last samples are on their way: the end comes once they have been heard.
        if (!mPlaying) return;
        const double heardMs = mOutput->clock.isValid() ? mOutput->clock.nsecsElapsed() / 1e6 : 0;
        const double totalMs = double(mOutput->delivered) * 1000.0 / OutRate;
        mEndTimer.start(int(std::max(0.0, totalMs - heardMs)) + 30);
    };
}

MoviePlayer::~MoviePlayer()
{
    stopSink();
    mOutput->running = false;
    mOutput->onExhausted = nullptr;
    if (mMovie) mMovie->SetLevelSource({});
}

void MoviePlayer::SetMovie(std::shared_ptr<MovieFile> movie)
{
    // Emptying the player ends playback as Stop does; handing it another movie only
    // silences the old one, so that whoever hands it on decides what plays next.
    if (!movie) Stop();
    else halt();
    if (mMovie) mMovie->SetLevelSource({});
    mMovie = std::move(movie);
    mOutput->stream.reset();
    mOutput->pos = 0;
    if (!mMovie) return;
    // A message kept in fragments (the disk was full) is made whole when there is room now.
    if (mMovie->IsFragmented()) MovieFile::MakeWholeInPlace(mMovie->Path());
    static const char* const formats[] = {"mov", "wav", "caf", "aiff"};
    // Only the header is read here: the sound is decoded as it plays, from its first block on.
    mOutput->stream = AudioStream::Open(mMovie->Path(), QString::fromLatin1(formats[int(mMovie->FileKind())]),
                                        mMovie->Duration(), &mLastError);
    if (mOutput->stream) {
        mLastError.clear();
        mOutput->stream->SetHead(0, true);
    }
    const int t = mMovie->SoundTrack(1);
    mOutput->treble.Set(t ? mMovie->TrackTreble(t) : 0, OutRate);
    mOutput->bass.Set(t ? mMovie->TrackBass(t) : 0, OutRate);
    mMovie->SetLevelSource(mOutput);
}

QString MoviePlayer::DecoderMissing() { return AudioDecoder::Missing(); }

QString MoviePlayer::OutputMissing()
{
    if (OutputFails && OutputFails()) return QStringLiteral("The audio output could not be started.");
    bool floatOutput = false;
    QString error;
    const std::unique_ptr<QAudioSink> sink = makeSink(floatOutput, error);
    if (!sink) return error;
    QIODevice* into = sink->start();
    const bool started = into && sink->error() == QAudio::NoError;
    sink->stop();
    return started ? QString() : QStringLiteral("The audio output could not be started.");
}

void MoviePlayer::Play()
{
    if (!mMovie) return;
    if (!mOutput->stream) {
        if (mLastError.isEmpty()) mLastError = QStringLiteral("The movie cannot be played.");
        return;
    }
    mOutput->sincePlay.start();
    if (mPlaying) {   // again from the position: no Stop event
        mEndTimer.stop();
        const double p = mOutput->audiblePosition();
        mOutput->running = false;
        stopSink();
        mOutput->pos = p;
    }
    mOutput->rate = 1.0;
    applyStoredSound();
    mPlaying = true;
    if (PlayEvent) PlayEvent();
    if (!mPlaying) return;   // the event stopped it
    if (!restartOutput()) outputFailed();
}

void MoviePlayer::applyStoredSound()
{
    // What the file holds now: another object may have saved new values since the load.
    // This object's own unsaved edits are the newest of all.
    std::shared_ptr<MovieFile> stored = mMovie->HasChanges() ? nullptr : MovieFile::Open(mMovie->Path());
    const MovieFile& m = stored ? *stored : *mMovie;
    const int t = m.SoundTrack(1);
    mOutput->trackVolume = t ? m.TrackVolume(t) : 256;
    mOutput->treble.Set(t ? m.TrackTreble(t) : 0, OutRate);
    mOutput->bass.Set(t ? m.TrackBass(t) : 0, OutRate);
}

void MoviePlayer::outputFailed()
{
    // Never "playing" without a sound: the player stops as at the end, and says why.
    const QString why = mLastError.isEmpty() ? QStringLiteral("The audio output could not be started.") : mLastError;
    finished();
    mLastError = why;
    if (OutputFailedEvent) OutputFailedEvent();
}

bool MoviePlayer::restartOutput()
{
    mOutput->restart();
    mOutput->running = true;
    mOutput->clock.invalidate();
    // A fresh sink for every start: Qt 6.4's PulseAudio sink, stopped and started again a
    // few times, stays active without ever pulling again.
    stopSink();
    // The old one goes from the event loop: Qt 6.4's PulseAudio sink runs the event loop,
    // user input included, while it is deleted, and a start mostly comes from a press or a
    // key whose handler is still running. It read from the output, which outlives it.
    if (QAudioSink* old = mSink.release()) {
        QObject::connect(old, &QObject::destroyed, [keep = mOutput] {});
        old->deleteLater();
    }
    if (OutputFails && OutputFails()) {
        mLastError = QStringLiteral("The audio output could not be started.");
        return false;
    }
    mSink = makeSink(mOutput->floatOutput, mLastError);
    if (!mSink) return false;
    mSink->start(mOutput.get());
    if (mSink->error() != QAudio::NoError) {
        mLastError = QStringLiteral("The audio output could not be started.");
        return false;
    }
    // An output lost while playing (the sound server went, the device was unplugged).
    // (A stop we did not ask for; or, as when the sound server drops the stream, the
    // output no longer asks for samples.)
    connect(mSink.get(), &QAudioSink::stateChanged, this, [this, sink = mSink.get()](QAudio::State state) {
        if (state == QAudio::StoppedState && !mStoppingSink && mPlaying && mSink.get() == sink && mOutput->running)
            outputLost();
    });
    mOutput->lastPull.start();
    mWatchTick.start();
    mWatch.start();
    return true;
}

std::function<bool()> MoviePlayer::OutputFails;

void MoviePlayer::watchOutput()
{
    // A watch that ran late found the whole event loop held up, not the output gone.
    const bool late = mWatchTick.restart() > 2 * LostOutputMs;
    if (!mPlaying || !mOutput->running) {
        mWatch.stop();
        return;
    }
    if (!late && !mOutput->exhausted && mOutput->lastPull.isValid() && mOutput->lastPull.elapsed() > LostOutputMs) outputLost();
}

void MoviePlayer::outputLost()
{
    mLastError = QStringLiteral("The audio output was lost.");
    outputFailed();
}

void MoviePlayer::stopSink()
{
    if (!mSink) return;
    mStoppingSink = true;
    mSink->stop();
    mStoppingSink = false;
}

void MoviePlayer::Stop()
{
    if (!mPlaying) return;
    halt();
    if (StopEvent) StopEvent();
}

void MoviePlayer::halt()
{
    if (!mPlaying) return;
    mEndTimer.stop();
    mOutput->pos = mOutput->audiblePosition();
    mPlaying = false;
    mOutput->running = false;
    stopSink();
}

void MoviePlayer::finished()
{
    if (!mPlaying) return;
    mOutput->pos = mOutput->rate >= 0 ? double(mOutput->frames()) : 0.0;
    mPlaying = false;
    mOutput->running = false;
    stopSink();
    if (StopEvent) StopEvent();
}

bool MoviePlayer::IsPlaying() const { return mPlaying; }

double MoviePlayer::Position() const
{
    if (!mMovie) return 0;
    const double sec = mOutput->audiblePosition() / mOutput->srcRate();
    const double dur = mOutput->stream ? mOutput->duration() : mMovie->Duration();
    return std::clamp(sec, 0.0, dur);
}

double MoviePlayer::Duration() const
{
    if (!mMovie) return 0;
    return mOutput->stream ? mOutput->duration() : mMovie->Duration();
}

void MoviePlayer::SetPosition(double seconds)
{
    if (!mMovie) return;
    const double dur = mOutput->stream ? mOutput->duration() : mMovie->Duration();
    const double p = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, dur) * mOutput->srcRate();
    if (mPlaying && mOutput->running) {
        // Jump at once: drop what the output holds and start again from there.
        mEndTimer.stop();
        mOutput->running = false;
        stopSink();
        mOutput->pos = p;
        mOutput->stream->SetHead(p, mOutput->rate >= 0);
        if (!restartOutput()) outputFailed();
    } else {
        mOutput->pos = p;
        if (mOutput->stream) mOutput->stream->SetHead(p, mOutput->rate >= 0);
    }
}

double MoviePlayer::Rate() const { return mOutput->rate; }
void MoviePlayer::SetRate(double rate) { mOutput->rate = std::isfinite(rate) ? std::clamp(rate, -4.0, 4.0) : 1.0; }
bool MoviePlayer::Looping() const { return mOutput->looping; }
void MoviePlayer::SetLooping(bool on) { mOutput->looping = on; }
int MoviePlayer::Volume() const { return mOutput->volume; }
void MoviePlayer::SetTrackVolume(int volume)
{
    if (!mMovie) return;
    if (const int t = mMovie->SoundTrack(1)) mMovie->SetTrackVolume(t, volume);
    mOutput->trackVolume = volume;
}

void MoviePlayer::SetVolume(int volume) { mOutput->volume = std::clamp(volume, 0, 256); }
int MoviePlayer::Treble() const { return mOutput->treble.Value(); }
void MoviePlayer::SetTreble(int value) { mOutput->treble.Set(value, OutRate); }
int MoviePlayer::Bass() const { return mOutput->bass.Value(); }
void MoviePlayer::SetBass(int value) { mOutput->bass.Set(value, OutRate); }
int MoviePlayer::Balance() const { return mOutput->balance; }
void MoviePlayer::SetBalance(int value) { mOutput->balance = std::clamp(value, -128, 127); }
qint64 MoviePlayer::FramesDelivered() const { return mOutput->delivered; }
int MoviePlayer::OutputRate() const { return OutRate; }
double MoviePlayer::FirstSampleLatencyMs() const { return mOutput->latencyMs; }

}  // namespace platform
