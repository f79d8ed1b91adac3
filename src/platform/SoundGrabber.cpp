#include "platform/SoundGrabber.h"

#include "platform/CaptureEncoder.h"
#include "platform/CaptureRecovery.h"
#include "platform/SoundInputDialog.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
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

bool isMonitor(const QAudioDevice& d) { return d.id().endsWith(".monitor"); }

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

// ---- The capture thread

class CaptureSession;

// Sessions still alive when the application object goes (a grabber held by a global) are
// ended first: their input and thread cannot outlive it.
// Never destroyed: a grabber held by a global may end after every static of this file.
static std::mutex& gSessionsMutex = *new std::mutex;
static std::set<CaptureSession*>& gSessions = *new std::set<CaptureSession*>;
static void endAllSessions();

class CaptureSession {
public:
    CaptureSession()
    {
        mThread.setObjectName(QStringLiteral("zb-capture"));
        mContext.moveToThread(&mThread);
        mThread.start();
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
        if (!mThread.isRunning()) return;
        run([this] {
            if (mEncoder) mEncoder->Finish();
            mEncoder.reset();
            stopInput();
        });
        mThread.quit();
        mThread.wait();
    }

    // Once the application has gone its thread has ended (endAllSessions): a blocking call
    // to it would never return, so nothing runs there any more.
    template <class F> bool run(F f)
    {
        if (!mThread.isRunning()) return false;
        QMetaObject::invokeMethod(&mContext, std::move(f), Qt::BlockingQueuedConnection);
        return true;
    }

    // Everything below "worker" runs on the capture thread.
    bool startInput(const QAudioDevice& device, const QAudioFormat& format, int volume)
    {
        stopInput();
        mSource = std::make_unique<QAudioSource>(device, format);
        // About 50 ms a read: a lively meter and a short way from Record to the first sample.
        mSource->setBufferSize(std::max(2048, format.bytesForDuration(50000)));
        mSource->setVolume(float(volume) / 100.0f);
        mIo = mSource->start();
        if (!mIo || mSource->error() != QAudio::NoError) {
            mSource.reset();
            mIo = nullptr;
            return false;
        }
        mInput.Float = format.sampleFormat() == QAudioFormat::Float;
        mInput.Channels = format.channelCount();
        mInput.Rate = format.sampleRate();
        mPartial.clear();
        QObject::connect(mIo, &QIODevice::readyRead, &mContext, [this] { onData(); });
        QObject::connect(mSource.get(), &QAudioSource::stateChanged, &mContext, [this](QAudio::State s) {
            if (s == QAudio::StoppedState && mSource && mSource->error() != QAudio::NoError && recording)
                setError(SoundGrabber::CodeFor(C::DeviceUnavailable));
        });
        return true;
    }

    void stopInput()
    {
        if (mSource) {
            mSource->stop();
            mSource.reset();
        }
        mIo = nullptr;
        level = 0;
    }

    void setVolume(int volume)
    {
        if (mSource) mSource->setVolume(float(volume) / 100.0f);
    }

    bool inputRunning() const { return mSource != nullptr; }
    const CaptureEncoder::Input& input() const { return mInput; }

