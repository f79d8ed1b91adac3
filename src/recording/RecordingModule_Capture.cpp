// The sound channel and recording control: setting up the one grabber, starting, pausing,
// resuming, polling and stopping a recording, and storing it as the channel's newest message.

#include "recording/RecordingModule.h"

#include "core/GlobalModule.h"
#include "menus/MenuCalls.h"
#include "menus/MacOSModule.h"
#include "menus/Menu.h"
#include "platform/Application.h"
#include "platform/CaptureRecovery.h"
#include "platform/MessageDialog.h"
#include "platform/MovieFile.h"
#include "platform/RuntimeException.h"
#include "platform/Sound.h"
#include "platform/SoundGrabber.h"
#include "otherplatform/MCIModule.h"
#include "platform/Timer.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "texts/LocalizationModule.h"

#include <QDateTime>
#include <QList>

#include <utility>

namespace RecordingModule {

namespace {

constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
// A name taken by a file of another second is passed over; this many seconds at most.
constexpr int kStampTries = 120;


QString code(int c) { return QString::number(c); }

void playSound(const char* name) { platform::Sound::Project(QString::fromLatin1(name)).Play(); }

ZBWindow& recorder() { return platform::Implicit<ZBWindow>(); }

bool za2() { return GlobalModule::PreferredInterFace == QLatin1String("ZA2"); }

// The indicator light's recording look, when the recorder shows its active look.
void showRecordingLight()
{
    if (!GlobalModule::ZBWindowOpen || GlobalModule::Deactivated) return;
    ZBWindow& w = recorder();
    w.Blit(w.IndicatorLight, 7, 2);
    if (za2()) {
        w.IndicatorLight.CachedText = LocalizationModule::ksRecording();
        w.IndicatorLight.ReDraw();
    }
}

void resumeRecording()
{
    int err = 0;
    if (mUseWaveAudio) {
        err = MCIModule::MCI_SendCommand(QStringLiteral("resume voice1"));
    } else {
        q->Play();
        err = q->LastError();
    }
    if (err) {
        GlobalModule::ZBMsg(75, QStringLiteral("Error value: ") + code(err));
        StopRecording();
        return;
    }
    RecordingNow = true;
    PausedNow = false;
    showRecordingLight();
    RecordingStartTime = QDateTime::currentDateTime();
}

// The report of a start that StartRecord refused.
void reportStartFailure(int err)
{
    switch (err) {
    case -9405: {
        // The encoder's libraries missing: said by name, with the package that provides them.
        const QString missing = platform::SoundGrabber::EncoderMissing();
        GlobalModule::ZBMsg(79, QStringLiteral("Error -9405") +
                                    (missing.isEmpty() ? QString() : QStringLiteral("\r") + missing));
        break;
    }
    case -35: GlobalModule::ZBMsg(80, QStringLiteral("Error -35")); break;
    case -33:
    case -34:
        // One box: the same words twice in a row tell the user nothing more.
        GlobalModule::ZBMsg(81, QStringLiteral("Error ") + code(err));
        break;
    case -220: GlobalModule::ZBMsg(82, QStringLiteral("Error -220")); break;
    case -9402: GlobalModule::ZBMsg(83, QStringLiteral("Error -9402")); break;
    default: GlobalModule::ZBMsg(12, QStringLiteral("Error value: ") + code(err)); break;
    }
}

void recordingStarted()
{
    ZBWindow& w = recorder();
    RecordingNow = true;
    PausedNow = false;
    RecordingBy = RecordingOwner::Recorder;
    w.IdleTimer.SetMode(platform::Timer::ModeMultiple);
    RecordingStartTime = QDateTime::currentDateTime();
    w.RecordingTimer.SetMode(platform::Timer::ModeMultiple);
    MacOSModule::InitCocoaMenu();
    showRecordingLight();
}

void startRecording()
{
    if (GlobalModule::ZBWindowOpen) {
        ZBWindow& w = recorder();
        if (w.SlideArea.isVisible()) w.ToggleSlider(QStringLiteral("Off"));
        else if (w.VolumeButton.isVisible()) w.ToggleSoundControls();
    }

    // No file can be had in a folder that is missing or only an alias of one.
    if (RecordingsFolder.IsNil() || RecordingsFolder.IsAlias()) {
        const QString name = QStringLiteral("%1%2_.mov")
                                 .arg(GlobalModule::Channel, 3, 10, QLatin1Char('0'))
                                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
        GlobalModule::ZBMsg(QStringLiteral("No Recording File"),
                            QStringLiteral("Unable to create the recording file in the 'Zembrolt Recordings' folder:  ") + name,
                            QStringLiteral("Nil"));
        GlobalModule::ZBMsg(78, QStringLiteral("Nil"));
        if (RecordingsFolder.IsAlias())
            GlobalModule::ZBMsg(QStringLiteral("Alias not allowed"),
                                QStringLiteral("Use of an alias for the Zembrolt Recordings folder is not allowed."), QString());
        return;
    }
    if (mUseWaveAudio) {
        RecordingFile = RecordingsFolder.Child(QStringLiteral("%1_%2.wav")
                                                   .arg(GlobalModule::Channel, 3, 10, QLatin1Char('0'))
                                                   .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))));
        if (const int err = MCIModule::MCI_Record()) {
            RecordingNow = false;
            reportStartFailure(err);
            return;
        }
        recordingStarted();
        return;
    }
    if (!q) {
        GlobalModule::ZBMsg(77, QStringLiteral("Nil"));
        InitializeSoundChannels();
        return;
    }

    RecordingFile = CreateRecordingFile(QStringLiteral("%1").arg(GlobalModule::Channel, 3, 10, QLatin1Char('0')));
    if (const int err = q->LastError()) {
        GlobalModule::ZBMsg(207, QStringLiteral("Error ") + code(err));
        return;
    }
    q->SetDataOutput(RecordingFile, 1);
    platform::SoundGrabberOutput output = q->NewOutput(RecordingFile, 1);
    // Measured where the recording goes: the start-up volume is often another file system.
    output.MaximumSegmentSize = MaximumSegmentSize(platform::SoundGrabber::VolumeFreeSize(RecordingsFolder));
    q->SetAudioOutput(output);
    if (const int err = q->LastError())
        platform::MessageDialog::SimpleAlert(LocalizationModule::mZB_ERROR[208] + QStringLiteral(" Err # ") + code(err));
    q->SetMaximumRecordTime(TimedRecording ? int(TimedRecordingDuration * 60) : 0);

    q->StartRecord();
    const int err = q->LastError();
    ZBWindow& w = recorder();
    if (err == 0) {
        recordingStarted();
        return;
    }

    w.IdleTimer.SetMode(platform::Timer::ModeOff);
    q->Stop();
    RecordingNow = false;
    PausedNow = false;
    RecordingBy = RecordingOwner::None;
    if (TimedRecording) {
        TimedRecording = false;
        TimedRecordingDuration = 0;
    }
    // Nothing was recorded into it: no file is left for the next load to report as damaged.
    if (RecordingFile.IsRegularFile() && RecordingFile.Length() == 0) RecordingFile.Delete();
    reportStartFailure(err);
}

}  // namespace

