// Every setting's default, the reset keys held at launch and the failure report.

#include "SettingsFixture.h"
#include "SettingsKeyring.h"

#include "help/AboutWindow.h"
#include "otherplatform/MCIModule.h"
#include "platform/Fonts.h"
#include "platform/Sound.h"
#include "recording/RecordingModule.h"
#include "support/XDisplay.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <functional>
#include <memory>

namespace {

using zbtest::SettingsTest;

// actual is a function, called only when its row is compared, while expected is computed as the
// table is built.
struct Default {
    const char* name;
    std::function<QString()> actual;
    QString expected;
};

QString n(int v) { return QString::number(v); }

// GetPrefs is left out on purpose of the sequence, so the values are those of the two initialisers
// alone, with no preferences file read.
TEST_F(SettingsTest, EverySettingStartsAtItsDefault)
{
    zbtest::noSecretStore();
    GlobalModule::InitializeGlobalVariables();
    StickyModule::InitStickyGlobals();
    using namespace GlobalModule;
    namespace R = RecordingModule;
    // Built after both initialisers, since the sticky colour row takes its expected value from
    // StickyColors[0]. Rows that join several values fail if one of them differs: the ten channel
    // names and the mail texts must each be empty for the joined text to be empty.
    const Default table[] = {
        {"PreferredInterFace", [] { return PreferredInterFace; }, "ZA2"},
        {"WindowTop", [] { return n(WindowTop); }, "120"},
        {"WindowLeft", [] { return n(WindowLeft); }, "382"},
        {"WindowPeek", [] { return n(WindowPeek); }, "0"},
        {"ToolTips", [] { return n(ToolTips); }, "1"},
        {"ChannelNumbering", [] { return n(ChannelNumbering); }, "0"},
        {"VoiceMail", [] { return n(VoiceMail); }, "0"},
        {"ChannelName 1..10", [] { QString s; for (int i = 1; i <= 10; ++i) s += ChannelName[i]; return s; }, ""},
        {"ChannelName 11", [] { return ChannelName[11]; }, "iP Recordings"},
        {"QTCompression", [] { return R::QTCompression; }, "ima4"},
        {"AppleMenuBar", [] { return n(AppleMenuBar); }, "-1"},
        {"MessageNumbering", [] { return n(MessageNumbering); }, "0"},
        {"ConfirmMessageDeletion", [] { return n(ConfirmMessageDeletion); }, "1"},
        {"BeepVolume", [] { return n(BeepVolume); }, "80"},
        {"sound volumes", [] {
             QStringList v;
             for (const char* s : {"Low", "High", "Swish"}) v << n(platform::Sound::Project(QString::fromLatin1(s)).Volume());
             return v.join(' ');
         }, "80 80 80"},
        {"RecordingsFolder", [] { return R::RecordingsFolder.NativePath(); }, zbtest::recordingsPath()},
        {"QTPrefsFile", [] { return QTPrefsFile.NativePath(); }, zbtest::qtConPath()},
        {"sticky font", [] { return StickyModule::StickyDefaultFont + ' ' + n(StickyModule::StickyDefaultFontSize); }, "Arial 12"},
        {"sticky colour", [] { return n(StickyModule::StickyDefaultColorNumber) + ' ' + StickyModule::StickyDefaultColor.name(); },
         "0 " + StickyModule::StickyColors[0].name()},
        {"mail texts", [] {
             return POPServer + POPUsername + POPPassword + POPEmailAddress + POPSMTPServer + POPSMTPServerUsername +
                    POPSMTPServerPassword + ISPName;
         }, ""},
        {"WarnOnBackgroundRecord", [] { return n(WarnOnBackgroundRecord); }, "1"},
        {"POPSMTPServerPort", [] { return n(POPSMTPServerPort); }, "25"},
        {"sound input", [] {
             return QStringList{n(R::SampleSize), n(R::SoundChannels), QString::number(R::SampleRate), n(R::SoundPlaythrough),
                                n(R::SoundVolume)}.join(' ');
         }, "16 1 44100 0 0"},
        {"manager", [] { return n(MgrWindowTop) + ' ' + n(MgrWindowLeft); }, "120 120"},
        {"wave audio", [] {
             return QStringList{n(MCIModule::mMCI_USR_Channels), n(MCIModule::mMCI_USR_BitsPerSample),
                                n(MCIModule::mMCI_USR_SamplesPerSec), n(R::mRecording_Format)}.join(' ');
         }, "1 16 11025 0"},
        {"start-up values", [] {
             return QStringList{n(Channel), n(ChannelNaming), n(MessageDateTime), n(MaxChannel), n(MaxRecording),
                                n(AutoUpdate), n(R::mUseQuickTime), n(R::mUseWaveAudio)}.join(' ');
         }, "1 1 0 11 200 0 1 0"},
    };
    // EXPECT rather than ASSERT, so one run names every wrong row.
    for (const Default& d : table) EXPECT_EQ(d.actual(), d.expected) << d.name;
    // The web address is kept without a scheme, while the support link carries its https prefix.
    EXPECT_FALSE(ProductURL.isEmpty() || ProductURL.contains("://"));
    EXPECT_TRUE(ProductSupport.startsWith("https://"));
    EXPECT_TRUE(ProductContact.contains('@'));
    // A failed section of the initialisation is reported in a box, so an empty list shows that it
    // ran through.
    EXPECT_TRUE(alerts.empty());
}

// The About window shows the build's three product links whole in their places: none is cut
// short with an ellipsis.
TEST_F(SettingsTest, TheProductLinksFitTheAboutWindow)
{
    zbtest::noSecretStore();
    GlobalModule::InitializeGlobalVariables();
    QPointer<AboutWindow> about = &AboutWindow::Instance();
    const QFontMetrics arial(platform::Fonts::Make(QStringLiteral("Arial"), 12));
    // The support link is drawn from x 2 to the canvas's right edge.
    EXPECT_LE(arial.horizontalAdvance(GlobalModule::ProductSupport), about->ZBSupportCanvas.width() - 2)
        << GlobalModule::ProductSupport.toStdString();
    // Each link is measured in its own font, as the two labels need not share one.
    for (platform::StaticText* link : {&about->ZBWeb, &about->ZBeMail})
        EXPECT_LE(QFontMetrics(link->font()).horizontalAdvance(link->Text()), link->width()) << link->Text().toStdString();
    // The width check alone would pass for a text already shortened; comparing with the full
    // strings rules that out.
    EXPECT_EQ(about->ZBWeb.Text(), GlobalModule::ProductURL);
    EXPECT_EQ(about->ZBeMail.Text(), GlobalModule::ProductContact);
    about->close();
    // Deferred deletions normally wait for an event loop, and none runs here, so pending ones are
    // carried out by hand before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SettingsTest, TheRecorderStartsLeftOfTheScreensMiddle)
{
    // The left edge is half the width, rounded down, less 130: 1280 gives 640 - 130 = 510, and the
    // odd width 1023 gives 511 - 130 = 381.
    const std::pair<int, int> cases[] = {{1280, 510}, {1024, 382}, {1023, 381}, {800, 270}};
    for (const auto& [width, left] : cases) {
        // The screen must be replaced before the initialisation, which derives WindowLeft from it.
        // Only the width varies.
        platform::Windows::OverrideScreen(QRect(0, 0, width, 600), QRect(0, 22, width, 578));
        GlobalModule::InitializeGlobalVariables();
        EXPECT_EQ(GlobalModule::WindowLeft, left) << width;
    }
}

// The two Deleted flags mean that a file was there and was removed, so they stay false where there
// was none. boxes is compared as a list, so the order of the messages counts. PrintTo makes gtest
// show the case's name instead of raw bytes.
struct ResetCase {
    const char* name;
    Qt::KeyboardModifiers held;
    bool prefsBefore, qtConBefore;
    bool prefsDeleted, qtConDeleted;
    QStringList boxes;
    friend void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }
};

// SettingsTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ResetKeys : public SettingsTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetKeys, DeleteWhatTheKeysSayAndNothingElse)
{
    zbtest::noSecretStore();
    const ResetCase& c = GetParam();
    // Field 1 is the interface name and field 24 the beep volume, 80 by default, so this line
    // can't be mistaken for a freshly written one.
    const QByteArray userPrefs = zbtest::lineWith({{1, "Plix"}, {24, "33"}});
    if (c.prefsBefore) zbtest::writeFile(zbtest::prefsPath(), userPrefs);
    // The length is given because the text holds a zero byte, where a plain C string would end: 20
    // characters and two bytes make 22.
    if (c.qtConBefore) zbtest::writeFile(zbtest::qtConPath(), QByteArray("saved sound settings\0\1", 22));
    // The fixture's override reads this member when the keys are asked for, so it must be set
    // before startUp().
    held = c.held;

    startUp();

    EXPECT_EQ(shown(), c.boxes);
    if (c.boxes.contains("Warning")) {
        for (const auto& a : alerts)
            if (a.message == "Warning") {
                EXPECT_EQ(a.explanation, QStringLiteral("QTCon1.zbaf exists - deleting.\r\r"));
            }
    }
    // This also checks that a start doesn't create the sound settings file where there was none.
    EXPECT_EQ(QFile::exists(zbtest::qtConPath()), c.qtConBefore && !c.qtConDeleted);
    // The same start writes a new file from the defaults; a kept file is left alone.
    if (c.prefsBefore && !c.prefsDeleted) {
        EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), userPrefs);
        EXPECT_EQ(GlobalModule::PreferredInterFace, "Plix");
    } else {
        EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::defaultLine());
        EXPECT_EQ(GlobalModule::PreferredInterFace, "ZA2");
    }
}

