#include "platform/SoundGrabber.h"

#include "platform/CaptureEncoder.h"
#include "platform/CaptureRecovery.h"
#include "platform/FFmpeg.h"
#include "platform/ModalLoop.h"
#include "platform/SoundInputDialog.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using C = SoundGrabber::Condition;

// Every condition the grabber reports and the code its callers test.
struct ConditionCode {
    C condition;
    int code;
};
constexpr ConditionCode kCodes[] = {
    {C::NoInputDevice, -9405},      {C::DeviceBusy, -9405},       {C::SoundChannelExists, -669},
    {C::NotInitialised, -9400},     {C::FolderNotWritable, -54},  {C::FolderMissing, -120},
    {C::NameTaken, -48},            {C::OutputNotWritable, -35},  {C::DiskFull, -34},
    {C::QuotaFull, -33},            {C::SegmentFull, -34},        {C::CodecUnavailable, -9405},
    {C::DeviceUnavailable, -220},   {C::ModeImpossible, -9402},   {C::RecordTimeReached, -9401},
    {C::EncoderFailed, -50},        {C::WriteFailed, -36},        {C::SettingsRejected, -50},
    {C::UserCancelled, -128},
};

// An errno of a file operation as the condition it stands for.
C conditionOfErrno(int e, C otherwise)
{
    switch (e) {
    case ENOSPC: return C::DiskFull;
    case EDQUOT: return C::QuotaFull;
    case EACCES:
    case EPERM:
    case EROFS: return C::FolderNotWritable;
    case ENOENT:
    case ENOTDIR: return C::FolderMissing;
    case EEXIST: return C::NameTaken;
    default: return otherwise;
    }
}

int codeOfEncoderResult(int r)
{
    if (r == CaptureEncoder::CodecMissing) return SoundGrabber::CodeFor(C::CodecUnavailable);
    if (r < 0) return SoundGrabber::CodeFor(C::EncoderFailed);
    return SoundGrabber::CodeFor(conditionOfErrno(r, C::WriteFailed));
}

// ---- Injection

std::mutex gInjectMutex;
std::map<QString, int>* gInjected = nullptr;
double gFreeOverride = -1;

std::map<QString, int>& injections()
{
    if (!gInjected) {
        gInjected = new std::map<QString, int>;
        const QString wanted = QString::fromLocal8Bit(qgetenv("ZB_GRABBER_INJECT"));
        for (const QString& item : wanted.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList kv = item.split(QLatin1Char('='));
            if (kv.size() == 2) (*gInjected)[kv[0].trimmed()] = kv[1].trimmed().toInt();
        }
        bool ok = false;
        const double free = qEnvironmentVariable("ZB_VOLUME_FREE").toDouble(&ok);
        if (ok) gFreeOverride = free;
    }
    return *gInjected;
}

constexpr int kValidSizes[] = {8, 16, 24, 32};
constexpr const char* kCompressions[] = {"ima4", "twos", "sowt", "raw ", "ulaw", "alaw", "fl32", "alac"};
constexpr quint8 kSettingsVersion = 1;
constexpr char kSettingsMagic[4] = {'Z', 'B', 'S', 'G'};

bool validSettings(const SoundGrabber::Settings& s)
{
    return std::isfinite(s.Rate) && s.Rate >= 8000 && s.Rate <= 192000 &&
           std::find(std::begin(kValidSizes), std::end(kValidSizes), s.SampleSize) != std::end(kValidSizes) &&
           (s.Channels == 1 || s.Channels == 2) && s.Volume >= 0 && s.Volume <= 100 && s.Compression.size() == 4;
}

}  // namespace

// ---- The capture session

class CaptureSession;

// Sessions still alive when the application object goes (a grabber held by a global) are
// ended first: their capture is finished where it stands and their input closed.
// Never destroyed: a grabber held by a global may end after every static of this file.
static std::mutex& gSessionsMutex = *new std::mutex;
static std::set<CaptureSession*>& gSessions = *new std::set<CaptureSession*>;
static void endAllSessions();