double MaximumSegmentSize(double freeBytes)
{
    if (freeBytes / 1024.0 / 1024.0 / 1024.0 > 24) return 20 * kGiB;
    return freeBytes * 0.5;
}

platform::FolderItem CreateRecordingFile(const QString& prefix)
{
    QDateTime stamp = QDateTime::currentDateTime();
    platform::FolderItem file;
    for (int i = 0; i < kStampTries; ++i, stamp = stamp.addSecs(1)) {
        file = RecordingsFolder.Child(prefix + stamp.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("_.mov"));
        q->CreateEmptyMovie(file);
        if (q->LastError() != platform::SoundGrabber::CodeFor(platform::SoundGrabber::Condition::NameTaken)) break;
    }
    return file;
}

void RecoverInterruptedRecordings()
{
    if (RecordingsFolder.IsNil() || !RecordingsFolder.Directory()) return;
    platform::CaptureRecovery::Recover(RecordingsFolder);
}

bool QTComponentsAvailable()
{
    // The capture layer is part of the program: its component is always installed.
    return true;
}

void CheckQuickTime()
{
    if (QTComponentsAvailable()) return;
}

void InitializeSoundChannels()
{
    if (mUseWaveAudio) {
        MCIModule::MCI_Initialize();
        return;
    }
    if (!mUseQuickTime) return;
    try {
        CheckQuickTime();
        q = platform::SoundGrabber::New();
        if (!q) {
            GlobalModule::ZBMsg(64, QStringLiteral("Nil"), true);
            return;
        }
        q->InitGrabber();
        if (const int err = q->LastError()) {
            GlobalModule::ZBMsg(65, code(err), true);
            return;
        }
        // The encoder's libraries load meanwhile; missing, they are named once they are
        // known to be, and the program runs on without recording or playing.
        platform::SoundGrabber::WhenEncoderLoaded(platform::Application::Instance(), [](const QString& missing) {
            if (!missing.isEmpty()) GlobalModule::ZBMsg(67, QStringLiteral("Error value: -9405\r") + missing);
        });
        q->InitSound();
        if (const int err = q->LastError()) {
            const int number = err == -669 ? 66 : err == -9405 ? 67 : 63;
            GlobalModule::ZBMsg(number, QStringLiteral("Error value: ") + code(err));
            return;
        }
        q->Prepare(true, false);
        q->SetSoundLevelMeterEnabled(true);
    } catch (const platform::RuntimeException& e) {
        GlobalModule::ZBMsg(69, e);
    }
}

