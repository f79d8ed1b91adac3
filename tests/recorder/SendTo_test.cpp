// The send-to menu of the a button and the voice e-mail hand-off.

#include "MessagesFixture.h"

#include "platform/MenuPopUp.h"
#include "preferences/PreferencesWindow.h"
#include "support/Opener.h"
#include "support/TestEnv.h"
#include "texts/LocalizationModule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace recorderfix;
namespace rm = RecordingModule;

namespace {

class SendTo : public Messages {
protected:
    void SetUp() override
    {
        Messages::SetUp();
        platform::MenuPopUp::SetChooser([this](const QStringList& texts, const QPoint& at) {
            menus << texts;
            shownAt = at;
            return choice;
        });
    }
    void TearDown() override
    {
        // The chooser captures this fixture, so it has to go before the fixture does; a later menu
        // would otherwise call into a destroyed object.
        platform::MenuPopUp::SetChooser({});
        Messages::TearDown();
    }
    QList<QStringList> menus;
    QPoint shownAt;
    // The item text the chooser returns; a test that leaves it unset dismisses the menu.
    QString choice;
};

TEST_F(SendTo, TheMenuReadsInOrderBelowTheButtonAndDismissingLeavesItOpen)
{
    add(1);
    makeCurrent(1, 1);
    w().OpenAtMenu();
    ASSERT_EQ(menus.size(), 1);
    // The editor item brings a separator of its own, so the list has eight entries where an editor
    // is available and six where none is.
    const QStringList expected = rm::RecordingEditorAvailable()
                                     ? QStringList{"Send to Mail", "Send to Sticky", "Send to Reminder", "-", "Send to Editor",
                                                   "-", "Open in QuickTime", "Send to iTunes"}
                                     : QStringList{"Send to Mail", "Send to Sticky", "Send to Reminder", "-",
                                                   "Open in QuickTime", "Send to iTunes"};
    EXPECT_EQ(menus[0], expected);
    const QRect a = w().aButton.geometry();
    // With the window at (100, 50) and a button at (10, 20) that is 23 high, the menu belongs at
    // (110, 93). Top plus height is used because QRect::bottom() is one pixel less.
    EXPECT_EQ(shownAt, QPoint(w().geometry().left() + a.left(), w().geometry().top() + a.top() + a.height()));
    EXPECT_TRUE(w().AtMenuOpen);
}

TEST_F(SendTo, NoMessageOrAMissingFileGivesLowAndNoMenu)
{
    w().OpenAtMenu();
    const QString name = add(1);
    makeCurrent(1, 1);
    // The message stays current while its file is gone, so this second call fails for another
    // reason than the first; each gives one Low.
    QFile::remove(path(name));
    w().OpenAtMenu();
    EXPECT_TRUE(menus.isEmpty());
    EXPECT_EQ(sounds(2), QStringList({"Low", "Low"}));
}

// Stand-in mail client first on PATH: it writes its arguments to a file and ends with the
// given status (3: no mail client set up). Absent, PATH holds nothing else.
class MailClient {
public:
    // Changes PATH for the whole test process, so the object must outlive the start of the client.
    explicit MailClient(bool present, int status = 0)
    {
        mSaved = qgetenv("PATH");
        if (present) {
            QFile f(mDir.filePath("xdg-email"));
            f.open(QIODevice::WriteOnly);
            // The arguments go to args.part, one a line, and are then renamed to args: whoever
            // waits for args to exist never reads a half-written list.
            f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + mDir.filePath("args.part").toUtf8() + "\" && mv \"" +
                    mDir.filePath("args.part").toUtf8() + "\" \"" + mDir.filePath("args").toUtf8() + "\"\nexit " +
                    QByteArray::number(status) + "\n");
            f.setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        }
        // Without a client, PATH is the empty folder alone, so an xdg-email installed on the
        // machine is not found either.
        qputenv("PATH", mDir.path().toLocal8Bit() + (present ? ":" + mSaved : QByteArray()));
    }
    ~MailClient() { qputenv("PATH", mSaved); }
    // Waits up to five seconds for the client to have run; if it never does, the list is empty and
    // the caller's check fails.
    QStringList args()
    {
        (void)QTest::qWaitFor([&] { return QFile::exists(mDir.filePath("args")); }, 5000);
        QFile f(mDir.filePath("args"));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir mDir;
    QByteArray mSaved;
};

TEST_F(SendTo, SendToMailHandsTheFileToTheMailClient)
{
    const QString name = add(1);
    // A second message, so that sending the newest one instead of the current one would show.
    add(1);
    makeCurrent(1, 1);
    GlobalModule::VoiceMail = 1;
    MailClient client(true);
    choice = LocalizationModule::kmSendMail();
    w().OpenAtMenu();
    EXPECT_FALSE(w().AtMenuOpen);
    EXPECT_EQ(client.args(), QStringList({"--attach", path(name)}));
    EXPECT_EQ(GlobalModule::URL_to_Use, QStringLiteral(" "));
    QTest::qWait(300);   // the client's end is in
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(";").toStdString();
    EXPECT_FALSE(w().ChannelCanvas.CachedText.startsWith("Sending"));   // the channel is shown again
}

// A mail client that cannot be handed the message: message 145 with the reason in words,
// once the send has given the channel display back.
struct ClientCase {
    const char* name;
    bool present;
    int status;
    const char* reason;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ClientCase& c, std::ostream* os) { *os << c.name; }

class SendToFailingClient : public SendTo, public ::testing::WithParamInterface<ClientCase> {};

TEST_P(SendToFailingClient, Message145SaysWhy)
{
    const ClientCase c = GetParam();
    add(1);
    makeCurrent(1, 1);
    GlobalModule::VoiceMail = 4;
    MailClient client(c.present, c.status);
    w().SendVoiceMail();
    EXPECT_FALSE(w().ChannelCanvas.CachedText.startsWith("Sending"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 5000));
    // Time for a second box to turn up, which the count below would catch.
    QTest::qWait(100);
    ASSERT_EQ(boxes.size(), 1) << boxes.join(";").toStdString();
    EXPECT_EQ(boxes[0], QString("Error|An error occurred while preparing Zembrolt email.  Sorry.\r\r\r") + c.reason);
    // Asked only when a client exists: otherwise args() would wait its full five seconds for a
    // file nobody writes.
    if (c.present) {
        EXPECT_FALSE(client.args().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Clients, SendToFailingClient,
                         ::testing::Values(ClientCase{"NoXdgEmail", false, 0,
                                                      "The program \"xdg-email\" could not be started: it is not installed."},
                                           ClientCase{"NoMailClientSetUp", true, 3, "No mail client is set up."},
                                           ClientCase{"ClientFails", true, 4, "The application it was handed to failed."}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(SendTo, OpenInQuickTimeThatCannotOpenTheFileSaysWhy)
{
    const QString name = add(1);
    makeCurrent(1, 1);
    choice = LocalizationModule::kmSendQuickTime();
    {
        // The inner scope ends the succeeding opener before the failing one is set up; the choice
        // stays the same for both calls.
        zbtest::Opener opener(true, 0);
        w().OpenAtMenu();
        EXPECT_EQ(opener.opened(1), QStringList{path(name)});
        QTest::qWait(300);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(";").toStdString();
    }
    zbtest::Opener failing(true, 3);
    w().OpenAtMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 5000));
    EXPECT_EQ(boxes, QStringList{"Send Error|An error occurred while sending the message.\r\r\rNo application is set up to open it."});
}

TEST_F(SendTo, NoMethodOrAnUnknownOneSendsTheUserToTheVoiceEmailTab)
{
    add(1);
    makeCurrent(1, 1);
    for (int method : {0, 9, -1}) {
        // Emptied each round, so the count of one holds for this method alone.
        boxes.clear();
        GlobalModule::VoiceMail = method;
        w().SendVoiceMail();
        ASSERT_EQ(boxes.size(), 1) << method;
        EXPECT_TRUE(boxes[0].startsWith("No Email Client Selected|")) << boxes[0].toStdString();
        ASSERT_NE(PreferencesWindow::Instance(), nullptr);
        EXPECT_EQ(PreferencesWindow::Instance()->PrefsPanel.Value(), 2);
        PreferencesWindow::Instance()->close();
    }
    // Unlike a missing message, a missing method gives no Low.
    EXPECT_TRUE(sounds().isEmpty());
}

TEST_F(SendTo, NoCurrentMessageIsLowAndMessage143WithItsNumber)
{
    add(1);
    // A valid method, so that the send fails on the recording number and not on the check for a
    // method.
    GlobalModule::VoiceMail = 1;
    rm::RecordingNumber = 0;
    w().SendVoiceMail();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Error|An error occurred while preparing Zembrolt email.  Invalid recording number or file."))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith("\r\r\r0")) << boxes[0].toStdString();
    EXPECT_EQ(sounds(1), QStringList{"Low"});
}

}  // namespace