// What a session needs to know of the input it reads. Everything but the atomics is used
// with the sound thread's lock held (PulseInput::Locked, or in its callbacks).
class CaptureSession {
public:
    CaptureSession()
    {
        std::lock_guard lock(gSessionsMutex);
        static const bool registered = [] {
            qAddPostRoutine(endAllSessions);
            return true;
        }();
        (void)registered;
        gSessions.insert(this);
    }
    ~CaptureSession()
    {
        {
            std::lock_guard lock(gSessionsMutex);
            gSessions.erase(this);
        }
        end();
    }

    void end()
    {
        if (ended) return;
        PulseInput::Locked([this] {
            if (mEncoder && !paused) flush(frameAt(PulseInput::Now()));
            if (mEncoder) mEncoder->Finish();
            mEncoder.reset();
            mInput.Close();
        });
        ended = true;
    }

    // ---- With the lock held

    bool open(const QByteArray& device, const PulseInput::Format& format)
    {
        openedAt = PulseInput::Now();
        mHeld.clear();
        const bool ok = mInput.Open(
            device, format, kFragmentMs, [this](const char* d, qint64 n, qint64 at) { return onData(d, n, at); },
            [this] {
                level = 0;
                if (recording) setError(SoundGrabber::CodeFor(C::DeviceUnavailable));
            });
        level = 0;
        return ok;
    }
    bool isOpenAs(const QByteArray& device, const PulseInput::Format& f) const
    {
        const PulseInput::Format& g = mInput.StreamFormat();
        return mInput.IsOpen() && openedFor == device && g.Float == f.Float && g.Channels == f.Channels &&
               g.Rate == f.Rate;
    }
    void closeUnlessRecording()
    {
        if (recording) return;
        mInput.Close();
        level = 0;
    }
    PulseInput& input() { return mInput; }
    const PulseInput::Format& format() const { return mInput.StreamFormat(); }

    // The frame the source was taking at the moment given, by the server's timing; what has
    // arrived when the server gives none (yet).
    qint64 serverFrameAt(qint64 moment)
    {
        PulseInput::WaitUntil([&] { return !mInput.Running() || mInput.FrameAt(moment) >= 0; }, kTimingMs);
        const qint64 f = mInput.FrameAt(moment);
        return f < 0 ? mInput.FramesDelivered() : f;
    }

    // The recording's presses are placed by one clock, anchored at its start: a source that
    // hands over its first block late or early is not believed twice.
    qint64 frameAt(qint64 moment) const
    {
        return mAnchorFrame + std::llround(double(moment - mAnchorTime) * mInput.StreamFormat().Rate / 1e6);
    }

    // Waits until every frame before `frame` has arrived, or the input has ended, or longer
    // than the source's latency allows.
    void waitFor(qint64 frame)
    {
        const double allowed = std::min(10.0, mInput.LatencySeconds() + 2 * mInput.FragmentSeconds() + 0.5);
        PulseInput::WaitUntil(
            [&] {
                mInput.Deliver();
                return !mInput.Running() || mInput.FramesDelivered() >= frame || error;
            },
            int(allowed * 1000));
    }

