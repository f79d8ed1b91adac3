/*
 * Works the preferences window as a user would and compares what a control shows, the module
 * setting behind it and the numbered field in the tab-separated prefs file. Settings made before
 * open() are what the window displays, and SaveButton carries the controls back into settings and
 * file. CancelButton drops them, except for an interface, which is applied as soon as it is
 * chosen. Requests to the recorder, manager and status item are counted by name in calls, so a
 * test can also show that nothing was requested. startUp() reads the file again, which is how the
 * tests tell lasting values from those of one run.
 */
#include "PreferencesFixture.h"

#include "platform/Sound.h"
#include "platform/SpecialFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QTest>

namespace {

using zbtest::PreferencesTest;
using namespace GlobalModule;

// The cast is unchecked, so pass only fields whose editor is a QLineEdit. Tests go through the
// editor when they need key, paste or input-method handling, which a plain SetText does not
// exercise.
QLineEdit* editor(platform::EditField& f) { return static_cast<QLineEdit*>(f.Editor()); }

// Sends key events instead of calling SetText, so the limits a field puts on typing apply.
void typeInto(platform::EditField& f, const QString& text)
{
    // Puts the cursor at the end with nothing selected, so the keys add to the text there: "x"
    // typed into "iP Recordings" gives "iP Recordingsx".
    editor(f)->end(false);
    QTest::keyClicks(editor(f), text);
}

TEST_F(PreferencesTest, DefaultsOpenOnTheInterfacePageWithNothingApplied)
{
    auto& w = open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.PrefsPanel.Value(), 0);
    EXPECT_EQ(w.pos(), QPoint(304, 164));
    EXPECT_EQ(w.size(), QSize(416, 439));
    EXPECT_TRUE(w.ConfirmDeletionOn.Value());
    EXPECT_TRUE(w.WarnOnRecord.Value());
    for (auto* box : {&w.WindowPeekOn, &w.ChannelNumberingOn, &w.MessageNumberingOn, &w.ToolTipsOff, &w.DockEQOn})
        EXPECT_FALSE(box->Value()) << box->Caption().toStdString();
    // The two boxes differ in visibility here; StatusItemBox below covers the stored values that
    // bring AppleMenubarItemOff into view.
    EXPECT_TRUE(w.DockEQOn.Visible());
    EXPECT_FALSE(w.AppleMenubarItemOff.Visible());
    EXPECT_EQ(w.BeepVolumeSlider.Value(), 80);
    EXPECT_EQ(w.InterfaceMenu.Text(), "ZA2");
    EXPECT_EQ(w.ChannelField(11).Text(), "iP Recordings");
    EXPECT_EQ(w.eMailClientPopUp.Text(), "None");
    EXPECT_FALSE(w.eMailGroupBox.Visible());
    EXPECT_TRUE(w.MessagePaletteText.Visible());
    // "Arial" is no installed family here: it is still the row shown.
    EXPECT_EQ(w.FontPopUp.Text(), "Arial");
    EXPECT_EQ(w.FontSizePopUp.Text(), "12");
    EXPECT_EQ(w.ColorPopUp.Text(), "Yellow");
    EXPECT_EQ(w.RecordingFormatPopup.Text(), "QuickTime");
    EXPECT_FALSE(w.RecordingFormatPopup.Enabled());
    EXPECT_TRUE(calls.empty()) << "opening applies nothing";
    // A sound may start only once the event loop runs, so a check without this wait could pass too
    // early.
    QTest::qWait(50);
    EXPECT_TRUE(soundsPlayed().isEmpty()) << "opening plays nothing";
}