void WaitForSoundInput(int maxMs)
{
    if (mUseQuickTime && q) q->WaitForInput(maxMs);
}

void CloseSoundChannel()
{
    if (mUseWaveAudio) {
        MCIModule::MCI_SendCommand(QStringLiteral("close voice1"));
        MCIModule::MCI_SendCommand(QStringLiteral("close voice2"));
        return;
    }
    if (!mUseQuickTime) return;
    try {
        if (q) q->Close();
    } catch (const platform::RuntimeException& e) {
        GlobalModule::ZBMsg(58, e);
    }
}

static void storeStopped(int ch, const QString& name);

// Recordings that stopped while the loader ran, and the timer that hands them to the store
// once it is done.
struct WaitingForLoad {
    QList<std::pair<int, QString>> stopped;
    platform::Timer timer{50};
    WaitingForLoad()
    {
        timer.Action = [this] {
            if (LoadingNow) return;
            timer.SetMode(platform::Timer::ModeOff);
            for (const auto& [ch, name] : std::exchange(stopped, {})) storeStopped(ch, name);
        };
    }
};

// A recording that stops while the loader runs joins the store once the load is over, so
// that it neither upsets the loader's table nor goes missing from it.
static void storeStopped(int ch, const QString& name)
{
    if (LoadingNow) {
        // Kept for the whole run: a timer must not outlive the event loop's teardown.
        static auto* waiting = new WaitingForLoad;
        waiting->stopped.push_back({ch, name});
        if (waiting->timer.Mode() == platform::Timer::ModeOff) waiting->timer.SetMode(platform::Timer::ModeMultiple);
        return;
    }
    for (int i = 1; i <= MessagesInChannel[ch]; ++i)
        if (RecordingsArray(ch, i, 1) == name) return;   // the load found it already
    MessagesInChannel[ch] = MessagesInChannel[ch] + 1;
    RecordingNumber = MessagesInChannel[ch];
    RecordingsArray(ch, RecordingNumber, 1) = name;
    ActivateRecording();
    recorder().ZBQTPlayer.SetMovie(platform::MovieFile::Open(ActiveRecordingFile.NativePath()));
    GlobalModule::BuildMessageMenus(ch);
    recorder().UpdateCounters();
}

void RecordMessage()
{
    try {
        if (PlayingNow) return;
        if (!RecordingNow && RefuseWhileLoading()) return;
        if (GlobalModule::Channel == 11) {
            platform::Sound::Beep();
            return;
        }
        // A sticky's recording is the sticky's to stop: the recorder cannot take it over.
        if (RecordingNow && RecordingBy == RecordingOwner::Sticky) {
            playSound("Low");
            return;
        }
        const bool paused = mUseWaveAudio ? MCIModule::MCI_WAV_Mode() == QLatin1String("Paused") : q && q->Paused();
        if (PausedNow || paused) {
            resumeRecording();
            return;
        }
        if (RecordingNow) {
            StopRecording();
            return;
        }
        // The palette's channel choice must not change the channel under a running recording.
        if (GlobalModule::PaletteWindowOpen) Menus::Calls().ClosePalette();
        if (MessagesInChannel[GlobalModule::Channel] >= GlobalModule::MaxRecording) {
            playSound("Low");
            return;
        }
        startRecording();
    } catch (const platform::RuntimeException& e) {
        if (q) q->Stop();
        recorder().IdleTimer.SetMode(platform::Timer::ModeOff);
        RecordingNow = false;
        PausedNow = false;
        RecordingBy = RecordingOwner::None;
        mPrePausedRecordingTime = 0;
        GlobalModule::ZBMsg(85, e);
        ReLoadRecordings();
    }
}