    int beginRecord(const QString& path, const CaptureEncoder::Format& format, qint64 press, qint64 maxFrames,
                    double maxBytes)
    {
        // A file of its own: a link or another file already at the name is never written.
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            const C c = conditionOfErrno(errno, C::OutputNotWritable);
            return SoundGrabber::CodeFor(c == C::DiskFull || c == C::QuotaFull ? c : C::OutputNotWritable);
        }
        const PulseInput::Format& f = mInput.StreamFormat();
        auto encoder = std::make_unique<CaptureEncoder>();
        if (const int r = encoder->Open(fd, format, CaptureEncoder::Input{f.Float, f.Channels, f.Rate})) {
            ::unlink(name.constData());
            return codeOfEncoderResult(r);
        }
        mEncoder = std::move(encoder);
        mMaxFrames = maxFrames;
        mMaxBytes = maxBytes;
        frames = 0;
        error = 0;
        paused = false;
        recording = true;
        mLastSync = PulseInput::Now();
        // A stream opened by this press starts with it; on one already open, what the input
        // held before the press is not part of the recording.
        mAnchorTime = press;
        mAnchorFrame = openedAt >= press ? 0 : serverFrameAt(press);
        mCutStart = mAnchorFrame;
        mCutEnd = kNoEnd;
        // What arrived meanwhile, or from the press on before it, was held for this.
        flush(frameAt(PulseInput::Now()));
        return 0;
    }

    void pauseAt(qint64 press)
    {
        mCutEnd = frameAt(press);
        waitFor(mCutEnd);
        flush(mCutEnd);
        paused = true;
        // On the disk for as long as the pause lasts: a crash meanwhile keeps all of it.
        if (mEncoder && !error) {
            if (const int r = mEncoder->Sync()) setError(codeOfEncoderResult(r));
            mLastSync = PulseInput::Now();
        }
    }

    void resumeAt(qint64 press)
    {
        mCutStart = frameAt(press);
        mCutEnd = kNoEnd;
        paused = false;
        flush(frameAt(PulseInput::Now()));
    }

    int endRecord(qint64 press)
    {
        if (!mEncoder) return 0;
        if (!paused) {
            mCutEnd = std::min(mCutEnd, frameAt(press));
            if (mInput.Running()) waitFor(mCutEnd);
            flush(mCutEnd);
        }
        recording = false;
        mHeld.clear();
        const int r = mEncoder->Finish();
        mEncoder.reset();
        if (PulseInput::Now() >= leaseUntil) mInput.Close();
        return r ? codeOfEncoderResult(r) : 0;
    }

    std::atomic<qint64> leaseUntil{0};   // level readers keep the input open until then
    QByteArray openedFor;    // the device asked for when the input was opened
    qint64 openedAt = 0;     // when
    int volume = 100;

    std::atomic<bool> ended{false};
    std::atomic<bool> recording{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> meter{false};
    std::atomic<int> error{0};
    std::atomic<int> level{0};
    std::atomic<qint64> frames{0};

private:
    static constexpr int kFragmentMs = 20;
    static constexpr int kTimingMs = 300;
    static constexpr double kHeldSeconds = 2.5;
    static constexpr qint64 kNoEnd = std::numeric_limits<qint64>::max();

    void setError(int code)
    {
        int expected = 0;
        error.compare_exchange_strong(expected, code);
    }

    bool onData(const char* data, qint64 n, qint64 at)
    {
        const int bpf = mInput.StreamFormat().BytesPerFrame();
        if (volume != 100) {
            mScaled.resize(qsizetype(n * bpf));
            std::memcpy(mScaled.data(), data, size_t(n * bpf));
            applyGain(mScaled.data(), n);
            data = mScaled.constData();
        }
        measure(data, n);
        hold(data, n, at);
        if (recording && !paused) flush(frameAt(PulseInput::Now()));
        return recording || PulseInput::Now() < leaseUntil;
    }

    void write(const char* data, qint64 n, qint64 at)
    {
        const int bpf = mInput.StreamFormat().BytesPerFrame();
        const qint64 lo = std::max(at, mCutStart);
        qint64 hi = std::min(at + n, mCutEnd);
        if (mMaxFrames > 0) hi = std::min(hi, lo + mMaxFrames - frames.load());
        if (hi > lo) {
            if (const int r = mEncoder->Write(data + (lo - at) * bpf, hi - lo)) {
                setError(codeOfEncoderResult(r));
                return;
            }
            frames += hi - lo;
        }
        if (mMaxFrames > 0 && frames >= mMaxFrames) setError(SoundGrabber::CodeFor(C::RecordTimeReached));
        if (mMaxBytes > 0 && double(mEncoder->BytesWritten()) >= mMaxBytes)
            setError(SoundGrabber::CodeFor(C::SegmentFull));
        // Well inside a second, so that a crash never costs more than the last second.
        const qint64 now = PulseInput::Now();
        if (now - mLastSync >= 800000 || error) {
            if (const int r = mEncoder->Sync()) setError(codeOfEncoderResult(r));
            mLastSync = now;
        }
    }

    // Frames wait here until the recording's clock has passed them: a source may hand over
    // sound ahead of the moment it stands for. While nothing records, the last seconds are
    // kept for a press they may belong to.
    void hold(const char* data, qint64 n, qint64 at)
    {
        const int bpf = mInput.StreamFormat().BytesPerFrame();
        if (mHeld.isEmpty() || mHeldAt + mHeld.size() / bpf != at) {
            mHeld.clear();
            mHeldAt = at;
        }
        mHeld.append(data, qsizetype(n * bpf));
        // Cut back in steps of half a second, not on every arrival.
        const qint64 excess = mHeld.size() / bpf - qint64(kHeldSeconds * mInput.StreamFormat().Rate);
        if (excess > mInput.StreamFormat().Rate / 2 && (!recording || paused)) {
            mHeld.remove(0, qsizetype(excess * bpf));
            mHeldAt += excess;
        }
    }

    // Writes the held frames of the recording before `until`, and lets go of them.
    void flush(qint64 until)
    {
        const int bpf = mInput.StreamFormat().BytesPerFrame();
        const qint64 end = std::min(until, mHeldAt + mHeld.size() / bpf);
        if (end <= mHeldAt) return;
        if (!error && mEncoder) write(mHeld.constData(), end - mHeldAt, mHeldAt);
        mHeld.remove(0, qsizetype((end - mHeldAt) * bpf));
        mHeldAt = end;
    }

    void applyGain(char* data, qint64 frames) const
    {
        const qint64 count = frames * mInput.StreamFormat().Channels;
        const float gain = float(volume) / 100.0f;
        if (mInput.StreamFormat().Float) {
            auto* s = reinterpret_cast<float*>(data);
            for (qint64 i = 0; i < count; ++i) s[i] *= gain;
        } else {
            auto* s = reinterpret_cast<qint16*>(data);
            for (qint64 i = 0; i < count; ++i) s[i] = qint16(std::lround(s[i] * gain));
        }
    }

    void measure(const char* data, qint64 frames)
    {
        const qint64 count = frames * mInput.StreamFormat().Channels;
        float peak = 0;
        if (mInput.StreamFormat().Float) {
            const auto* s = reinterpret_cast<const float*>(data);
            for (qint64 i = 0; i < count; ++i) peak = std::max(peak, std::fabs(s[i]));
        } else {
            const auto* s = reinterpret_cast<const qint16*>(data);
            int p = 0;
            for (qint64 i = 0; i < count; ++i) p = std::max(p, std::abs(int(s[i])));
            peak = float(p) / 32768.0f;
        }
        level = std::clamp(int(std::lround(peak * 255.0f)), 0, 255);
    }

    PulseInput mInput;
    QByteArray mScaled;
    std::unique_ptr<CaptureEncoder> mEncoder;
    QByteArray mHeld;
    qint64 mHeldAt = 0;
    qint64 mAnchorTime = 0;
    qint64 mAnchorFrame = 0;
    qint64 mCutStart = 0;
    qint64 mCutEnd = kNoEnd;
    qint64 mMaxFrames = 0;
    double mMaxBytes = 0;
    qint64 mLastSync = 0;
};