// The values set here differ from the defaults in the test above, so a control that OK fails to
// write shows up as a wrong setting or field.
TEST_F(PreferencesTest, OkWritesEveryControlIntoItsSettingAndTheFile)
{
    auto& w = open();
    w.WindowPeekOn.SetValue(true);
    w.ToolTipsOff.SetValue(true);
    w.ChannelNumberingOn.SetValue(true);
    w.MessageNumberingOn.SetValue(true);
    w.ConfirmDeletionOn.SetValue(false);
    w.DockEQOn.SetValue(true);
    w.WarnOnRecord.SetValue(false);
    w.BeepVolumeSlider.SetValue(35);
    typeInto(w.ChannelField(3), "Family");
    // For the mail client and the colour the row number is stored: row 6 becomes field 9 and row 5
    // becomes field 31. The font size is stored as its text, so row 9 becomes "24" in field 30.
    w.eMailClientPopUp.SetListIndex(6);
    typeInto(w.eMailAddressField, "me@example.org");
    typeInto(w.SMTPServerField, "mail.example.org");
    w.SMTPPortField.SetText("587");
    w.UsernameField.SetText("me");
    w.FontSizePopUp.SetListIndex(9);  // "24"
    w.ColorPopUp.SetListIndex(5);
    w.SaveButton.Push();

    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(ChannelName[3], "Family");
    EXPECT_EQ(StickyModule::StickyDefaultColor, QColor(0xE6, 0xE6, 0xE6));
    // One slider governs three sounds, so OK must leave the same volume on each.
    for (const char* s : {"Low", "High", "Swish"}) EXPECT_EQ(platform::Sound::Project(s).Volume(), 35) << s;
    // The list has an extra entry at index 0, so indexes match field numbers counted from 1 and a
    // size of 56 means 55 fields in the file.
    const QStringList f = prefsFields();
    ASSERT_EQ(f.size(), 56);
    // Untouched controls are listed too, such as field 1 with the interface and field 29 with the
    // font, because OK writes the whole set and not just what changed.
    const std::vector<std::pair<int, QString>> expected = {
        {1, "ZA2"}, {4, "1"}, {6, "0"}, {8, "1"}, {9, "6"}, {12, "Family"}, {21, "-1"}, {22, "1"}, {23, "0"},
        {24, "35"}, {29, "Arial"}, {30, "24"}, {31, "5"}, {33, "1"}, {34, "0"}, {38, "me@example.org"},
        {39, "mail.example.org"}, {40, "me"}, {41, ""}, {42, "0"}, {43, "587"}};
    for (const auto& [n, v] : expected) EXPECT_EQ(f[n], v) << "field " << n;
    EXPECT_TRUE(calls.empty()) << "no recorder, manager or status item was touched";
}

// Two rounds, one with the recorder open and one with the manager open. Each needs its own open(),
// since OK closes the window.
TEST_F(PreferencesTest, OkRefreshesTheRecorderAndTheManagerOnlyWhenOpen)
{
    ZBWindowOpen = true;
    open().SaveButton.Push();
    EXPECT_EQ(calls["UpdateCounters"], 1);
    EXPECT_EQ(calls["RecorderSetToolTips"], 1);
    EXPECT_EQ(calls["ManagerSetToolTips"], 0);
    ZBWindowOpen = false;
    ZBMgrWindowOpen = true;
    open().SaveButton.Push();
    // The counts run on from the first round, so a value still at 1 shows that an open manager
    // alone does not cause UpdateCounters.
    EXPECT_EQ(calls["UpdateCounters"], 1);
    EXPECT_EQ(calls["ManagerSetToolTips"], 1);
}

TEST_F(PreferencesTest, AFailedWriteIsReportedAndOkGoesOn)
{
    const QString prefs = qEnvironmentVariable("XDG_CONFIG_HOME") + "/ZB Prefs";
    ASSERT_TRUE(QFile::remove(prefs));
    // A directory under the file's own name makes writing fail whatever rights the test runs with,
    // which changing permissions would not ensure.
    ASSERT_TRUE(QDir().mkpath(prefs));  // no file can go there
    ZBWindowOpen = true;
    auto& w = open();
    w.MessageNumberingOn.SetValue(true);
    w.SaveButton.Push();
    // One message is expected, and the steps after the failed write still happen: the setting is
    // taken, the recorder is refreshed and the window closes.
    EXPECT_EQ(messages, QStringList{"M36"});
    EXPECT_EQ(MessageNumbering, 1);
    EXPECT_EQ(calls["UpdateCounters"], 1);
    EXPECT_FALSE(windowOpen());
}

