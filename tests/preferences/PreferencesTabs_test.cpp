// The Voice e-mail and Stickies pages, Show Location, and how the window is reached.

#include "PreferencesFixture.h"

#include "core/SettingsKeyring.h"
#include "platform/SpecialFolder.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

namespace {

using zbtest::PreferencesTest;
using namespace GlobalModule;

TEST_F(PreferencesTest, TheSmtpGroupShowsOnlyForTheBuiltInComposer)
{
    // Set before open(), because the window takes its settings when it is built. Row 6 is the
    // client that brings up the group box.
    VoiceMail = 6;
    POPEmailAddress = "me@example.org";
    auto& w = open();
    w.PrefsPanel.SetValue(PreferencesWindow::VoiceEmailPage);
    EXPECT_TRUE(w.eMailGroupBox.isVisible());
    EXPECT_TRUE(w.eMailAddressField.isVisible());
    EXPECT_EQ(w.eMailAddressField.Text(), "me@example.org");
    EXPECT_EQ(w.eMailAddressField.parentWidget(), &w.eMailGroupBox);
    EXPECT_EQ(w.eMailAddressField.Left(), 196) << "joining the box keeps its place";
    EXPECT_EQ(w.eMailAddressField.Top(), 138);
    // The port field stays hidden even with the box shown, until the advanced button is pushed.
    EXPECT_FALSE(w.SMTPPortField.isVisible());
    w.eMailClientPopUp.SetListIndex(1);
    EXPECT_FALSE(w.eMailGroupBox.isVisible());
    EXPECT_FALSE(w.eMailAddressField.isVisible());
    // Help does not depend on the client chosen, unlike the box and its fields.
    EXPECT_TRUE(w.HelpButton.isVisible());
    w.eMailClientPopUp.SetListIndex(6);
    EXPECT_TRUE(w.eMailAddressField.isVisible());
}

// One row: how often the advanced button is pushed while client 6 is chosen, which client is
// chosen after that, and what must show in the end.
struct ToggleCase {
    const char* name;
    int presses;
    int clientAfter;
    bool advancedShown;  // port and user name fields, their labels and the note
    bool passwordShown;
};

void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class AdvancedToggle : public PreferencesTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(AdvancedToggle, FlipsFiveControlsTheGroupHidesOnlyItsOwn)
{
    const ToggleCase c = GetParam();
    VoiceMail = 6;
    auto& w = open();
    w.PrefsPanel.SetValue(PreferencesWindow::VoiceEmailPage);
    // Each push flips the state, so two pushes end where none would.
    for (int i = 0; i < c.presses; ++i) w.AdvancedSMTPSettings.Push();
    w.eMailClientPopUp.SetListIndex(c.clientAfter);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget* page : {static_cast<QWidget*>(&w.SMTPPortField), static_cast<QWidget*>(&w.UsernameField),
                          static_cast<QWidget*>(&w.AdvancedSMTPSettingsText), static_cast<QWidget*>(&w.AdvancedUsernameText)})
        EXPECT_EQ(page->isVisible(), c.advancedShown);
    // The password field goes with the group box, the four above do not. After one push and a
    // change to client 2 they still show while the password is gone, which is why it has an
    // expectation of its own.
    EXPECT_EQ(w.PasswordField.isVisible(), c.passwordShown);
    // The button keeps its caption however often it was pushed.
    EXPECT_EQ(w.AdvancedSMTPSettings.Caption(), LocalizationModule::ksPWSMTPSettings());
}