void PauseRecording()
{
    const QDateTime now = QDateTime::currentDateTime();
    if (!RecordingNow) {
        platform::Sound::Beep();
        return;
    }
    // Already paused: the paused stretch was counted when the pause began.
    if (PausedNow) return;
    if (mUseWaveAudio) {
        GlobalModule::curError = MCIModule::MCI_SendCommand(QStringLiteral("pause voice1"));
    } else {
        if (!q) return;
        q->Pause();
        GlobalModule::curError = q->LastError();
    }
    if (GlobalModule::curError != 0) {
        GlobalModule::ZBMsg(71, QStringLiteral("Error value: ") + code(GlobalModule::curError));
        StopRecording();
        return;
    }
    PausedNow = true;
    mPrePausedRecordingTime += double(qint64(RecordingStartTime.msecsTo(now) / 1000));
}

bool IdleTiming()
{
    // The device ends a timed recording at its position and reports it stopped.
    if (mUseWaveAudio) return !(TimedRecording && MCIModule::MCI_WAV_Mode() == QLatin1String("Stopped"));
    if (!q) return false;
    q->Poll();
    const int err = q->LastError();
    if (err == 0) return true;
    if (err == -9401) return false;
    GlobalModule::ZBMsg(110, QStringLiteral("Error ") + code(err));
    return false;
}

void StopRecording()
{
    // A sticky's recording ends the sticky's way, so that its file never becomes a message.
    if (RecordingBy == RecordingOwner::Sticky && StickyStopRecording) {
        const auto stop = StickyStopRecording;
        stop();
        return;
    }
    ZBWindow& w = recorder();
    try {
        if (mUseWaveAudio) {
            GlobalModule::curError = MCIModule::MCI_StopRecording();
        } else {
            if (!q) throw platform::NilObjectException();
            q->Stop();
            GlobalModule::curError = q->LastError();
        }

        w.Blit(w.IndicatorLight, 7, 1);
        w.Blit(w.RecordButton, 4, w.MouseInRB ? 2 : 1);
        if (za2()) {
            w.IndicatorLight.CachedText.clear();
            w.IndicatorLight.ReDraw();
        }
        w.IdleTimer.SetMode(platform::Timer::ModeOff);
        w.RecordingTimer.SetMode(platform::Timer::ModeOff);
        RecordingNow = false;
        PausedNow = false;
        RecordingBy = RecordingOwner::None;
        mPrePausedRecordingTime = 0;
        w.TimerToggle = 0;
        TimedRecordingDuration = 0;
        TimedRecording = false;
        MacOSModule::InitCocoaMenu();
        Menus::RequestUpdate();

        const int err = GlobalModule::curError;
        const int ch = GlobalModule::Channel;
        if (err == 0 || err == -9401) {
            // Stopped before its first sample: the grabber left no file, and nothing is stored.
            if (RecordingFile.Exists()) {
                storeStopped(ch, RecordingFile.Name());
                playSound("High");
            }
        } else if (err == -50) {
            playSound("Low");
            GlobalModule::ZBMsg(86, QStringLiteral("Error ") + code(err));
        } else {
            playSound("Low");
            GlobalModule::ZBMsg(87, QStringLiteral("Error ") + code(err));
        }
        w.UpdateCounters();
    } catch (const platform::RuntimeException& e) {
        GlobalModule::ZBMsg(QStringLiteral("Error Exception"), QStringLiteral("An error occurred when recording was stopped."),
                            QStringLiteral("Error value: ") + GlobalModule::GetError(e));
        w.UpdateCounters();
    }
}

}  // namespace RecordingModule
