#pragma once
// The sequence grabber: sound capture from the sound server's input into a QuickTime
// movie. Samples are read through PulseInput on the sound thread, in fragments of about
// 20 ms, so that a modal box or a sleeping event loop never drops any; Poll only reports
// what happened. Record, Pause, Play and Stop cut at the moment of their call: Stop waits
// for what the server still holds of the time before it.
//
// The input is open only while a recording runs or while someone reads the level (the
// level meter, the settings dialog): a second after the last reading it closes, so that
// the server has no record stream of ours while nobody listens.
//
// The capture is written crash-safely: a fragmented movie beside the output file, synced
// to disk at least once a second, made a whole movie (moov after mdat) by Stop, or by
// CaptureRecovery at the next start when the process died.
//
// Every operation leaves its result in LastError: 0, or the QuickTime-style error code
// the callers test (see Code and the table in SoundGrabber.cpp).

#include "platform/FolderItem.h"
#include "platform/PulseInput.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {

class CaptureSession;

// What NewOutput gives: where the sound goes and how many bytes it may take.
struct SoundGrabberOutput {
    FolderItem File;
    double MaximumSegmentSize = 0;   // bytes; 0: no limit
};

// One input device as the settings dialog lists it.
struct SoundInputDevice {
    QByteArray Id;
    QString Description;
    bool IsDefault = false;
};

class SoundGrabber {
public:
    // What the saved settings and the settings dialog carry.
    struct Settings {
        QByteArray Device;            // empty: the default input
        QString Compression = QStringLiteral("ima4");
        double Rate = 44100;
        int SampleSize = 16;
        int Channels = 1;
        int Volume = 100;             // input gain in per cent
        bool operator==(const Settings&) const = default;
    };
    static QByteArray EncodeSettings(const Settings& s);
    static bool DecodeSettings(const QByteArray& bytes, Settings* s);   // false: not ours
    // Far more than the longest settings it writes: longer bytes are never its own.
    static constexpr qint64 kMaxSettingsSize = 64 * 1024;

    // The codes of the conditions this grabber reports; CodeFor maps a condition to its code.
    enum class Condition {
        NoInputDevice,        // no capture device at all
        DeviceBusy,           // the device is held by someone else (never on PulseAudio)
        SoundChannelExists,   // InitSound on a grabber that has its channel already
        NotInitialised,       // an operation before InitGrabber / InitSound
        FolderNotWritable,    // CreateEmptyMovie: no permission or a read-only volume
        FolderMissing,        // CreateEmptyMovie: the folder does not exist
        NameTaken,            // CreateEmptyMovie: a file of that name exists
        OutputNotWritable,    // StartRecord: the output cannot be opened for writing
        DiskFull,             // no space left on the output's volume
        QuotaFull,            // the user's quota on the output's volume is used up
        SegmentFull,          // the output reached its MaximumSegmentSize
        CodecUnavailable,     // the compression cannot be encoded here
        DeviceUnavailable,    // the device went away or could not be opened to record
        ModeImpossible,       // recording impossible in the grabber's state (injection only)
        RecordTimeReached,    // MaximumRecordTime reached: a normal end
        EncoderFailed,        // the encoder failed while finishing the movie
        WriteFailed,          // any other input/output error
        SettingsRejected,     // AudioSettings given bytes that are not ours
        UserCancelled,        // the settings dialog was cancelled
    };
    static int CodeFor(Condition c);

    // A new grabber; nullptr when none can be made (also when injected as "New").
    static std::shared_ptr<SoundGrabber> New();
    ~SoundGrabber();
    SoundGrabber(const SoundGrabber&) = delete;
    SoundGrabber& operator=(const SoundGrabber&) = delete;

    // ---- Set-up
    void InitGrabber();
    void InitSound();                        // -9405 when there is no input device
    void Prepare(bool forPreview, bool forRecord);
    void SetSoundLevelMeterEnabled(bool on);
    bool SoundLevelMeterEnabled() const;
    int GetSoundLevelMeterValue() const;     // 0..255, the peak of the last fragment; opens the input
    // Opens the input as a reading of the level does and waits, at most maxMs, until it
    // hands over its first samples; it then stays open for a recording started within a
    // second, which holds every sample from its press on. True when the input delivers.
    bool WaitForInput(int maxMs);
    void Close();