INSTANTIATE_TEST_SUITE_P(
    Advanced, AdvancedToggle,
    ::testing::Values(ToggleCase{"Hidden", 0, 6, false, false}, ToggleCase{"Shown", 1, 6, true, true},
                      ToggleCase{"ShownAndHiddenAgain", 2, 6, false, false},
                      // The fields that stay children of the page stay on it without the box.
                      ToggleCase{"ShownThenAnotherClient", 1, 2, true, false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(PreferencesTest, TheAdvancedLabelsHaveFourLinesTheSecondEmpty)
{
    auto& w = open();
    // The lines are parted by a carriage return, character 13. The empty second entry is the gap
    // between the port and the user name labels.
    const QStringList lines = w.AdvancedSMTPSettingsText.Text().split(QChar(13));
    EXPECT_EQ(lines, (QStringList{"SMTP Port Number:", "", "Username:", "Password:"}));
}

TEST_F(PreferencesTest, AClientOutsideTheRowsShowsNoneAndOkStoresZero)
{
    // There is no row 9, so the pop-up falls back to None, and saving replaces the stored 9 with
    // 0.
    VoiceMail = 9;
    auto& w = open();
    EXPECT_EQ(w.eMailClientPopUp.Text(), "None");
    // isVisible() would be false here even for a box meant to show, because the window opens on
    // another page.
    EXPECT_FALSE(w.eMailGroupBox.Visible());
    w.SaveButton.Push();
    EXPECT_EQ(VoiceMail, 0);
}

TEST_F(PreferencesTest, TheHiddenRadioKeepsUploadOn)
{
    // The user can neither see nor click this radio, so opening and saving must carry the 1
    // through unchanged.
    SendMailUsingServer = 1;
    auto& w = open();
    EXPECT_TRUE(w.UploadeMailRadio.Value());
    EXPECT_FALSE(w.UploadeMailRadio.Visible());
    EXPECT_FALSE(w.UploadeMailRadio.Enabled());
    w.SaveButton.Push();
    EXPECT_EQ(SendMailUsingServer, 1);
}

TEST_F(PreferencesTest, HelpShowsTheSmtpHelpWindow)
{
    auto& w = open();
    w.HelpButton.Push();
    // The fixture has put a counter in place of the real call, so no help window opens; the second
    // push must reach it like the first.
    w.HelpButton.Push();
    EXPECT_EQ(calls["ShowSMTPHelpWindow"], 2);
}

TEST_F(PreferencesTest, TheStickyDefaultsOutsideTheListsAreKeptOrFallBack)
{
    // The values fare differently. An unknown font gets a row of its own and is saved back as it
    // was, size 13 is not in the list and turns into 12, and colour number 3 shows as Pink and is
    // saved as a colour.
    StickyModule::StickyDefaultFont = "No Such Font Family";
    StickyModule::StickyDefaultFontSize = 13;
    StickyModule::StickyDefaultColorNumber = 3;
    auto& w = open();
    EXPECT_EQ(w.FontPopUp.Text(), "No Such Font Family");
    // More than one row: the installed families are still offered beside the unknown font.
    EXPECT_GT(w.FontPopUp.ListCount(), 1);
    EXPECT_EQ(w.FontSizePopUp.Text(), "12");
    EXPECT_EQ(w.FontSizePopUp.ListCount(), 16);
    EXPECT_EQ(w.ColorPopUp.Text(), "Pink");
    w.SaveButton.Push();
    EXPECT_EQ(StickyModule::StickyDefaultFont, "No Such Font Family");
    EXPECT_EQ(StickyModule::StickyDefaultFontSize, 12);
    EXPECT_EQ(StickyModule::StickyDefaultColor, QColor(0xFA, 0xCE, 0xBA));
}

TEST_F(PreferencesTest, AnInstalledStickyFontIsSelectedWithoutAnExtraRow)
{
    // value(0) gives an empty string when no font is installed, which the next line turns into a
    // clear failure.
    const QString installed = platform::Fonts::InstalledFamilies().value(0);
    ASSERT_FALSE(installed.isEmpty());
    StickyModule::StickyDefaultFont = installed;
    auto& w = open();
    EXPECT_EQ(w.FontPopUp.Text(), installed);
    // Equal counts show that the extra row is added only for a font the system lacks.
    EXPECT_EQ(w.FontPopUp.ListCount(), platform::Fonts::InstalledFamilies().size());
}

TEST_F(PreferencesTest, EachHeadingIsFittedAndItsLineStartsTwoPixelsAfterIt)
{
    auto& w = open();
    const std::pair<platform::StaticText*, platform::Separator*> pairs[] = {
        {&w.InterfaceSettingsText, &w.InterfaceSettingsSeparator},
        {&w.OutgoingEmailSetupText, &w.OutgoingEmailSetupSeparator},
        {&w.StickiesSettingsText, &w.StickiesSettingsSeparator}};
    for (const auto& [heading, line] : pairs) {
        // Measured at run time, since the width depends on the fonts of the machine and the
        // language of the text.
        EXPECT_EQ(heading->Width(), platform::Fonts::TextWidth(heading->Text(), "Arial", 12, true));
        EXPECT_EQ(heading->Left(), 36);
        // The right end is fixed at 396, so a longer heading shortens its line: a heading 100 wide
        // ends at 136, and its line starts at 138 and is 258 wide.
        EXPECT_EQ(line->Left(), 36 + heading->Width() + 2);
        EXPECT_EQ(line->Left() + line->Width(), 396);
    }
    EXPECT_EQ(w.OutgoingEmailSetupSeparator.Top(), 60);
    EXPECT_EQ(w.OutgoingEmailSetupSeparator.Height(), 1);
}

// ---- Show Location, with a stand-in xdg-open first on PATH

struct OpenCase {
    const char* name;
    const char* script;  // empty: no xdg-open at all
    bool message;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class ShowLocation : public PreferencesTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(ShowLocation, OpensTheZembroltFolderOrSaysItCouldNot)
{
    const OpenCase c = GetParam();
    const QString bin = zbtest::home() + "/bin";
    QDir().mkpath(bin);
    const QString argsFile = zbtest::home() + "/xdg-open-args";
    const QString endedFile = zbtest::home() + "/xdg-open-ended";
    // A file left by another case would end the waits below too early.
    QFile::remove(argsFile);
    QFile::remove(endedFile);
    if (*c.script) {
        QFile f(bin + "/xdg-open");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The argument goes to a .part file that is then renamed, so the file the test waits for
        // is complete as soon as it exists. The case's command runs in parentheses, a subshell, so
        // "exit 4" ends only that; the script still notes its end and then exits with the same 4.
        f.write(QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\n(%2)\nstatus=$?\n: > '%3'\n"
                        "exit $status\n")
                    .arg(argsFile, c.script, endedFile)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    // Without a script PATH is the bin folder alone, so an xdg-open installed on the machine is
    // not found. With one the old PATH stays behind it, because the script itself needs mv and
    // sleep.
    qputenv("PATH", *c.script ? bin.toUtf8() + ":" + oldPath : bin.toUtf8());
    auto& w = open();
    w.PrefsPanel.SetValue(PreferencesWindow::RecordingPage);
    w.DefaultRecordingsFolderButton.Push();
    // Put back before any check below can leave the test early; the opener must have been looked
    // up by the time Push returns.
    qputenv("PATH", oldPath);
    if (c.message) {
        // qWaitFor waits up to five seconds by default, enough for the viewer that fails after
        // three.
        EXPECT_TRUE(QTest::qWaitFor([&] { return messages.size() == 1; }));
        EXPECT_EQ(messages.value(0), "M183");
    } else {
        // However late the opener ends.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(endedFile); }, 10000));
        // The script notes its end just before it exits, so its status has yet to arrive. A wrong
        // alert would show up in this time.
        QTest::qWait(300);
        EXPECT_TRUE(messages.isEmpty());
    }
    if (*c.script) {
        QFile args(argsFile);
        ASSERT_TRUE(QTest::qWaitFor([&] { return args.exists(); }));
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        // canonicalPath() resolves symbolic links and is empty for a folder that does not exist,
        // so Documents must be there for the paths to match.
        EXPECT_EQ(QString::fromUtf8(args.readAll()),
                  QDir(platform::SpecialFolder::Documents().NativePath()).canonicalPath() + "/Zembrolt");
    }
    EXPECT_TRUE(windowOpen());
}

INSTANTIATE_TEST_SUITE_P(Opener, ShowLocation,
                         ::testing::Values(OpenCase{"Opens", "exit 0", false}, OpenCase{"Fails", "exit 4", true},
                                           OpenCase{"Missing", "", true},
                                           // xdg-open running the viewer in the foreground, which ends
                                           // when closed: a failure then is still reported
                                           OpenCase{"ViewerFailsLater", "sleep 3; exit 1", true},
                                           OpenCase{"ViewerClosedLater", "sleep 3; exit 0", false}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- Reaching the window

TEST_F(PreferencesTest, AnOpenWindowIsReturnedUnchangedAndAPageSwitchKeepsWhatWasTyped)
{
    auto& w = open();
    w.PrefsPanel.SetValue(PreferencesWindow::VoiceEmailPage);
    w.SMTPServerField.SetText("typed.example.org");
    // Changed behind the open window: its field must keep the typed text, and only the window
    // built after Cancel shows this value.
    POPSMTPServer = "stored.example.org";
    PreferencesWindow::ShowOnTab(PreferencesWindow::RecordingPage);
    EXPECT_EQ(&PreferencesWindow::Reach(), &w);
    EXPECT_EQ(w.PrefsPanel.Value(), 1);
    EXPECT_EQ(w.SMTPServerField.Text(), "typed.example.org");
    // Coming from the menu keeps the page in view instead of going back to the first.
    PreferencesWindow::ShowFromMenu();
    EXPECT_EQ(w.PrefsPanel.Value(), 1);
    w.CancelButton.Push();
    auto& fresh = PreferencesWindow::Reach();
    // After Cancel only the address of w is used, since the window it names has been closed.
    EXPECT_NE(&fresh, &w);
    EXPECT_EQ(fresh.PrefsPanel.Value(), 0);
    EXPECT_EQ(fresh.SMTPServerField.Text(), "stored.example.org");
}

TEST_F(PreferencesTest, TheWindowHasNoCloseMinimiseOrMaximiseBox)
{
    auto& w = open();
    // The flags are tested together, so any one of them being set fails the check.
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w.windowTitle(), "Preferences");
}

// ---- The password goes to the secret store, typed as the user types it

// The store is asked at the start, so the keyring must be there before it.
class PreferencesKeyringTest : public PreferencesTest {
protected:
    void SetUp() override
    {
        // The base SetUp is not called, because it would empty the home again after the keyring
        // had started.
        zbtest::clearHome();
        keyringProblem = keyring.start();
        setUpInHome();
    }
    zbtest::PrivateKeyring keyring;
    // What start() reported. It is kept here for the test to hand to ZB_REQUIRE before it relies
    // on the store.
    QString keyringProblem;
};

TEST_F(PreferencesKeyringTest, APasswordTypedAndSavedIsInTheKeyringOnlyAndEmptyingRemovesIt)
{
    // In a process of its own: what the store holds is learnt once per run.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    ZB_REQUIRE(keyringProblem);
    VoiceMail = 6;
    auto& w = open();
    w.PrefsPanel.SetValue(PreferencesWindow::VoiceEmailPage);
    // The password field shows only with client 6 chosen and the advanced settings opened.
    w.AdvancedSMTPSettings.Push();
    QTest::keyClicks(w.PasswordField.Editor(), "s3cret pass");
    w.SaveButton.Push();
    EXPECT_EQ(keyring.lookup("POPSMTPServerPassword"), "s3cret pass");
    // Joined, so that the password is found in whichever field it might stand; the first half of
    // it is enough to fail.
    EXPECT_FALSE(prefsFields().join('\t').contains("s3cret"));

    // The reopened window must show the stored password. Emptying the field and saving has to
    // remove the entry, not store an empty one.
    auto& again = open();
    EXPECT_EQ(again.PasswordField.Text(), "s3cret pass");
    again.PasswordField.SetText("");
    again.SaveButton.Push();
    EXPECT_FALSE(keyring.has("POPSMTPServerPassword"));
}

}  // namespace

namespace {

// ---- Every text fits its control in every language

class Languages : public zbtest::PreferencesTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // The language comes before the base SetUp, so that the start-up and the window built
        // later both meet it.
        QLocale::setDefault(QLocale(QString(GetParam())));
        LocalizationModule::InstallTranslator();
        PreferencesTest::SetUp();
    }
};

TEST_P(Languages, NoTextIsCut)
{
    // In a process of its own: the program takes its language once per run.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    GlobalModule::AppleMenuBar = 0;
    GlobalModule::VoiceMail = 6;
    auto& w = open();
    // Shows that the German translation is in effect. The French caption is the same as the
    // English one, so this line cannot tell those two apart.
    ASSERT_EQ(w.PrefsPanel.Caption(0), QString(GetParam()) == "de" ? "Oberfläche" : "Interface");
    // Pairs each text with its control's own verdict, so that a failure can name the text that is
    // cut.
    std::vector<std::pair<QString, bool>> fits;
    // There are three loops because a braced list needs one element type, and because static texts
    // give their words through Text() while check boxes and buttons use Caption().
    for (auto* t : {&w.PreferredInterfaceText, &w.AlertVolumeText, &w.eMailClientText, &w.StaticTexts(10),
                    &w.StaticTexts(11), &w.StaticTexts(12), &w.InterfaceSettingsText, &w.OutgoingEmailSetupText,
                    &w.StickiesSettingsText})
        fits.emplace_back(t->Text(), t->TextFits());
    for (auto* b : {&w.WindowPeekOn, &w.ChannelNumberingOn, &w.MessageNumberingOn, &w.ToolTipsOff, &w.ConfirmDeletionOn,
                    &w.WarnOnRecord, &w.DockEQOn, &w.AppleMenubarItemOff})
        fits.emplace_back(b->Caption(), b->TextFits());
    for (auto* b : {&w.CancelButton, &w.SaveButton, &w.DefaultRecordingsFolderButton, &w.AdvancedSMTPSettings, &w.HelpButton})
        fits.emplace_back(b->Caption(), b->TextFits());
    // EXPECT rather than ASSERT, so one run lists every text that does not fit.
    for (const auto& [text, ok] : fits) EXPECT_TRUE(ok) << text.toStdString();
}

// The language code also becomes the case's name, where GoogleTest takes only letters, digits and
// underscores; a code such as "pt-BR" would need its hyphen replaced.
INSTANTIATE_TEST_SUITE_P(Texts, Languages, ::testing::Values("en", "fr", "de"),
                         [](const auto& i) { return std::string(i.param); });

}  // namespace