// Stored value, resulting check mark and value after an OK without changes. Just 1 counts as on,
// so 2 and -1 leave the box clear and are saved as 0.
struct SwitchCase {
    int stored;
    bool checked;
    int saved;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; without it a failure prints the raw bytes of the case.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << "stored " << c.stored; }

class SwitchValues : public PreferencesTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchValues, OnlyTheValueTheBoxStandsForChecksIt)
{
    const SwitchCase c = GetParam();
    // The settings must be in place before open(), because the controls are filled from them then.
    WindowPeek = ChannelNumbering = MessageNumbering = ConfirmMessageDeletion = DockEQ = WarnOnBackgroundRecord = c.stored;
    // Mirrors the value for the one reversed box: stored 1 gives ToolTips 0 and a check mark,
    // while stored 2 gives -1 and stored -1 gives 2, and neither checks it. A clear box then saves
    // ToolTips as 1.
    ToolTips = 1 - c.stored;  // the box means 0
    auto& w = open();
    for (auto* box : {&w.WindowPeekOn, &w.ChannelNumberingOn, &w.MessageNumberingOn, &w.ConfirmDeletionOn,
                      &w.DockEQOn, &w.WarnOnRecord, &w.ToolTipsOff})
        EXPECT_EQ(box->Value(), c.checked) << box->Caption().toStdString();
    w.SaveButton.Push();
    for (int v : {WindowPeek, ChannelNumbering, MessageNumbering, ConfirmMessageDeletion, DockEQ, WarnOnBackgroundRecord})
        EXPECT_EQ(v, c.saved);
    EXPECT_EQ(ToolTips, 1 - c.saved);
}

// Tests are named by index because a GoogleTest name may not contain the minus sign of -1.
INSTANTIATE_TEST_SUITE_P(Switches, SwitchValues,
                         ::testing::Values(SwitchCase{1, true, 1}, SwitchCase{0, false, 0}, SwitchCase{2, false, 0},
                                           SwitchCase{-1, false, 0}),
                         [](const auto& i) { return "Stored" + std::to_string(i.index); });

struct PortCase {
    const char* name;
    const char* text;
    int port;
};

void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

class PortTexts : public PreferencesTest, public ::testing::WithParamInterface<PortCase> {};

// The number is read from the start of the text and reading stops at the first character that does
// not belong to it, so "25x" gives 25 and "abc" gives 0.
TEST_P(PortTexts, StoreTheNumberTheyBeginWith)
{
    auto& w = open();
    EXPECT_EQ(w.SMTPPortField.Text(), "25");
    w.SMTPPortField.SetText(GetParam().text);
    w.SaveButton.Push();
    EXPECT_EQ(POPSMTPServerPort, GetParam().port);
    // value() returns an empty string when the index is out of range, so a file that is too short
    // fails the comparison instead of stopping the program.
    EXPECT_EQ(prefsFields().value(43), QString::number(GetParam().port));
}