static void endAllSessions()
{
    std::set<CaptureSession*> sessions;
    {
        std::lock_guard lock(gSessionsMutex);
        sessions = gSessions;
    }
    for (CaptureSession* s : sessions) s->end();
}

// ---- Codes, injection, machine

int SoundGrabber::CodeFor(Condition c)
{
    for (const ConditionCode& e : kCodes)
        if (e.condition == c) return e.code;
    return -50;
}

void SoundGrabber::InjectError(const QString& operation, int code)
{
    std::lock_guard lock(gInjectMutex);
    injections()[operation] = code;
}

void SoundGrabber::ClearInjections()
{
    std::lock_guard lock(gInjectMutex);
    injections().clear();
    gFreeOverride = -1;
}

void SoundGrabber::SetVolumeFreeSizeOverride(double bytes)
{
    std::lock_guard lock(gInjectMutex);
    injections();
    gFreeOverride = bytes;
}

bool SoundGrabber::injected(const char* operation)
{
    std::lock_guard lock(gInjectMutex);
    const auto& map = injections();
    const auto it = map.find(QLatin1String(operation));
    if (it == map.end()) return false;
    mLastError = it->second;
    return true;
}

double SoundGrabber::VolumeFreeSize(const FolderItem& onVolumeOf)
{
    {
        std::lock_guard lock(gInjectMutex);
        injections();
        if (gFreeOverride >= 0) return gFreeOverride;
    }
    std::filesystem::path p(QFile::encodeName(onVolumeOf.NativePath()).toStdString());
    std::error_code ec;
    while (!p.empty() && !std::filesystem::exists(p, ec)) p = p.parent_path();
    if (p.empty()) p = "/";
    const auto info = std::filesystem::space(p, ec);
    return ec ? 0.0 : double(info.available);
}

