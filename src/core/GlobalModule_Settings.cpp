// Every global setting's default, and the reset keys held at launch.

#include "core/GlobalModule.h"
#include "core/GlobalModule_SettingsSupport.h"

#include "otherplatform/MCIModule.h"
#include "platform/Keyboard.h"
#include "platform/Sound.h"
#include "platform/SpecialFolder.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"

namespace GlobalModule {

namespace {

// Settings of the build.
const QString kProductURL = QStringLiteral("www.zembrolt.example");
const QString kProductContact = QStringLiteral("contact@zembrolt.example");
// Short enough for the About window to show it whole.
const QString kProductSupport = QStringLiteral("https://zembrolt.example/help");
// The download page of a free player for QuickTime movies, named in voice e-mails.
const QString kPlayerURL = QStringLiteral("https://www.videolan.org/vlc/");

// Runs before the other two groups, and group3 later tests the QTPrefsFile that is built here.
// Required throws when there is no Preferences folder, so in that case none of the settings below
// are made and neither group1 nor group3 runs.
void group2()
{
    QTPrefsFile = SettingsSupport::Required(platform::SpecialFolder::Preferences()).Child(QStringLiteral("QTCon1.zbaf"));
    // Only a file that is already there gets its type set; this step creates nothing.
    if (QTPrefsFile.Exists()) QTPrefsFile.SetMacType(QStringLiteral("pref"), QStringLiteral("ZBAF"));
    RecordingModule::mUseQuickTime = true;
    RecordingModule::mUseWaveAudio = false;
    ProductContact = kProductContact;
    ProductSupport = kProductSupport;
    ProductURL = kProductURL;
    PlayerURL = kPlayerURL;
    Channel = 1;
    ChannelNaming = 1;
    ChannelName[11] = QStringLiteral("iP Recordings");
    MessageDateTime = 0;
    POPSMTPServerPort = 25;
    AutoUpdate = false;
}

// Needs a main screen and a Documents folder. A throw at either point leaves the settings above it
// made and those below it untouched, and the reset keys are then not looked at.
void group1()
{
    MaxChannel = 11;
    MaxRecording = 200;

    const QRect screen = platform::Windows::MainScreen();
    if (screen.isEmpty()) throw platform::NilObjectException(QStringLiteral("no main screen"));
    PreferredInterFace = QStringLiteral("ZA2");
    WindowTop = 120;
    // The left edge lies 130 left of the screen's middle: a width of 1440 gives 720 - 130 = 590.
    // The empty-screen check has to come first, as the width means nothing without a screen.
    WindowLeft = screen.width() / 2 - 130;
    WindowPeek = 0;
    WindowPeekStyle = 0;

    ToolTips = 1;
    AllChannelDelete = 0;
    ChannelNumbering = 0;
    VoiceMail = 0;
    RecordingModule::QTCompression = QStringLiteral("ima4");
    AppleMenuBar = -1;
    MessageNumbering = 0;
    ConfirmMessageDeletion = 1;

    BeepVolume = 80;
    // Reads BeepVolume, so it has to follow the assignment above; the three sounds then start at
    // 80.
    for (const char* s : {"Low", "High", "Swish"}) platform::Sound::Project(QString::fromLatin1(s)).SetVolume(BeepVolume);

    RecordingModule::RecordingsFolder = SettingsSupport::DefaultRecordingsFolder();

    DockEQ = 0;
    SendMailUsingServer = 0;
    for (QString* text : {&POPServer, &POPUsername, &POPPassword, &POPEmailAddress, &POPSMTPServer,
                          &POPSMTPServerUsername, &POPSMTPServerPassword})
        text->clear();
    WarnOnBackgroundRecord = 1;
    POPSMTPServerPort = 25;
    ISPName.clear();

    RecordingModule::SampleSize = 16;
    RecordingModule::SoundChannels = 1;
    RecordingModule::SampleRate = 44100.0;
    RecordingModule::SoundPlaythrough = 0;
    RecordingModule::SoundVolume = 0;

    MgrWindowTop = 120;
    MgrWindowLeft = 120;

    MCIModule::mMCI_USR_Channels = 1;
    MCIModule::mMCI_USR_BitsPerSample = 16;
    MCIModule::mMCI_USR_SamplesPerSec = 11025;
    RecordingModule::mRecording_Format = 0;
}

// Ctrl held: a fresh preferences file and no stored passwords; Ctrl+Alt also drops the
// saved sound-input settings. The keys are read once.
void group3()
{
    const Qt::KeyboardModifiers held = platform::Keyboard::HeldModifiers();
    const bool control = held & Qt::ControlModifier;
    const bool option = held & Qt::AltModifier;

    if (control) {
        platform::FolderItem prefs = SettingsSupport::PrefsFile();
        if (prefs.Exists()) {
            // The passwords go only after the file is really deleted. If the deletion fails, both
            // stay and the error text is shown.
            if (prefs.Delete()) {
                SettingsSupport::RemoveStoredPasswords();
                ZBMsg(43);
            } else {
                // Saying it was deleted would be false: name the failure instead.
                ZBMsg(QStringLiteral("Error"), prefs.Name() + QStringLiteral(" could not be deleted."),
                      ErrorCodeText(prefs.LastErrorCode()));
            }
        }
    }
    // Independent of how the deletion above went; it relies on group2 having set QTPrefsFile.
    if (control && option && QTPrefsFile.Exists()) {
        ZBMsg(QStringLiteral("Warning"), QTPrefsFile.Name() + QStringLiteral(" exists - deleting."), QString());
        QTPrefsFile.Delete();
    }
}

}  // namespace

// Runs the groups in the order 2, 1, 3. The handler turns a runtime exception from any of them
// into a message, and the groups after the failing one are skipped.
void InitializeGlobalVariables()
{
    // Captured by reference and moved on just before each call, so the handler sees the group that
    // failed: with no Documents folder, group1 throws and the text ends in "in section 1".
    int section = 2;
    SettingsSupport::Guarded(
        [&] {
            group2();
            section = 1;
            group1();
            section = 3;
            group3();
        },
        [&](const platform::RuntimeException& e) {
            ZBMsg(44, GetError(e) + QStringLiteral(" in section ") + QString::number(section));
        });
}

}  // namespace GlobalModule
