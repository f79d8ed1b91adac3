#include "core/App.h"

#include "core/BackgroundRecordingWarningWindow.h"
#include "core/GlobalModule.h"
#include "import/SyncModule.h"
#include "menus/MacOSModule.h"
#include "otherplatform/AppTrayItem.h"
#include "platform/Sound.h"
#include "platform/Trace.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "recording/RecordingModule.h"
#include "stickies/StickyModule.h"
#include "texts/LocalizationModule.h"

#include <QThread>

#include <cstring>

namespace {
App* gApp = nullptr;

void showRecorder()
{
    ZBWindow& w = platform::Implicit<ZBWindow>();
    platform::Windows::BringToFront(&w);
}
}  // namespace

App::App()
{
    gApp = this;
    SyncModule::RegisterHandOffs();
    FirstRun = DetectFirstRun();

    OpenSteps = {
        {"ZembroltAlreadyRunning", [this] {
             if (ZembroltAlreadyRunning()) {
                 // Another copy runs: it shows its recorder; the alert, and this one ends
                 // without any other step.
                 MacOSModule::TellRunningCopy();
                 platform::Sound::BeepAndWait(1000);
                 if (auto* a = platform::Application::Instance()) a->QuitWithoutClose(0);
                 throw platform::QuitSignal();
             }
             MacOSModule::ListenForAnotherLaunch();
         }},
        {"LoadErrorMessages", [] {
             LocalizationModule::LoadErrorMessages();
             if (platform::Trace::Enabled()) {
                 int filled = 0;
                 for (const QString& e : LocalizationModule::mZB_ERROR) filled += e.isEmpty() ? 0 : 1;
                 platform::Trace::Write(QStringLiteral("language"),
                                        {LocalizationModule::ksLanguage(), QString::number(filled)});
             }
         }},
        {"InstallRAZer", [this] { if (FirstRun) InstallRAZer(); }},
        {"InitializeGlobalVariables", [] { GlobalModule::InitializeGlobalVariables(); }},
        {"InitStickyGlobals", [] { StickyModule::InitStickyGlobals(); }},
        {"GetPrefs", [this] {
             GlobalModule::GetPrefs();
             mPrefsRead = true;
         }},
        {"CheckFiles", [] { GlobalModule::CheckFiles(); }},
        {"ShowRecorder", [] {
             // On screen before the store is loaded and the sound input opened.
             platform::Windows::ShowAndWaitExposed(&platform::Implicit<ZBWindow>(), 200);
             // Answered in the background while the rest starts, so the first send-to menu
             // knows whether to offer the editor.
             RecordingModule::LookForRecordingEditor();
         }},
        {"RecoverInterruptedRecordings", [] { RecordingModule::RecoverInterruptedRecordings(); }},
        {"LoadRecordings", [] { RecordingModule::LoadRecordings(); }},
        {"InitializeMenus", [] { GlobalModule::InitializeMenus(); }},
        {"InitializeStickyMenus", [] { StickyModule::InitializeStickyMenus(); }},
        {"InitializeSoundChannels", [] { RecordingModule::InitializeSoundChannels(); }},
        {"GetSoundPreferences", [] { RecordingModule::GetSoundPreferences(false); }},
        {"UpdateCheck", [] {
             // No update check at start-up: AutoUpdate is never true.
         }},
        {"AddTrayItem", [this] {
             if (mAppTrayItem) platform::TrayItem::RemoveTrayItem(mAppTrayItem.get());
             mAppTrayItem = std::make_unique<AppTrayItem>();
             platform::TrayItem::AddTrayItem(mAppTrayItem.get());
         }},
        {"LaunchRecord", [this] {
             auto* a = platform::Application::Instance();
             if (a && WantsLaunchRecording(a->CommandLine())) LaunchRecord();
         }},
    };

    CloseSteps = {
        {"StopRecording", [] { if (RecordingModule::RecordingNow) RecordingModule::StopRecording(); }},
        // Every sticky, hidden ones too, stores its note with its recording.
        {"CloseStickies", [] { StickyModule::CloseAllStickies(); }},
        {"RemoveTrayItem", [this] { if (mAppTrayItem) platform::TrayItem::RemoveTrayItem(mAppTrayItem.get()); }},
        {"CloseStatusItem", [] { if (MacOSModule::s) MacOSModule::CloseStatusItem(); }},
        {"CloseSoundChannel", [] { RecordingModule::CloseSoundChannel(); }},
        // A run that quits before it has read the file must not overwrite it with defaults.
        {"PutPrefs", [this] { if (mPrefsRead) GlobalModule::PutPrefs(); }},
    };
}