QList<SoundInputDevice> SoundGrabber::InputDevices()
{
    QList<SoundInputDevice> list;
    for (const SoundSourceInfo& s : PulseInput::Sources())
        if (!s.IsMonitor) list.append({s.Name, s.Description, s.IsDefault});
    return list;
}

bool SoundGrabber::CanEncode(const QString& compression, int sampleSize)
{
    return CaptureEncoder::CanEncode(compression, sampleSize);
}

QString SoundGrabber::EncoderMissing() { return ffmpeg::Missing(); }

void SoundGrabber::WhenEncoderLoaded(QObject* context, std::function<void(const QString& missing)> done)
{
    ffmpeg::WhenLoaded(context, std::move(done));
}

QStringList SoundGrabber::Compressions()
{
    QStringList list;
    for (const char* c : kCompressions) list << QLatin1String(c);
    return list;
}

// ---- Set-up

std::shared_ptr<SoundGrabber> SoundGrabber::New()
{
    {
        std::lock_guard lock(gInjectMutex);
        if (injections().count(QStringLiteral("New"))) return nullptr;
    }
    return std::shared_ptr<SoundGrabber>(new SoundGrabber());
}

SoundGrabber::SoundGrabber() = default;

SoundGrabber::~SoundGrabber() { Close(); }

void SoundGrabber::InitGrabber()
{
    if (injected("InitGrabber")) return;
    // The encoder's libraries begin loading here, with the sound channel, not at the first
    // Record press, which must start capturing at once; the window stays free meanwhile.
    ffmpeg::LoadInBackground();
    mInitialised = true;
    mLastError = 0;
}

void SoundGrabber::InitSound()
{
    if (injected("InitSound")) return;
    if (!mInitialised) return fail(C::NotInitialised);
    if (InputDevices().isEmpty()) return fail(C::NoInputDevice);
    if (!mSession) mSession = std::make_unique<CaptureSession>();
    mHasSoundChannel = true;
    mLastError = 0;
}

// The input is opened by the first recording or the first reading of the level, not here:
// an input nobody listens to stays closed.
void SoundGrabber::Prepare(bool, bool)
{
    if (!mHasSoundChannel) return fail(C::NoInputDevice);
    mPrepared = true;
    mLastError = 0;
}

PulseInput::Format SoundGrabber::inputFormat() const
{
    return {mSettings.SampleSize > 16 || mSettings.Compression == QLatin1String("fl32"), mSettings.Channels,
            int(mSettings.Rate)};
}

// The input named when the server has it, else the default input, else any; empty: none.
static QByteArray resolveDevice(const QByteArray& wanted)
{
    const QList<SoundInputDevice> devices = SoundGrabber::InputDevices();
    for (const SoundInputDevice& d : devices)
        if (!wanted.isEmpty() && d.Id == wanted) return wanted;
    for (const SoundInputDevice& d : devices)
        if (d.IsDefault) return d.Id;
    return devices.isEmpty() ? QByteArray() : devices.first().Id;
}

int SoundGrabber::openInput(const QByteArray& wanted) const
{
    if (!mSession || mSession->ended) return CodeFor(C::NoInputDevice);
    const PulseInput::Format format = inputFormat();
    bool ready = false;
    PulseInput::Locked([&] {
        // Kept open until the caller, which reads or records next, has it in use.
        mSession->leaseUntil = std::max(mSession->leaseUntil.load(), PulseInput::Now() + kOpenGraceUs);
        ready = mSession->isOpenAs(wanted, format);
    });
    if (ready) return 0;
    const QByteArray device = resolveDevice(wanted);
    if (device.isEmpty()) return CodeFor(C::NoInputDevice);
    PulseInput::Locked([&] {
        // A running recording keeps its input whatever is asked meanwhile.
        if (mSession->recording) ready = mSession->input().IsOpen();
        else if ((ready = mSession->open(device, format))) mSession->openedFor = wanted;
    });
    return ready ? 0 : CodeFor(C::DeviceUnavailable);
}

