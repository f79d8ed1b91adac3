// The send-to menu of the a button and the voice e-mail hand-off.

#include "MessagesFixture.h"

#include "platform/MenuPopUp.h"
#include "preferences/PreferencesWindow.h"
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
        platform::MenuPopUp::SetChooser({});
        Messages::TearDown();
    }
    QList<QStringList> menus;
    QPoint shownAt;
    QString choice;
};

TEST_F(SendTo, TheMenuReadsInOrderBelowTheButtonAndDismissingLeavesItOpen)
{
    add(1);
    makeCurrent(1, 1);
    w().OpenAtMenu();
    ASSERT_EQ(menus.size(), 1);
    const QStringList expected = rm::RecordingEditorAvailable()
                                     ? QStringList{"Send to Mail", "Send to Sticky", "Send to Reminder", "-", "Send to Editor",
                                                   "-", "Open in QuickTime", "Send to iTunes"}
                                     : QStringList{"Send to Mail", "Send to Sticky", "Send to Reminder", "-",
                                                   "Open in QuickTime", "Send to iTunes"};
    EXPECT_EQ(menus[0], expected);
    const QRect a = w().aButton.geometry();
    EXPECT_EQ(shownAt, QPoint(w().geometry().left() + a.left(), w().geometry().top() + a.top() + a.height()));
    EXPECT_TRUE(w().AtMenuOpen);
}

TEST_F(SendTo, NoMessageOrAMissingFileGivesLowAndNoMenu)
{
    w().OpenAtMenu();
    const QString name = add(1);
    makeCurrent(1, 1);
    QFile::remove(path(name));
    w().OpenAtMenu();
    EXPECT_TRUE(menus.isEmpty());
    EXPECT_EQ(sounds(2), QStringList({"Low", "Low"}));
}

// Stand-in mail client first on PATH: it writes its arguments to a file.
class MailClient {
public:
    explicit MailClient(bool present)
    {
        mSaved = qgetenv("PATH");
        if (present) {
            QFile f(mDir.filePath("xdg-email"));
            f.open(QIODevice::WriteOnly);
            f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + mDir.filePath("args.part").toUtf8() + "\" && mv \"" +
                    mDir.filePath("args.part").toUtf8() + "\" \"" + mDir.filePath("args").toUtf8() + "\"\n");
            f.setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        }
        qputenv("PATH", mDir.path().toLocal8Bit() + (present ? ":" + mSaved : QByteArray()));
    }
    ~MailClient() { qputenv("PATH", mSaved); }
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
    add(1);
    makeCurrent(1, 1);
    GlobalModule::VoiceMail = 1;
    MailClient client(true);
    choice = LocalizationModule::kmSendMail();
    w().OpenAtMenu();
    EXPECT_FALSE(w().AtMenuOpen);
    EXPECT_EQ(client.args(), QStringList({"--attach", path(name)}));
    EXPECT_EQ(GlobalModule::URL_to_Use, QStringLiteral(" "));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(";").toStdString();
    EXPECT_FALSE(w().ChannelCanvas.CachedText.startsWith("Sending"));   // the channel is shown again
}

TEST_F(SendTo, WithoutAMailClientMessage145)
{
    add(1);
    makeCurrent(1, 1);
    GlobalModule::VoiceMail = 4;
    MailClient client(false);
    w().SendVoiceMail();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Error|An error occurred while preparing Zembrolt email.  Sorry.")) << boxes[0].toStdString();
    EXPECT_FALSE(w().ChannelCanvas.CachedText.startsWith("Sending"));
}

TEST_F(SendTo, NoMethodOrAnUnknownOneSendsTheUserToTheVoiceEmailTab)
{
    add(1);
    makeCurrent(1, 1);
    for (int method : {0, 9, -1}) {
        boxes.clear();
        GlobalModule::VoiceMail = method;
        w().SendVoiceMail();
        ASSERT_EQ(boxes.size(), 1) << method;
        EXPECT_TRUE(boxes[0].startsWith("No Email Client Selected|")) << boxes[0].toStdString();
        ASSERT_NE(PreferencesWindow::Instance(), nullptr);
        EXPECT_EQ(PreferencesWindow::Instance()->PrefsPanel.Value(), 2);
        PreferencesWindow::Instance()->close();
    }
    EXPECT_TRUE(sounds().isEmpty());
}

TEST_F(SendTo, NoCurrentMessageIsLowAndMessage143WithItsNumber)
{
    add(1);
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