    // ---- Recording
    void CreateEmptyMovie(const FolderItem& file);   // created exclusively, empty
    void SetDataOutput(const FolderItem& file, int flags);
    SoundGrabberOutput NewOutput(const FolderItem& file, int flags);
    void SetAudioOutput(const SoundGrabberOutput& output);
    const SoundGrabberOutput& AudioOutput() const { return mOutput; }
    void SetMaximumRecordTime(int sixtieths);        // 0: none
    int MaximumRecordTime() const { return mMaxRecordTime; }
    void StartRecord();
    void Pause();
    void Play();      // resumes after Pause
    bool Paused() const;
    void Poll();
    void Stop();      // completes the movie file

    // Seconds of sound recorded so far (pauses excluded) and frames of it.
    double RecordedSeconds() const;
    qint64 RecordedFrames() const;

    // Whether the input is open, and what the server granted it.
    bool InputOpen() const;
    struct InputTiming {
        double Fragment = 0;   // seconds a fragment holds: the latency the stream asked for
        double Latency = 0;    // seconds the source holds that are not yet delivered
    };
    InputTiming InputStreamTiming() const;

    // ---- Sound-input settings
    void SetAudioInputParameters(int sampleSize, int channels, const QString& compression);
    void GetAudioInputParameters(int& sampleSize, int& channels, QString& compression);
    double AudioInputRate() const;
    void SetAudioInputRate(double rate);
    int AudioVolume() const;                  // input gain 0..100
    void SetAudioVolume(int volume);
    QByteArray AudioSettings() const;         // our own versioned bytes
    void SetAudioSettings(const QByteArray& settings);   // -50 when rejected
    void AskAudioSettings();                  // modal dialog; -128 when cancelled

    int LastError() const { return mLastError; }

    // ---- What the machine offers
    static QList<SoundInputDevice> InputDevices();    // sink monitors are left out
    static bool CanEncode(const QString& compression, int sampleSize);
    static QStringList Compressions();                // the codes this grabber knows
    // What the encoder's libraries lack, in a sentence for the user (the library and the
    // package that provides it); empty when all is there. Waits for their load.
    static QString EncoderMissing();
    // The same, handed to done on context's thread once the load has ended; never waits.
    static void WhenEncoderLoaded(QObject* context, std::function<void(const QString& missing)> done);

    // Free bytes of the volume that holds the item (the item's nearest existing folder).
    static double VolumeFreeSize(const FolderItem& onVolumeOf);

    // ---- Test hooks. An injected code is what the named operation ("New", "InitGrabber",
    // "InitSound", "CreateEmptyMovie", "StartRecord", "Pause", "Play", "Poll", "Stop",
    // "SetAudioSettings", "AskAudioSettings") reports instead of doing its work. The
    // environment variable ZB_GRABBER_INJECT ("StartRecord=-9402,InitSound=-669") sets the
    // same for a whole process. A free-space override below 0 means none.
    static void InjectError(const QString& operation, int code);
    static void ClearInjections();
    static void SetVolumeFreeSizeOverride(double bytes);

private:
    SoundGrabber();
    bool injected(const char* operation);
    void fail(Condition c) { mLastError = CodeFor(c); }
    PulseInput::Format inputFormat() const;
    int openInput(const QByteArray& device) const;   // 0 or the code of the failure
    void closeIdleInput();
    int readLevel(const QByteArray& device) const;
    void finishCapture();

    static constexpr qint64 kLevelLeaseUs = 1000000;
    static constexpr qint64 kOpenGraceUs = 500000;

    int mLastError = 0;
    bool mInitialised = false;
    bool mHasSoundChannel = false;
    bool mPrepared = false;
    int mMaxRecordTime = 0;
    Settings mSettings;
    FolderItem mDataOutput;
    SoundGrabberOutput mOutput;
    FolderItem mCapture;        // the capture file while recording
    int mRecordRate = 0;        // frames a second of the recording
    mutable qint64 mNextOpenTry = 0;
    std::unique_ptr<CaptureSession> mSession;
};

}  // namespace platform