void SoundGrabber::closeIdleInput()
{
    if (mSession && !mSession->ended) PulseInput::Locked([this] { mSession->closeUnlessRecording(); });
}

int SoundGrabber::readLevel(const QByteArray& device) const
{
    if (!mSession || mSession->ended || !mHasSoundChannel) return 0;
    // While recording, a reading never waits for the sound thread (which may be syncing the
    // capture to the disk).
    const qint64 now = PulseInput::Now();
    mSession->leaseUntil = now + kLevelLeaseUs;
    // A failed open is tried again a second later, not on every reading.
    if (!mSession->recording && now >= mNextOpenTry && openInput(device) != 0) mNextOpenTry = now + 1000000;
    return mSession->level;
}

void SoundGrabber::SetSoundLevelMeterEnabled(bool on)
{
    if (mSession) {
        mSession->meter = on;
        if (!on) {
            mSession->leaseUntil = 0;
            closeIdleInput();
        }
    }
    mLastError = mSession ? 0 : CodeFor(C::NoInputDevice);
}

bool SoundGrabber::SoundLevelMeterEnabled() const { return mSession && mSession->meter; }

int SoundGrabber::GetSoundLevelMeterValue() const
{
    return mSession && mSession->meter ? readLevel(mSettings.Device) : 0;
}

bool SoundGrabber::WaitForInput(int maxMs)
{
    if (!mSession || mSession->ended || !mHasSoundChannel) return false;
    mSession->leaseUntil = PulseInput::Now() + qint64(maxMs) * 1000 + kLevelLeaseUs;
    if (openInput(mSettings.Device) != 0) return false;
    bool delivering = false;
    PulseInput::Locked([&] {
        PulseInput& input = mSession->input();
        PulseInput::WaitUntil([&] { return !input.Running() || input.FramesDelivered() > 0; }, maxMs);
        delivering = input.Running() && input.FramesDelivered() > 0;
        // The lease runs on from now: the recording follows within it.
        if (delivering) mSession->leaseUntil = PulseInput::Now() + kLevelLeaseUs;
    });
    return delivering;
}

bool SoundGrabber::InputOpen() const
{
    bool open = false;
    if (mSession && !mSession->ended) PulseInput::Locked([&] { open = mSession->input().IsOpen(); });
    return open;
}

SoundGrabber::InputTiming SoundGrabber::InputStreamTiming() const
{
    InputTiming t;
    if (mSession && !mSession->ended)
        PulseInput::Locked([&] {
            t.Fragment = mSession->input().FragmentSeconds();
            t.Latency = mSession->input().LatencySeconds();
        });
    return t;
}

void SoundGrabber::Close()
{
    if (mSession) {
        if (mSession->recording) Stop();
        mSession.reset();
    }
    mHasSoundChannel = false;
    mPrepared = false;
    mInitialised = false;
    mLastError = 0;
}

// ---- Recording

void SoundGrabber::CreateEmptyMovie(const FolderItem& file)
{
    if (injected("CreateEmptyMovie")) return;
    if (file.IsNil()) return fail(C::FolderMissing);
    const QByteArray name = QFile::encodeName(file.NativePath());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(conditionOfErrno(errno, C::WriteFailed));
    ::close(fd);
    // The recording's capture is made beside it under a name of its own: a name whose capture
    // is taken (a link, a leftover) is taken as a whole.
    struct stat st;
    if (::lstat(QFile::encodeName(CaptureRecovery::CaptureFileFor(file).NativePath()).constData(), &st) == 0) {
        ::unlink(name.constData());
        return fail(C::NameTaken);
    }
    mLastError = 0;
}

void SoundGrabber::SetDataOutput(const FolderItem& file, int)
{
    mDataOutput = file;
    mLastError = 0;
}

SoundGrabberOutput SoundGrabber::NewOutput(const FolderItem& file, int)
{
    mLastError = 0;
    return SoundGrabberOutput{file, 0};
}

void SoundGrabber::SetAudioOutput(const SoundGrabberOutput& output)
{
    mOutput = output;
    mLastError = 0;
}

void SoundGrabber::SetMaximumRecordTime(int sixtieths)
{
    mMaxRecordTime = std::max(0, sixtieths);
    mLastError = 0;
}