App::~App()
{
    if (gApp == this) gApp = nullptr;
}

App* App::Instance() { return gApp; }

QString App::ShortVersion() { return QStringLiteral(ZB_SHORT_VERSION); }
// Each field arrives with a 0 appended (an empty one is then 0): divided back out.
int App::MajorVersion() { return ZB_VERSION_MAJOR / 10; }
int App::MinorVersion() { return ZB_VERSION_MINOR / 10; }
int App::BugVersion() { return ZB_VERSION_BUG / 10; }
int App::NonReleaseVersion() { return ZB_VERSION_NONRELEASE / 10; }
QString App::LongVersion()
{
    return ShortVersion() + QStringLiteral(" Copyright \u00A9 2024 Velmor Sound Works");
}

App::Step* App::FindStep(const char* name)
{
    for (auto* list : {&OpenSteps, &CloseSteps})
        for (Step& s : *list)
            if (std::strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

void App::Event_Open()
{
    // A failed step, standard exceptions included, skips the rest but never ends the program.
    platform::Guarded(
        [this] {
            GlobalModule::RepairInstalledFont();
            auto* a = platform::Application::Instance();
            for (const Step& s : OpenSteps) {
                // A quit asked for during a step takes effect once that step has returned.
                if (a && a->QuitRequested()) return;
                platform::Trace::Write(QStringLiteral("startup"), {QString::fromLatin1(s.name)});
                s.run();
            }
        },
        [](const platform::RuntimeException& e) { GlobalModule::ZBMsg(30, e); });
}

void App::Event_Close()
{
    // No handler of its own: a failure here ends the program (the framework's course).
    for (const Step& s : CloseSteps) {
        platform::Trace::Write(QStringLiteral("quit"), {QString::fromLatin1(s.name)});
        s.run();
    }
}

bool App::ZembroltAlreadyRunning()
{
    mMutex = std::make_unique<platform::NamedMutex>(QStringLiteral("Zembrolt"));
    return !mMutex->TryEnter();
}

bool App::WantsLaunchRecording(const QStringList& commandLine)
{
    for (int i = 1; i < commandLine.size(); ++i)
        if (commandLine[i].compare(QLatin1String("-R"), Qt::CaseInsensitive) == 0) return true;
    return false;
}

void App::LaunchRecord()
{
    showRecorder();
    // The beeps say that the recording runs: the input hears before they sound, however long
    // it took to start (a device waking, a busy first run).
    RecordingModule::WaitForSoundInput(kLaunchInputWaitMs);
    platform::Sound& high = platform::Sound::Project(QStringLiteral("High"));
    high.SetVolume(100);
    high.Play();
    QThread::msleep(150);
    high.Play();
    QThread::msleep(150);
    high.Play();
    high.SetVolume(GlobalModule::BeepVolume);
    showRecorder();
    RecordingModule::RecordMessage();
}

void App::Event_Deactivate()
{
    if (RecordingModule::RecordingNow) {
        if (GlobalModule::WarnOnBackgroundRecord == 1) {
            platform::Windows::ShowInFront(&platform::Implicit<BackgroundRecordingWarningWindow>());
        }
        return;
    }
    if (GlobalModule::ZBWindowOpen && platform::Implicit<ZBWindow>().isVisible() && !RecordingModule::PlayingNow &&
        !sysTrayClicked) {
        platform::Implicit<ZBWindow>().ToggleControls(QStringLiteral("Off"));
        GlobalModule::Deactivated = true;
    }
}

void App::Event_Activate()
{
    if (!GlobalModule::Deactivated) return;
    GlobalModule::Deactivated = false;
    if (GlobalModule::ZBWindowOpen && platform::Implicit<ZBWindow>().isVisible()) {
        platform::Implicit<ZBWindow>().ToggleControls(QStringLiteral("On"));
        showRecorder();
    }
}

bool App::Event_UnhandledException(const platform::RuntimeException& error)
{
    GlobalModule::ZBMsg(29, error.Message() + QLatin1Char(' ') + GlobalModule::GetError(error));
    return false;
}

bool App::Event_HandleAppleEvent(const QString&, const QString&) { return false; }
