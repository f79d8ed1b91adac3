// Every global setting's default, and the reset keys held at launch.

#include "core/GlobalModule.h"

#include "otherplatform/MCIModule.h"
#include "platform/Sound.h"
#include "platform/SpecialFolder.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"

namespace GlobalModule {

void InitializeGlobalVariables()
{
    QTPrefsFile = platform::SpecialFolder::Preferences().Child(QStringLiteral("QTCon1.zbaf"));
    RecordingModule::mUseQuickTime = true;
    RecordingModule::mUseWaveAudio = false;
    Channel = 1;
    ChannelNaming = 1;
    ChannelName[11] = QStringLiteral("iP Recordings");
    MessageDateTime = 0;
    POPSMTPServerPort = 25;
    AutoUpdate = false;

    MaxChannel = 11;
    MaxRecording = 200;
    PreferredInterFace = QStringLiteral("ZA2");
    WindowTop = 120;
    WindowLeft = platform::Windows::MainScreen().width() / 2 - 130;
    ToolTips = 1;
    RecordingModule::QTCompression = QStringLiteral("ima4");
    AppleMenuBar = -1;
    ConfirmMessageDeletion = 1;
    BeepVolume = 80;
    for (const char* s : {"Low", "High", "Swish"}) platform::Sound::Project(QString::fromLatin1(s)).SetVolume(BeepVolume);
    RecordingModule::RecordingsFolder = platform::SpecialFolder::Documents()
                                            .Child(QStringLiteral("Zembrolt"))
                                            .Child(QStringLiteral("Zembrolt Recordings"));
    WarnOnBackgroundRecord = 1;
    RecordingModule::SampleSize = 16;
    RecordingModule::SoundChannels = 1;
    RecordingModule::SampleRate = 44100.0;
    MgrWindowTop = 120;
    MgrWindowLeft = 120;
    MCIModule::mMCI_USR_Channels = 1;
    MCIModule::mMCI_USR_BitsPerSample = 16;
    MCIModule::mMCI_USR_SamplesPerSec = 11025;
}

}  // namespace GlobalModule