void SoundGrabber::StartRecord()
{
    // The recording starts at the moment of the call, however long the input takes to open.
    const qint64 press = PulseInput::Now();
    if (injected("StartRecord")) return;
    if (!mHasSoundChannel || !mSession || mSession->ended) return fail(C::NoInputDevice);
    if (mSession->recording) return fail(C::ModeImpossible);
    if (!CanEncode(mSettings.Compression, mSettings.SampleSize)) return fail(C::CodecUnavailable);
    const FolderItem movie = mOutput.File.IsNil() ? mDataOutput : mOutput.File;
    if (movie.IsNil()) return fail(C::OutputNotWritable);
    // Too little room even for the movie's header and its first second.
    if (VolumeFreeSize(movie) < 256.0 * 1024) return fail(C::DiskFull);
    if ((mLastError = openInput(mSettings.Device))) return;

    const CaptureEncoder::Format format{mSettings.Compression, mSettings.SampleSize, mSettings.Channels,
                                        int(mSettings.Rate)};
    const FolderItem capture = CaptureRecovery::CaptureFileFor(movie);
    int code = CodeFor(C::DeviceUnavailable);
    PulseInput::Locked([&] {
        if (!mSession->input().Running()) return;
        mRecordRate = mSession->format().Rate;
        const qint64 maxFrames = qint64(mMaxRecordTime) * mRecordRate / 60;
        code = mSession->beginRecord(capture.NativePath(), format, press, maxFrames, mOutput.MaximumSegmentSize);
    });
    if (code) {
        mLastError = code;
        return;
    }
    mCapture = capture;
    mDataOutput = movie;
    mLastError = 0;
}

void SoundGrabber::Pause()
{
    const qint64 press = PulseInput::Now();
    if (injected("Pause")) return;
    if (!mSession || !mSession->recording) return fail(C::ModeImpossible);
    if (!mSession->ended && !mSession->paused) PulseInput::Locked([&] { mSession->pauseAt(press); });
    mSession->paused = true;
    mLastError = 0;
}

void SoundGrabber::Play()
{
    const qint64 press = PulseInput::Now();
    if (injected("Play")) return;
    if (!mSession || !mSession->recording) return fail(C::ModeImpossible);
    if (!mSession->ended && mSession->paused) PulseInput::Locked([&] { mSession->resumeAt(press); });
    mLastError = 0;
}

bool SoundGrabber::Paused() const { return mSession && mSession->recording && mSession->paused; }

void SoundGrabber::Poll()
{
    if (injected("Poll")) return;
    mLastError = mSession && mSession->recording ? mSession->error.load() : 0;
}

void SoundGrabber::Stop()
{
    finishCapture();
    // An injected failure still ends the recording: a stop is never refused.
    injected("Stop");
    mMaxRecordTime = 0;
    mOutput = {};
}

void SoundGrabber::finishCapture()
{
    const qint64 press = PulseInput::Now();
    mLastError = 0;
    if (!mSession || !mSession->recording) return;
    int code = 0;
    // An ended session has finished its capture where it stood.
    if (mSession->ended) mSession->recording = false;
    else PulseInput::Locked([&] { code = mSession->endRecord(press); });
    const FolderItem capture = mCapture;
    mCapture = {};
    if (!capture.Exists()) {
        mLastError = code ? code : CodeFor(C::WriteFailed);
        return;
    }
    const int r = CaptureEncoder::MakeWhole(capture.NativePath(), mDataOutput.NativePath(), false);
    if (r == 0 || r == CaptureEncoder::NoSamples) {
        FolderItem(capture).Delete();
        // Stopped before its first sample: no movie without sound is left behind.
        if (r == CaptureEncoder::NoSamples) mDataOutput.Delete();
        mLastError = 0;
        return;
    }
    // No room for the whole movie: the capture is a playable movie itself and keeps its sound.
    if (::rename(QFile::encodeName(capture.NativePath()).constData(),
                 QFile::encodeName(mDataOutput.NativePath()).constData()) == 0) {
        CaptureRecovery::MarkKeptInFragments(mDataOutput);
        mLastError = 0;
        return;
    }
    mLastError = code ? code : codeOfEncoderResult(r);
}