const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier, kAlt = Qt::AltModifier;

// Ctrl removes the preferences, Ctrl with Alt both files, and Alt or Shift alone nothing; Shift
// beside Ctrl changes nothing. A box appears only for a file that existed, so CtrlAltNoFiles
// expects none.
INSTANTIATE_TEST_SUITE_P(
    Settings, ResetKeys,
    ::testing::Values(ResetCase{"NoKeys", Qt::NoModifier, true, true, false, false, {}},
                      ResetCase{"Ctrl", kCtrl, true, true, true, false, {"M43"}},
                      ResetCase{"CtrlWithoutFile", kCtrl, false, true, false, false, {}},
                      ResetCase{"CtrlAlt", kCtrl | kAlt, true, true, true, true, {"M43", "Warning"}},
                      ResetCase{"CtrlAltOnlySoundSettings", kCtrl | kAlt, false, true, false, true, {"Warning"}},
                      ResetCase{"CtrlAltNoFiles", kCtrl | kAlt, false, false, false, false, {}},
                      ResetCase{"AltAlone", kAlt, true, true, false, false, {}},
                      ResetCase{"ShiftAlone", Qt::ShiftModifier, true, true, false, false, {}},
                      ResetCase{"ShiftCtrl", Qt::ShiftModifier | kCtrl, true, false, true, false, {"M43"}}),
    [](const auto& info) { return std::string(info.param.name); });