// A sign is kept, so "-5" stores -5. "99999999999" does not fit a 32-bit int and gives 0, not the
// largest possible port.
INSTANTIATE_TEST_SUITE_P(Ports, PortTexts,
                         ::testing::Values(PortCase{"Plain", "587", 587}, PortCase{"TrailingLetters", "25x", 25},
                                           PortCase{"Empty", "", 0}, PortCase{"Letters", "abc", 0},
                                           PortCase{"Negative", "-5", -5}, PortCase{"TooLong", "99999999999", 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// One stored value of field 21 with what the box shows, whether the user flips it, and the result
// of OK. An empty call means that OK must request nothing.
struct StatusCase {
    const char* name;
    bool tray;
    const char* field;  // field 21 of the file
    bool shown;
    bool checked;
    bool toggle;  // the user flips the box before OK
    int saved;
    const char* call;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class StatusItemBox : public PreferencesTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusItemBox, ShowsTheSettingAndOkActsOnTheStatusItem)
{
    const StatusCase c = GetParam();
    // Set before startUp() and open(), so that loading the setting and showing the box work from
    // the same answer.
    platform::SystemTray::OverrideAvailable(c.tray);
    // Writes a complete file first, so that a single field can be replaced while the others stay
    // valid.
    PutPrefs();
    QStringList f = prefsFields();
    f[21] = c.field;
    // Drops the extra entry at index 0; otherwise each field would be written one place too late
    // and the value meant for 21 would be read as 22.
    f.removeFirst();
    QFile file(qEnvironmentVariable("XDG_CONFIG_HOME") + "/ZB Prefs");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(f.join('\t').toUtf8());
    // Closing flushes the buffered text, which startUp() has to find in the file.
    file.close();
    startUp();
    auto& w = open();
    EXPECT_EQ(w.AppleMenubarItemOff.Visible(), c.shown);
    // The box stands for "off": a stored 0 shows it checked and a stored 1 shows it clear.
    EXPECT_EQ(w.AppleMenubarItemOff.Value(), c.checked);
    if (c.toggle) w.AppleMenubarItemOff.SetValue(!c.checked);
    w.SaveButton.Push();
    EXPECT_EQ(AppleMenuBar, c.saved);
    // Adding up the counts under all names catches a request other than the expected one, which
    // looking up c.call alone would miss.
    int made = 0;
    for (const auto& [name, n] : calls) made += n;
    EXPECT_EQ(made, *c.call ? 1 : 0);
    if (*c.call) {
        EXPECT_EQ(calls[c.call], 1);
    }
}

// OK acts on the status item even when the box was left alone: a stored 1 asks for InitCocoaMenu
// again and a stored 0 for CloseStatusItem. Without a tray, a stored 0 is saved as -1 and nothing
// is requested.
INSTANTIATE_TEST_SUITE_P(
    StatusItem, StatusItemBox,
    ::testing::Values(StatusCase{"NoTrayHidesItAndOkTouchesNothing", false, "0", false, false, false, -1, ""},
                      StatusCase{"NotOffered", true, "-1", false, false, false, -1, ""},
                      StatusCase{"OffShownChecked", true, "0", true, true, false, 0, "CloseStatusItem"},
                      StatusCase{"OffUncheckedTurnsItOn", true, "0", true, true, true, 1, "InitCocoaMenu"},
                      StatusCase{"OnIsMadeAnew", true, "1", true, false, false, 1, "InitCocoaMenu"},
                      StatusCase{"OnCheckedTurnsItOff", true, "1", true, false, true, 0, "CloseStatusItem"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(PreferencesTest, CancelChangesNoSettingButAnInterfaceAlreadyApplied)
{
    auto& w = open();
    w.WindowPeekOn.SetValue(true);
    typeInto(w.ChannelField(1), "Lost");
    w.InterfaceMenu.SetListIndex(2);  // "Plix", as the user's choice
    EXPECT_EQ(PreferredInterFace, "Plix");
    EXPECT_EQ(calls["LoadPreferredInterface"], 1);
    // Choosing the interface already in use must not load it again, so the count stays at 1.
    w.InterfaceMenu.SetListIndex(2);  // the row in use
    EXPECT_EQ(calls["LoadPreferredInterface"], 1);
    w.CancelButton.Push();
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(WindowPeek, 0);
    EXPECT_EQ(ChannelName[1], "");
    EXPECT_EQ(PreferredInterFace, "Plix");
    EXPECT_FALSE(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + "/ZB Prefs") &&
                 prefsFields().value(4) == "1");
}

TEST_F(PreferencesTest, AfterAFailedLoadThePopUpStillShowsTheRowChosen)
{
    // The recorder falls back to the default interface when the chosen one fails.
    PreferencesCallOuts::Calls().LoadPreferredInterface = [this] {
        // This function replaces the one set before, so it has to keep the count itself. Putting
        // "ZA2" back imitates a load that failed.
        ++calls["LoadPreferredInterface"];
        PreferredInterFace = "ZA2";
    };
    auto& w = open();
    w.InterfaceMenu.SetListIndex(3);
    EXPECT_EQ(w.InterfaceMenu.Text(), "R Avazevazo");
    EXPECT_EQ(PreferredInterFace, "ZA2");
    // The row differs from the one shown but matches PreferredInterFace. No second load follows,
    // so the choice is compared with the setting and not with the visible row.
    w.InterfaceMenu.SetListIndex(1);  // "ZA2", the interface in use
    EXPECT_EQ(calls["LoadPreferredInterface"], 1);
}

TEST_F(PreferencesTest, AnUnknownInterfaceShowsTheFirstRowWithoutApplyingIt)
{
    PreferredInterFace = "Gone";
    auto& w = open();
    EXPECT_EQ(w.InterfaceMenu.Text(), "Rodaz");
    // Falling back to row 0 is display only; opening the window must not count as a choice by the
    // user.
    EXPECT_EQ(PreferredInterFace, "Gone");
    EXPECT_EQ(calls["LoadPreferredInterface"], 0);
}

// Moving the slider changes the volume of the "High" sound at once, while BeepVolume waits for OK.
// Leaving without OK must therefore put the sounds back to 80.
TEST_F(PreferencesTest, TheSliderPlaysHighAndCancelOrAWindowCloseTakesItBack)
{
    // The first round leaves through CancelButton, the second through close(), and both must undo
    // the same things.
    for (bool byWindowSystem : {false, true}) {
        auto& w = open();
        QTest::keyClick(&w.BeepVolumeSlider, Qt::Key_PageDown);  // one page: 80 -> 60
        EXPECT_EQ(platform::Sound::Project("High").Volume(), 60);
        ASSERT_TRUE(QTest::qWaitFor([&] { return soundsPlayed().contains("High 60"); }));
        if (byWindowSystem) w.close();
        else w.CancelButton.Push();
        EXPECT_FALSE(windowOpen());
        EXPECT_EQ(platform::Sound::Project("High").Volume(), 80);
        EXPECT_EQ(platform::Sound::Project("Low").Volume(), 80);
        EXPECT_EQ(platform::Sound::Project("Swish").Volume(), 80);
        EXPECT_EQ(BeepVolume, 80);
        // Lets events still queued by the closed window run before the next round opens another.
        QApplication::processEvents();
    }
}

// The keys go to a check box and not to a button, so OK has to be reached from wherever the focus
// is.
TEST_F(PreferencesTest, EscapePressesNeitherButtonReturnPressesOk)
{
    auto& w = open();
    w.WindowPeekOn.SetValue(true);
    QTest::keyClick(&w.WindowPeekOn, Qt::Key_Escape);
    EXPECT_TRUE(windowOpen());
    QTest::keyClick(&w.WindowPeekOn, Qt::Key_Return);
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(WindowPeek, 1);
}

TEST_F(PreferencesTest, ReturnInAChannelFieldIsConsumedEnterPressesOk)
{
    auto& w = open();
    w.PrefsPanel.SetValue(PreferencesWindow::RecordingPage);
    typeInto(w.ChannelField(2), "Home");
    QTest::keyClick(editor(w.ChannelField(2)), Qt::Key_Return);
    EXPECT_TRUE(windowOpen());
    EXPECT_EQ(w.ChannelField(2).Text(), "Home");
    // Return keeps the text in the field but stores nothing; the name reaches ChannelName only
    // through OK.
    EXPECT_EQ(ChannelName[2], "");
    QTest::keyClick(editor(w.ChannelField(11)), Qt::Key_Return);
    EXPECT_TRUE(windowOpen());
    // Qt reports the keypad key as Key_Enter, apart from Key_Return, so a field can hold back one
    // and let the other through to OK.
    QTest::keyClick(editor(w.ChannelField(2)), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(ChannelName[2], "Home");
}

TEST_F(PreferencesTest, ChannelNamesAreLimitedWhenTypedButNeverCut)
{
    // This name has 20 characters, more than typing allows, and stands for a long name that was
    // stored earlier.
    ChannelName[4] = "A name of twenty-two";
    auto& w = open();
    typeInto(w.ChannelField(1), "fifteen letters");
    // The typed text has 15 characters and the last is refused, so the limit for this field is 14.
    EXPECT_EQ(w.ChannelField(1).Text(), "fifteen letter");
    typeInto(w.ChannelField(11), "x");
    EXPECT_EQ(w.ChannelField(11).Text(), "iP Recordingsx");
    typeInto(w.ChannelField(11), "yyyyyyyy");
    // Channel 11 has a wider limit: 14 characters plus eight more would make 22, and typing stops
    // at 19.
    EXPECT_EQ(w.ChannelField(11).Text().size(), 19);
    QApplication::clipboard()->setText("more");
    editor(w.ChannelField(4))->end(false);
    editor(w.ChannelField(4))->paste();
    // A text already over the limit takes nothing more, but it is not shortened either, and OK
    // saves it whole.
    EXPECT_EQ(w.ChannelField(4).Text(), "A name of twenty-two");
    w.SaveButton.Push();
    EXPECT_EQ(ChannelName[4], "A name of twenty-two");
}

// Tabs separate the fields of the prefs file, so one inside a name would shift the fields after
// it. Text can enter by paste, input method or insert(), and each route is tried.
TEST_F(PreferencesTest, TabAndLineEndsCannotEnterAStoredText)
{
    auto& w = open();
    QApplication::clipboard()->setText("Fa\tmi\nly\r");
    editor(w.ChannelField(5))->paste();
    EXPECT_EQ(w.ChannelField(5).Text(), "Family");
    QInputMethodEvent commit;
    commit.setCommitString("a@b\r\nc");
    QApplication::sendEvent(editor(w.eMailAddressField), &commit);
    EXPECT_EQ(w.eMailAddressField.Text(), "a@bc");
    editor(w.SMTPServerField)->insert("smtp\t.example.org");
    editor(w.UsernameField)->insert("me\n");
    EXPECT_EQ(w.SMTPServerField.Text(), "smtp.example.org");
    EXPECT_EQ(w.UsernameField.Text(), "me");
}

// Channel 10 comes back from the file at the next start, while channel 11 gets its fixed name
// again.
TEST_F(PreferencesTest, ChannelElevensNameLastsUntilTheNextStart)
{
    auto& w = open();
    w.ChannelField(11).SetText("Phone");
    w.ChannelField(10).SetText("Ten");
    w.SaveButton.Push();
    EXPECT_EQ(ChannelName[11], "Phone");
    startUp();
    EXPECT_EQ(ChannelName[11], "iP Recordings");
    EXPECT_EQ(ChannelName[10], "Ten");
}

// A path, the line length to break it for and the expected text, where "\r" marks a break.
struct PathCase {
    const char* name;
    const char* path;
    int measure;
    const char* shown;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// BrokenPath is static and needs no window, so this suite does without the preferences fixture.
class PathDisplay : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathDisplay, BreaksAfterSlashesWhileALineStaysShort)
{
    EXPECT_EQ(PreferencesWindow::BrokenPath(GetParam().path, GetParam().measure), QString(GetParam().shown));
}

// In "Long" the first line has 24 characters and "Zembrolt/" would make it 33, over 30, so it
// moves down. The last folder stands alone although 9 + 20 = 29 would fit. A folder name longer
// than the measure is never split.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathDisplay,
    ::testing::Values(
        // A path that fits the first line still puts its last folder on a second one.
        PathCase{"Short", "/home/a/Documents/Zembrolt/Zembrolt Recordings/", 47,
                 "/home/a/Documents/Zembrolt/\rZembrolt Recordings/"},
        PathCase{"Long", "/home/someone/Documents/Zembrolt/Zembrolt Recordings/", 30,
                 "/home/someone/Documents/\rZembrolt/\rZembrolt Recordings/"},
        PathCase{"PartLongerThanALine", "/averyveryverylongfoldername/x/", 12, "/\raveryveryverylongfoldername/\rx/"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(PreferencesTest, ThePathDisplayShowsTheRecordingsFolderOnLinesThatFit)
{
    auto& w = open();
    const QString path = platform::SpecialFolder::Documents().NativePath() + "/Zembrolt/Zembrolt Recordings/";
    QString shown = w.RecordingsFolderEditFIeld.Text();
    // BrokenPath breaks with "\r", but the field gives its text back with "\n". Removing the
    // breaks must restore the exact path, so they are added between characters and replace none.
    EXPECT_TRUE(shown.contains('\n'));
    EXPECT_EQ(shown.remove('\n'), path);
    EXPECT_TRUE(w.RecordingsFolderEditFIeld.ReadOnly());
}

}  // namespace