double SoundGrabber::RecordedSeconds() const
{
    if (!mSession || mRecordRate <= 0) return 0;
    return double(mSession->frames.load()) / mRecordRate;
}

qint64 SoundGrabber::RecordedFrames() const { return mSession ? mSession->frames.load() : 0; }

// ---- Sound-input settings: a change takes effect when the input next opens.

void SoundGrabber::SetAudioInputParameters(int sampleSize, int channels, const QString& compression)
{
    Settings s = mSettings;
    s.SampleSize = sampleSize;
    s.Channels = channels;
    s.Compression = compression;
    if (!validSettings(s)) return fail(C::SettingsRejected);
    mSettings = s;
    mLastError = 0;
}

void SoundGrabber::GetAudioInputParameters(int& sampleSize, int& channels, QString& compression)
{
    sampleSize = mSettings.SampleSize;
    channels = mSettings.Channels;
    compression = mSettings.Compression;
    mLastError = 0;
}

double SoundGrabber::AudioInputRate() const { return mSettings.Rate; }

void SoundGrabber::SetAudioInputRate(double rate)
{
    Settings s = mSettings;
    s.Rate = rate;
    if (!validSettings(s)) return fail(C::SettingsRejected);
    mSettings = s;
    mLastError = 0;
}

int SoundGrabber::AudioVolume() const { return mSettings.Volume; }

void SoundGrabber::SetAudioVolume(int volume)
{
    mSettings.Volume = std::clamp(volume, 0, 100);
    if (mSession && !mSession->ended) PulseInput::Locked([this] { mSession->volume = mSettings.Volume; });
    mLastError = 0;
}

QByteArray SoundGrabber::EncodeSettings(const Settings& s)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(kSettingsMagic, 4);
    out << kSettingsVersion << s.Device << s.Compression << s.Rate << qint32(s.SampleSize) << qint32(s.Channels)
        << qint32(s.Volume);
    return bytes;
}

bool SoundGrabber::DecodeSettings(const QByteArray& bytes, Settings* result)
{
    if (bytes.size() > kMaxSettingsSize) return false;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    char magic[4] = {};
    if (in.readRawData(magic, 4) != 4 || std::memcmp(magic, kSettingsMagic, 4) != 0) return false;
    quint8 version = 0;
    in >> version;
    if (version != kSettingsVersion) return false;
    Settings s;
    qint32 size = 0, channels = 0, volume = 0;
    in >> s.Device >> s.Compression >> s.Rate >> size >> channels >> volume;
    s.SampleSize = size;
    s.Channels = channels;
    s.Volume = volume;
    if (in.status() != QDataStream::Ok || !in.atEnd() || !validSettings(s)) return false;
    // Only bytes we would write ourselves: the same settings must give the same bytes.
    if (EncodeSettings(s) != bytes) return false;
    if (result) *result = s;
    return true;
}

QByteArray SoundGrabber::AudioSettings() const { return EncodeSettings(mSettings); }

void SoundGrabber::SetAudioSettings(const QByteArray& settings)
{
    if (injected("SetAudioSettings")) return;
    Settings s;
    if (!DecodeSettings(settings, &s)) return fail(C::SettingsRejected);
    mSettings = s;
    if (mSession && !mSession->ended) PulseInput::Locked([this] { mSession->volume = mSettings.Volume; });
    mLastError = 0;
}

void SoundGrabber::AskAudioSettings()
{
    if (injected("AskAudioSettings")) return;
    // The dialog's level is that of the input chosen in it; the input closes with it.
    SoundInputDialog dialog(mSettings, InputDevices(), [this](const QByteArray& device) { return readLevel(device); });
    // A quit request cancels: the settings stay as they were.
    const int result = ModalLoop::Exec(dialog, [&dialog] { dialog.reject(); });
    if (mSession && !mSession->meter) {
        mSession->leaseUntil = 0;
        closeIdleInput();
    }
    if (result != QDialog::Accepted) return fail(C::UserCancelled);
    const Settings chosen = dialog.Chosen();
    if (!validSettings(chosen)) return fail(C::SettingsRejected);
    SetAudioSettings(EncodeSettings(chosen));
}

}  // namespace platform