// extra is the text expected after the numbered message, and check looks at which settings were
// reached before the failure and which were not.
struct FailureCase {
    const char* name;
    const char* variable;   // made unusable; nullptr: the held keys fail
    QString extra;
    std::function<void()> check;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class InitializationFailure : public SettingsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(InitializationFailure, ReportsMessage44WithTheSectionAndGoesOn)
{
    // In a process of its own: the settings a failed section never reached keep the values of a first run.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    zbtest::noSecretStore();
    const FailureCase& c = GetParam();
    // /dev/null is a device, not a folder, so no directory can be made below it, whatever the
    // user's rights. Both ways of failing must be in place before the initialisation runs.
    if (c.variable) qputenv(c.variable, "/dev/null/unusable");
    else platform::Keyboard::OverrideHeldModifiers([]() -> Qt::KeyboardModifiers { throw platform::TypeMismatchException(); });

    GlobalModule::InitializeGlobalVariables();

    // ASSERT, because the next line indexes the first alert. Exactly one box is expected.
    ASSERT_EQ(shown(), QStringList{"M44"});
    // The fixture's text for number 44 is "M44_message 44": the part before the underscore arrives
    // as the message, the rest opens the explanation.
    EXPECT_EQ(alerts[0].explanation, "message 44\r\r\r" + c.extra);
    c.check();
}

// The section numbers don't give the order of running: a failure in section 2 leaves Channel at 0,
// while one in section 1 comes after Channel became 1. WarnOnBackgroundRecord at 0 instead of its
// default 1 shows that the rest of the failed section was skipped.
INSTANTIATE_TEST_SUITE_P(
    Settings, InitializationFailure,
    ::testing::Values(
        FailureCase{"NoPreferencesFolder", "XDG_CONFIG_HOME", "Non-existent Object error in section 2",
                    [] { EXPECT_EQ(GlobalModule::MaxChannel, 0); EXPECT_EQ(GlobalModule::Channel, 0); }},
        // The recordings folder comes after the sounds and before the mail settings.
        FailureCase{"NoDocumentsFolder", "XDG_DOCUMENTS_DIR", "Non-existent Object error in section 1",
                    [] {
                        EXPECT_EQ(GlobalModule::Channel, 1);
                        EXPECT_EQ(GlobalModule::BeepVolume, 80);
                        EXPECT_EQ(GlobalModule::WarnOnBackgroundRecord, 0);
                    }},
        FailureCase{"HeldKeysUnreadable", nullptr, "Type Doesn't Match in section 3",
                    [] { EXPECT_EQ(GlobalModule::MgrWindowLeft, 120); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Real keys, held on an X server of this test's own.

class XServer {
public:
    // Members are destroyed in reverse order, the server before the holder, so the keys are let go
    // here while the server still runs.
    ~XServer() { release(); }
    // Empty on success, else the reason. It must come before hold(), which needs the display name.
    QString start()
    {
        mServer = std::make_unique<xdisplay::PrivateDisplay>();
        if (!mServer->ok()) return "Xvfb did not start";
        display = mServer->name();
        return {};
    }
    // Holds the keys down until release(). The server lets go of them when xdotool leaves,
    // so xdotool waits on a cat of ours; cat's echo tells that the keys are down.
    bool hold(const QStringList& keys)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        mHolder.setProcessEnvironment(env);
        QStringList args;
        // For ctrl and alt the command becomes: keydown ctrl keydown alt exec --sync cat. xdotool
        // works through it in order, so cat starts only after the last key is down.
        for (const QString& k : keys) args << "keydown" << k;
        mHolder.start("xdotool", args << "exec" << "--sync" << "cat");
        if (!mHolder.waitForStarted(5000)) return false;
        mHolder.write("ready\n");
        // Waits at most 50 times 100 ms, about 5 s, for the echo; without it the empty line read
        // below makes hold() return false.
        for (int i = 0; i < 50 && !mHolder.canReadLine(); ++i) mHolder.waitForReadyRead(100);
        return mHolder.readLine().trimmed() == "ready";
    }
    // Closing the input ends cat, which ends xdotool, and with it the hold on the keys. Calling it
    // again, or with nothing held, does nothing.
    void release()
    {
        if (mHolder.state() == QProcess::NotRunning) return;
        mHolder.closeWriteChannel();
        mHolder.waitForFinished(5000);
    }
    QString display;

private:
    QProcess mHolder;
    std::unique_ptr<xdisplay::PrivateDisplay> mServer;
};

struct HeldKeysCase {
    const char* name;
    QStringList keys;
    bool prefsReset, qtConReset;
    friend void PrintTo(const HeldKeysCase& c, std::ostream* os) { *os << c.name; }
};

// Without the SettingsTest fixture, whose overrides act only inside this process; here the real
// program runs as a child and its boxes are counted from its trace.
class RealResetKeys : public ::testing::TestWithParam<HeldKeysCase> {};

TEST_P(RealResetKeys, AreReadFromTheXServerAtLaunch)
{
    ZB_REQUIRE(zbtest::needXvfb());
    const HeldKeysCase& c = GetParam();
    XServer x;
    ZB_REQUIRE(x.start());
    // Field 3 is the window's left edge, 382 by default, so 17 marks the line as the user's.
    const QByteArray userPrefs = zbtest::lineWith({{1, "Plix"}, {3, "17"}});
    zbtest::writeFile(zbtest::prefsPath(), userPrefs);
    zbtest::writeFile(zbtest::qtConPath(), "saved");
    if (!c.keys.isEmpty()) {
        ASSERT_TRUE(x.hold(c.keys));
    }

    zbtest::Program p;
    // These settings go to the child alone. The xcb platform makes it a client of the private
    // server, where the keys are held.
    p.env().insert("DISPLAY", x.display);
    p.env().insert("QT_QPA_PLATFORM", "xcb");
    p.env().insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zembrolt-test-bus");
    ASSERT_TRUE(p.start());
    const bool started = p.waitFor("startup", "LaunchRecord", 20000);
    // The keys must stay down until the start-up has been traced, and are released before the
    // assertion so that a failed start doesn't skip this step.
    x.release();
    ASSERT_TRUE(started) << p.output().toStdString();

    // Two comparisons, so that a file neither kept byte for byte nor rewritten with the defaults
    // fails in each case.
    EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()) == zbtest::defaultLine(), c.prefsReset);
    EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()) == userPrefs, !c.prefsReset);
    EXPECT_EQ(QFile::exists(zbtest::qtConPath()), !c.qtConReset);
    int boxes = 0;
    for (const auto& l : p.trace()) boxes += l.kind == "msgbox";
    // One box for each file removed: CtrlAlt expects two, Ctrl one, the others none.
    EXPECT_EQ(boxes, int(c.prefsReset) + int(c.qtConReset));
    p.signal(SIGTERM);
    // Exit code 0 after SIGTERM asks for an orderly end, not a death by the signal.
    EXPECT_EQ(p.wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, RealResetKeys,
                         ::testing::Values(HeldKeysCase{"None", {}, false, false},
                                           HeldKeysCase{"Ctrl", {"ctrl"}, true, false},
                                           HeldKeysCase{"CtrlAlt", {"ctrl", "alt"}, true, true},
                                           HeldKeysCase{"Alt", {"alt"}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
