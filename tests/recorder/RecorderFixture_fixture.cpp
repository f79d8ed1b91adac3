#include "RecorderFixture.h"

#include "menus/Menu.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"
#include "texts/LocalizationModule.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPointer>
#include <QTest>

namespace recorderfix {

namespace {

// The recorder's and the store's globals: each case starts with the values the process
// started with, whatever an earlier case opened, played or recorded.
#define ZB_MODULE_STATE(X) \
    X(GlobalModule, PreferredInterFace) X(GlobalModule, WindowTop) X(GlobalModule, WindowLeft) X(GlobalModule, WindowPeek) \
    X(GlobalModule, WindowPeekStyle) X(GlobalModule, ToolTips) X(GlobalModule, AllChannelDelete) X(GlobalModule, ChannelNumbering) \
    X(GlobalModule, VoiceMail) X(GlobalModule, ChannelName) X(GlobalModule, AppleMenuBar) X(GlobalModule, MessageNumbering) \
    X(GlobalModule, ConfirmMessageDeletion) X(GlobalModule, BeepVolume) X(GlobalModule, BassValue) X(GlobalModule, TrebleValue) \
    X(GlobalModule, DockEQ) X(GlobalModule, SendMailUsingServer) X(GlobalModule, POPServer) X(GlobalModule, POPUsername) \
    X(GlobalModule, POPPassword) X(GlobalModule, POPEmailAddress) X(GlobalModule, POPSMTPServer) X(GlobalModule, POPSMTPServerUsername) \
    X(GlobalModule, POPSMTPServerPassword) X(GlobalModule, WarnOnBackgroundRecord) X(GlobalModule, POPSMTPServerPort) X(GlobalModule, ISPName) \
    X(GlobalModule, MgrWindowTop) X(GlobalModule, MgrWindowLeft) X(GlobalModule, Channel) X(GlobalModule, ChannelNaming) \
    X(GlobalModule, MessageDateTime) X(GlobalModule, MaxChannel) X(GlobalModule, MaxRecording) X(GlobalModule, QTPrefsFile) \
    X(GlobalModule, AutoUpdate) X(GlobalModule, ProductURL) X(GlobalModule, PlayerURL) X(GlobalModule, ProductContact) \
    X(GlobalModule, URL_to_Use) X(GlobalModule, ProductSupport) X(GlobalModule, ZBWindowOpen) X(GlobalModule, ZBMgrWindowOpen) \
    X(GlobalModule, PaletteWindowOpen) X(GlobalModule, QuickStartOpen) X(GlobalModule, MoreHelpOpen) X(GlobalModule, Deactivated) \
    X(GlobalModule, KeepPlaying) X(GlobalModule, MouseEnter) X(GlobalModule, theCanvas) X(GlobalModule, component) \
    X(GlobalModule, DownArrow) X(GlobalModule, VolumeChanged) X(GlobalModule, UseBuiltinInterface) X(GlobalModule, TextDrop) \
    X(GlobalModule, FontName) X(GlobalModule, FontSize) X(GlobalModule, FontColor) X(GlobalModule, FontBold) \
    X(GlobalModule, InX) X(GlobalModule, InY) X(GlobalModule, curError) X(GlobalModule, EQPict) \
    X(GlobalModule, EQPictMask) X(GlobalModule, EQVolumePict) X(GlobalModule, EQmeterCount) X(GlobalModule, EQMeterLeft) \
    X(GlobalModule, EQmeterRight) \
    X(RecordingModule, RecordingsArray) X(RecordingModule, MessagesInChannel) X(RecordingModule, RemindersArray) X(RecordingModule, RecordingsFolder) \
    X(RecordingModule, RecordingNumber) X(RecordingModule, ActiveRecordingFile) X(RecordingModule, ActiveRecording) X(RecordingModule, AtEnd) \
    X(RecordingModule, LoadingNow) X(RecordingModule, q) X(RecordingModule, RecordingNow) X(RecordingModule, PausedNow) \
    X(RecordingModule, RecordingFile) X(RecordingModule, RecordingStartTime) X(RecordingModule, mPrePausedRecordingTime) X(RecordingModule, TimedRecording) \
    X(RecordingModule, TimedRecordingStartTime) X(RecordingModule, TimedRecordingDuration) X(RecordingModule, QTCompression) X(RecordingModule, SampleSize) \
    X(RecordingModule, SoundChannels) X(RecordingModule, SampleRate) X(RecordingModule, SoundPlaythrough) X(RecordingModule, SoundVolume) \
    X(RecordingModule, mRecording_Format) X(RecordingModule, mUseQuickTime) X(RecordingModule, mUseWaveAudio) X(RecordingModule, RecordingBy) \
    X(RecordingModule, StickyStopRecording) X(RecordingModule, PlayingNow) X(RecordingModule, ToolsPlayFast) X(RecordingModule, ToolsPlaySlow) \
    X(RecordingModule, ToolsPlayReverse) X(RecordingModule, ToolsLoop) X(RecordingModule, ControlsContinuousPlay) X(RecordingModule, MessagesDisplayInputVolume) \
    X(RecordingModule, iTunes)

struct ModuleState {
#define ZB_KEEP(ns, name) std::decay_t<decltype(ns::name)> ns##_##name = ns::name;
    ZB_MODULE_STATE(ZB_KEEP)
#undef ZB_KEEP
    RecordingModule::StoreCalls calls = RecordingModule::Calls();
    void restore() const
    {
#define ZB_BACK(ns, name) ns::name = ns##_##name;
        ZB_MODULE_STATE(ZB_BACK)
#undef ZB_BACK
        RecordingModule::Calls() = calls;
    }
};
// Taken at start-up, before any case ran.
const ModuleState startState;
// Each case also starts with the environment the program started with and an emptied home.
const bool cleanStart = zbtest::startEachCaseClean();

// Every window an earlier case left (the recorder, the palette, stickies, dialogs) goes,
// so that the next use makes a new one as a fresh process would.
void closeAllWindows()
{
    for (const QPointer<QWidget>& w : platform::Windows::ImplicitWindows()) delete w.data();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) top->close();   // an open pop-up menu would take the next case's keys
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

void resetWorld()
{
    closeAllWindows();
    // The menu bar an earlier case built (a contextual click pops its menus up, a recording
    // asks for its update pass) would otherwise stay: its shortcuts go into every window
    // activated later, and its Quit item takes a Ctrl+Q meant for the recorder's own keys
    // and quits this process.
    Menu::Discard();
    zbtest::releasePointer();
    startState.restore();
    (void)cleanStart;
}

const char* const kInterfaces[4] = {"Rodaz", "ZA2", "Plix", "R Avazevazo"};

void Recorder::SetUp()
{
    resetWorld();
    LocalizationModule::LoadErrorMessages();
    platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) { boxes << s.message + "|" + s.explanation; });
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    GlobalModule::InitializeGlobalVariables();
    static const bool font = QFontDatabase::addApplicationFont(QStringLiteral(ZB_SHARE_DIR "/fonts/04b-08.ttf")) >= 0;
    ASSERT_TRUE(font);
}

void Recorder::TearDown()
{
    platform::MessageDialog::SetPresenter({});
    resetWorld();
}

void Recorder::open(const QString& name)
{
    GlobalModule::PreferredInterFace = name;
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    // The window's recording poll runs from its making until a tick finds nothing recording.
    // Until then a case that sets RecordingNow would have its pretended recording stopped
    // (an error box) at whatever moment that tick comes: the poll ends first, as it does in
    // a started program.
    ASSERT_TRUE(QTest::qWaitFor([this] { return w().IdleTimer.Mode() == platform::Timer::ModeOff; }))
        << "the recording poll went on with nothing recording";
}

QRect RectOf(const QString& coor)
{
    const QStringList f = coor.split(QLatin1Char(','));
    return QRect(f.value(0).toInt(), f.value(1).toInt(), f.value(2).toInt(), f.value(3).toInt());
}

const InterfaceTables::BuiltIn& Recorder::builtIn(const QString& name)
{
    for (const auto& b : InterfaceTables::kBuiltIns)
        if (name == QLatin1String(b.name)) return b;
    throw std::runtime_error("no such interface");
}

}  // namespace recorderfix