    int beginRecord(const QString& path, const CaptureEncoder::Format& format, qint64 maxFrames, double maxBytes)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            const C c = conditionOfErrno(errno, C::OutputNotWritable);
            return SoundGrabber::CodeFor(c == C::DiskFull || c == C::QuotaFull ? c : C::OutputNotWritable);
        }
        auto encoder = std::make_unique<CaptureEncoder>();
        if (const int r = encoder->Open(fd, format, mInput)) return codeOfEncoderResult(r);
        // What the input holds now was heard before Record: it is not part of the recording.
        readAvailable();
        mPartial.clear();
        mEncoder = std::move(encoder);
        mMaxFrames = maxFrames;
        mMaxBytes = maxBytes;
        frames = 0;
        error = 0;
        paused = false;
        recording = true;
        mSinceSync.start();
        return 0;
    }

    int endRecord()
    {
        if (!mEncoder) return 0;
        if (mIo) onData();   // the last samples the input holds
        recording = false;
        const int r = mEncoder->Finish();
        mEncoder.reset();
        return r ? codeOfEncoderResult(r) : 0;
    }

    std::atomic<bool> recording{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> meter{false};
    std::atomic<int> error{0};
    std::atomic<int> level{0};
    std::atomic<qint64> frames{0};

private:
    void setError(int code)
    {
        int expected = 0;
        error.compare_exchange_strong(expected, code);
    }

    void onData()
    {
        if (!mIo) return;
        QByteArray data = mPartial + readAvailable();
        const int bpf = mInput.BytesPerFrame();
        const qint64 n = data.size() / bpf;
        mPartial = data.mid(n * bpf);
        if (n == 0) return;
        if (meter) measure(data.constData(), n);
        if (!recording || paused || error || !mEncoder) return;

        qint64 take = n;
        if (mMaxFrames > 0) take = std::min(take, mMaxFrames - frames.load());
        if (take > 0) {
            if (const int r = mEncoder->Write(data.constData(), take)) {
                setError(codeOfEncoderResult(r));
                return;
            }
            frames += take;
        }
        if (mMaxFrames > 0 && frames >= mMaxFrames) setError(SoundGrabber::CodeFor(C::RecordTimeReached));
        if (mMaxBytes > 0 && double(mEncoder->BytesWritten()) >= mMaxBytes) setError(SoundGrabber::CodeFor(C::SegmentFull));
        // Well inside a second, so that a crash never costs more than the last second.
        if (mSinceSync.elapsed() >= 800 || error) {
            if (const int r = mEncoder->Sync()) setError(codeOfEncoderResult(r));
            mSinceSync.restart();
        }
    }

    // The input is unbuffered, so readAll() would see nothing: read until it is empty.
    QByteArray readAvailable()
    {
        QByteArray data;
        if (!mIo) return data;
        constexpr qint64 kChunk = 64 * 1024;
        for (;;) {
            const qsizetype at = data.size();
            data.resize(at + kChunk);
            const qint64 n = mIo->read(data.data() + at, kChunk);
            data.resize(at + std::max<qint64>(n, 0));
            if (n < kChunk) break;
        }
        return data;
    }

    void measure(const char* data, qint64 frames)
    {
        const qint64 count = frames * mInput.Channels;
        float peak = 0;
        if (mInput.Float) {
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

    QThread mThread;
    QObject mContext;
    std::unique_ptr<QAudioSource> mSource;
    QIODevice* mIo = nullptr;
    QByteArray mPartial;
    CaptureEncoder::Input mInput;
    std::unique_ptr<CaptureEncoder> mEncoder;
    qint64 mMaxFrames = 0;
    double mMaxBytes = 0;
    QElapsedTimer mSinceSync;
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
    const QAudioDevice def = QMediaDevices::defaultAudioInput();
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
        if (isMonitor(d)) continue;
        list.append({d.id(), d.description(), d.id() == def.id()});
    }
    return list;
}

bool SoundGrabber::CanEncode(const QString& compression, int sampleSize)
{
    return CaptureEncoder::CanEncode(compression, sampleSize);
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

void SoundGrabber::Prepare(bool, bool)
{
    if (!mHasSoundChannel) return fail(C::NoInputDevice);
    mPrepared = true;
    startInput();
}

void SoundGrabber::startInput()
{
    mRestartInput = false;
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    QAudioDevice device;
    // A saved device that is gone gives way to the default input.
    for (const QAudioDevice& d : inputs)
        if (!isMonitor(d) && !mSettings.Device.isEmpty() && d.id() == mSettings.Device) device = d;
    if (device.isNull()) {
        const QAudioDevice def = QMediaDevices::defaultAudioInput();
        if (!def.isNull() && !isMonitor(def)) device = def;
    }
    if (device.isNull())
        for (const QAudioDevice& d : inputs)
            if (!isMonitor(d)) { device = d; break; }
    if (device.isNull()) return fail(C::NoInputDevice);

    QAudioFormat format;
    format.setSampleRate(int(mSettings.Rate));
    format.setChannelCount(mSettings.Channels);
    format.setSampleFormat(mSettings.SampleSize > 16 || mSettings.Compression == QLatin1String("fl32")
                               ? QAudioFormat::Float
                               : QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        // The encoder converts whatever rate and channels the device prefers.
        const QAudioFormat preferred = device.preferredFormat();
        format.setSampleRate(preferred.sampleRate());
        format.setChannelCount(preferred.channelCount());
    }
    bool ok = false;
    const int volume = mSettings.Volume;
    mSession->run([&] { ok = mSession->startInput(device, format, volume); });
    mLastError = ok ? 0 : CodeFor(C::DeviceUnavailable);
}

void SoundGrabber::SetSoundLevelMeterEnabled(bool on)
{
    if (mSession) {
        mSession->meter = on;
        if (!on) mSession->level = 0;
    }
    mLastError = mSession ? 0 : CodeFor(C::NoInputDevice);
}

bool SoundGrabber::SoundLevelMeterEnabled() const { return mSession && mSession->meter; }

int SoundGrabber::GetSoundLevelMeterValue() const { return mSession && mSession->meter ? mSession->level.load() : 0; }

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
    const int fd = ::open(QFile::encodeName(file.NativePath()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(conditionOfErrno(errno, C::WriteFailed));
    ::close(fd);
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
    if (injected("StartRecord")) return;
    if (!mHasSoundChannel || !mSession) return fail(C::NoInputDevice);
    if (mSession->recording) return fail(C::ModeImpossible);
    if (!CanEncode(mSettings.Compression, mSettings.SampleSize)) return fail(C::CodecUnavailable);
    const FolderItem movie = mOutput.File.IsNil() ? mDataOutput : mOutput.File;
    if (movie.IsNil()) return fail(C::OutputNotWritable);
    // Too little room even for the movie's header and its first second.
    if (VolumeFreeSize(movie) < 256.0 * 1024) return fail(C::DiskFull);
    if (!mSession->inputRunning() || mRestartInput) startInput();
    if (mLastError) return;

    const CaptureEncoder::Format format{mSettings.Compression, mSettings.SampleSize, mSettings.Channels,
                                        int(mSettings.Rate)};
    const FolderItem capture = CaptureRecovery::CaptureFileFor(movie);
    qint64 maxFrames = 0;
    int code = CodeFor(C::DeviceUnavailable);
    mSession->run([&] {
        maxFrames = qint64(mMaxRecordTime) * mSession->input().Rate / 60;
        code = mSession->beginRecord(capture.NativePath(), format, maxFrames, mOutput.MaximumSegmentSize);
    });
    if (code) {
        FolderItem(capture).Delete();
        mLastError = code;
        return;
    }
    mCapture = capture;
    mDataOutput = movie;
    mLastError = 0;
}

void SoundGrabber::Pause()
{
    if (injected("Pause")) return;
    if (!mSession || !mSession->recording) return fail(C::ModeImpossible);
    mSession->run([this] { mSession->paused = true; });
    mLastError = 0;
}

void SoundGrabber::Play()
{
    if (injected("Play")) return;
    if (!mSession || !mSession->recording) return fail(C::ModeImpossible);
    mSession->run([this] { mSession->paused = false; });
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
    if (mRestartInput && mPrepared && mSession) startInput();
}

void SoundGrabber::finishCapture()
{
    mLastError = 0;
    if (!mSession || !mSession->recording) return;
    int code = 0;
    // Without its thread the encoder was finished by endAllSessions: the capture is complete.
    if (!mSession->run([&] { code = mSession->endRecord(); })) mSession->recording = false;
    const FolderItem capture = mCapture;
    mCapture = {};
    if (!capture.Exists()) {
        mLastError = code ? code : CodeFor(C::WriteFailed);
        return;
    }
    const int r = CaptureEncoder::MakeWhole(capture.NativePath(), mDataOutput.NativePath(), true);
    if (r == 0) {
        FolderItem(capture).Delete();
        mLastError = 0;
        return;
    }
    // No room for the whole movie: the capture is a playable movie itself and keeps its sound.
    if (::rename(QFile::encodeName(capture.NativePath()).constData(),
                 QFile::encodeName(mDataOutput.NativePath()).constData()) == 0) {
        mLastError = 0;
        return;
    }
    mLastError = code ? code : codeOfEncoderResult(r);
}

double SoundGrabber::RecordedSeconds() const
{
    if (!mSession || mSession->input().Rate <= 0) return 0;
    return double(mSession->frames.load()) / mSession->input().Rate;
}

qint64 SoundGrabber::RecordedFrames() const { return mSession ? mSession->frames.load() : 0; }

// ---- Sound-input settings

void SoundGrabber::SetAudioInputParameters(int sampleSize, int channels, const QString& compression)
{
    Settings s = mSettings;
    s.SampleSize = sampleSize;
    s.Channels = channels;
    s.Compression = compression;
    if (!validSettings(s)) return fail(C::SettingsRejected);
    mRestartInput = mRestartInput || s.Channels != mSettings.Channels || s.SampleSize != mSettings.SampleSize ||
                    s.Compression != mSettings.Compression;
    mSettings = s;
    mLastError = 0;
    if (mRestartInput && mPrepared && mSession && !mSession->recording) startInput();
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
    mRestartInput = mRestartInput || s.Rate != mSettings.Rate;
    mSettings = s;
    mLastError = 0;
    if (mRestartInput && mPrepared && mSession && !mSession->recording) startInput();
}

int SoundGrabber::AudioVolume() const { return mSettings.Volume; }

void SoundGrabber::SetAudioVolume(int volume)
{
    mSettings.Volume = std::clamp(volume, 0, 100);
    if (mSession) mSession->run([this, v = mSettings.Volume] { mSession->setVolume(v); });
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
    const bool restart = !(s == mSettings);
    mSettings = s;
    mRestartInput = mRestartInput || restart;
    mLastError = 0;
    if (mRestartInput && mPrepared && mSession && !mSession->recording) startInput();
}

void SoundGrabber::AskAudioSettings()
{
    if (injected("AskAudioSettings")) return;
    SoundInputDialog dialog(mSettings, InputDevices());
    if (dialog.exec() != QDialog::Accepted) return fail(C::UserCancelled);
    const Settings chosen = dialog.Chosen();
    if (!validSettings(chosen)) return fail(C::SettingsRejected);
    const QByteArray bytes = EncodeSettings(chosen);
    SetAudioSettings(bytes);
}

}  // namespace platform
