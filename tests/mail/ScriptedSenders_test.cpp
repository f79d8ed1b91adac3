// The scripted senders with stand-in xdg-email and xdg-open first on PATH: which command
// each member runs, with which arguments, how parameters keep their kinds and order, and how
// a command that cannot start or fails is reported.

#include "mail/ScriptedSenders.h"

#include "MailFixture.h"

#include <gtest/gtest.h>

#include "core/InfoWindow.h"
#include "platform/RuntimeException.h"
#include "platform/Windows.h"
#include "platform/ScriptRunner.h"
#include "platform/Shell.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

namespace sr = platform::ScriptRunner;
using Sender = void (*)(const QVariantList&, ScriptFailed);
using mailtest::ComposerTest;

// Stand-ins that write the arguments they were given, one per line, to a file of their own,
// then run `then` (a line of sh) and end with its status; or, when absent, no stand-ins and
// nothing else on PATH.
class StandIns {
public:
    explicit StandIns(bool present = true, const QByteArray& then = "true")
    {
        mBin = mDir.filePath(QStringLiteral("bin"));
        QDir().mkpath(mBin);
        for (const char* name : {"xdg-email", "xdg-open"}) {
            if (!present) break;
            QFile f(mBin + QLatin1Char('/') + QLatin1String(name));
            f.open(QIODevice::WriteOnly);
            // Each run writes a file named after the program and its process id, such as
            // xdg-email.4711, so runs do not overwrite each other. The arguments go to a .part
            // file first and are renamed when complete; a reader therefore never sees half a list.
            // Only then does the script run its last line, which decides the exit status.
            f.write("#!/bin/sh\nout=\"" + mDir.path().toUtf8() + "/$(basename \"$0\").$$\"\n"
                    "printf '%s\\n' \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n" + then + "\n");
            f.setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        }
        mPath = qgetenv("PATH");
        qputenv("PATH", present ? mBin.toLocal8Bit() + ':' + mPath : mBin.toLocal8Bit());
    }
    // Restores PATH for the tests that follow in this process, so a StandIns must outlive the
    // sends it is meant to catch.
    ~StandIns() { qputenv("PATH", mPath); }

    // The argument lists each program received, waiting until `count` runs have been seen.
    QList<QStringList> runs(const QString& program, int count) const
    {
        // Gives up after five seconds and returns whatever is there, so callers check the number
        // of runs themselves. The lists come in order of file name, which need not be the order in
        // which the programs were started.
        QList<QStringList> out;
        (void)QTest::qWaitFor([&] { return files(program).size() >= count; }, 5000);
        for (const QString& name : files(program)) {
            QFile f(mDir.filePath(name));
            f.open(QIODevice::ReadOnly);
            QString text = QString::fromUtf8(f.readAll());
            // printf ends the last argument with a newline too, and writes a lone newline when
            // there are no arguments. Cutting it off leaves an empty text for that case, which
            // becomes an empty list.
            text.chop(1);
            out << (text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
        }
        return out;
    }
    QString dir() const { return mDir.path(); }

private:
    QStringList files(const QString& program) const
    {
        // The name pattern also matches files still being written, such as xdg-email.4711.part;
        // the expression keeps those that end in the process id.
        return QDir(mDir.path()).entryList({program + QStringLiteral(".*")}, QDir::Files).filter(QRegularExpression(QStringLiteral("\\.[0-9]+$")));
    }
    QTemporaryDir mDir;
    QString mBin;
    QByteArray mPath;
};

// One sender with the number of the script it must run and the program that script must start.
struct Member {
    const char* name;
    Sender send;
    int resource;
    const char* program;
};
void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

class SenderTest : public ::testing::TestWithParam<Member> {};

TEST_P(SenderTest, RunsItsScriptWithThePathAsOneArgumentNeverThroughAShell)
{
    const Member& m = GetParam();
    StandIns standIns;
    const QString path = standIns.dir() + QStringLiteral("/it's a \"test\" $(touch pwned) ;_.mov");
    const int before = sr::RunCount();
    QStringList failures;
    m.send({path, QStringLiteral(" ")}, [&](const QString& reason) { failures << reason; });
    EXPECT_EQ(sr::RunCount(), before + 1);
    EXPECT_EQ(sr::LastRun().resource, m.resource);
    const QList<QStringList> runs = standIns.runs(QLatin1String(m.program), 1);
    ASSERT_EQ(runs.size(), 1);
    // The second parameter, a single space, is passed to the script but does not reach the
    // program.
    const QStringList expected = QLatin1String(m.program) == QLatin1String("xdg-email")
                                     ? QStringList{QStringLiteral("--attach"), path}
                                     : QStringList{path};
    EXPECT_EQ(runs[0], expected);
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFile::exists(standIns.dir() + QStringLiteral("/pwned")));
    // Failures are reported through the event loop, so it has to run a little before an empty list
    // proves anything.
    QTest::qWait(200);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Members, SenderTest,
                         ::testing::Values(Member{"MailXSend", MailXSend, 172, "xdg-email"},
                                           Member{"AOLXSend", AOLXSend, 168, "xdg-email"},
                                           Member{"EntourageSend", EntourageSend, 173, "xdg-email"},
                                           Member{"EudoraXSend", EudoraXSend, 169, "xdg-email"},
                                           Member{"OESend", OESend, 170, "xdg-email"},
                                           Member{"iTunes", iTunesMP3Panthertest, 171, "xdg-open"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptedSenders, IntegersStayIntegersAndEverythingElseBecomesTextInOrder)
{
    StandIns standIns;
    MailXSend({QStringLiteral("/tmp/a.mov"), 7, QStringLiteral("7"), 7.5, qint64(8), true, QVariant()}, {});
    const sr::Run run = sr::LastRun();
    ASSERT_EQ(run.params.size(), 7);
    // Only the plain int 7 stays an integer. The qint64 8 and the bool become the texts "8" and
    // "true", and an invalid QVariant becomes an empty text but keeps its place in the list.
    const bool integer[] = {false, true, false, false, false, false, false};
    const QString texts[] = {"/tmp/a.mov", "", "7", "7.5", "8", "true", ""};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(run.params[i].integer, integer[i]);
        if (integer[i])
            EXPECT_EQ(run.params[i].value, 7);
        else
            EXPECT_EQ(run.params[i].text, texts[i]);
    }
    // Of the seven parameters only the first, the path, is handed to the mail program.
    EXPECT_EQ(standIns.runs(QStringLiteral("xdg-email"), 1).value(0),
              (QStringList{QStringLiteral("--attach"), QStringLiteral("/tmp/a.mov")}));
}

TEST(ScriptedSenders, AnEmptyListRunsTheScriptWithoutParameters)
{
    StandIns standIns;
    EudoraXSend({}, {});
    EXPECT_EQ(sr::LastRun().resource, 169);
    EXPECT_TRUE(sr::LastRun().params.isEmpty());
    const QList<QStringList> runs = standIns.runs(QStringLiteral("xdg-email"), 1);
    ASSERT_EQ(runs.size(), 1);
    // Without a path the program gets no --attach either.
    EXPECT_TRUE(runs[0].isEmpty());
}

TEST(ScriptedSenders, SendingTwiceRunsTheScriptTwiceWithTheSameParameters)
{
    StandIns standIns;
    OESend({QStringLiteral("/tmp/b.mov"), QStringLiteral(" ")}, {});
    OESend({QStringLiteral("/tmp/b.mov"), QStringLiteral(" ")}, {});
    const QList<QStringList> runs = standIns.runs(QStringLiteral("xdg-email"), 2);
    ASSERT_EQ(runs.size(), 2);
    // Equal lists can be compared without knowing which run came first.
    EXPECT_EQ(runs[0], runs[1]);
}

// How a hand-off ends, and what its sender's caller is told afterwards.
struct Ending {
    const char* name;
    bool present;       // the stand-ins are on PATH
    const char* then;   // what they do once they have the message
    Sender send;
    const char* reason; // empty: nothing is reported
};
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class SenderEnding : public ::testing::TestWithParam<Ending> {};

// Takes each ending through one send. The event loop does not run between the send and the first
// check, so a failure reported from inside the sender shows there, even when the program could not
// be started at all.
TEST_P(SenderEnding, AClientThatCannotStartOrFailsIsReportedWithTheReasonAfterTheSenderReturned)
{
    const Ending& e = GetParam();
    StandIns standIns(e.present, e.then);
    QStringList failures;
    e.send({standIns.dir() + QStringLiteral("/m.mov"), QStringLiteral(" ")}, [&](const QString& r) { failures << r; });
    EXPECT_TRUE(failures.isEmpty()) << "reported only after the sender has returned";
    if (*e.reason) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 5000));
        EXPECT_EQ(failures, QStringList{QString::fromUtf8(e.reason)});
    } else {
        // A client still running when the hand-off's time is over has started; ending well
        // later says nothing more.
        QTest::qWait(platform::Shell::kViewerStartedMs + 1500);
        EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('|')).toStdString();
    }
}

// Statuses 3, 4 and 1 each have wording of their own, 9 is quoted as a number, and a process ended
// by a signal counts as crashed. Programs that are not on PATH are named in the reason.
INSTANTIATE_TEST_SUITE_P(
    Endings, SenderEnding,
    ::testing::Values(Ending{"NoMailClientSetUp", true, "exit 3", MailXSend, "No mail client is set up."},
                      Ending{"MailClientFails", true, "exit 4", AOLXSend, "The application it was handed to failed."},
                      Ending{"MailClientCrashes", true, "kill -SEGV $$", EntourageSend, "The program \"xdg-email\" crashed."},
                      Ending{"OddStatus", true, "exit 9", EudoraXSend, "The program \"xdg-email\" ended with status 9."},
                      Ending{"NoXdgEmail", false, "", OESend,
                             "The program \"xdg-email\" could not be started: it is not installed."},
                      Ending{"ClientFailsLater", true, "sleep 3; exit 1", MailXSend,
                             "The program \"xdg-email\" did not accept what it was given."},
                      Ending{"ClientClosedLater", true, "sleep 3; exit 0", MailXSend, ""},
                      Ending{"NothingToOpenIt", true, "exit 3", iTunesMP3Panthertest, "No application is set up to open it."},
                      Ending{"NoXdgOpen", false, "", iTunesMP3Panthertest,
                             "The program \"xdg-open\" could not be started: it is not installed."}),
    [](const auto& info) { return std::string(info.param.name); });

// 174 and 167 lie just outside the numbers the senders use, 168 to 173, and both ways of starting
// a script must refuse them.
TEST(ScriptedSenders, AScriptThatIsMissingRaisesARuntimeException)
{
    EXPECT_THROW(platform::ScriptRunner::ScriptExecute(174, {}), platform::FunctionNotFoundException);
    EXPECT_THROW(platform::ScriptRunner::StartParamScript(167), platform::FunctionNotFoundException);
}

TEST_F(ComposerTest, SendToiTunesHandsAMovieToTheITunesScriptWithItsPathAndTitle)
{
    StandIns standIns;
    // The third index picks what is kept of a message: 1 is its file name, set by the fixture, and
    // 2 its title. The array is global, so the title is cleared again at the end.
    RecordingModule::RecordingsArray(1, 1, 2) = QStringLiteral("Morning note");
    RecordingModule::SendToiTunes();
    EXPECT_EQ(platform::ScriptRunner::LastRun().resource, 171);
    const QList<QStringList> runs = standIns.runs(QStringLiteral("xdg-open"), 1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0], QStringList{messagePath});
    const auto params = platform::ScriptRunner::LastRun().params;
    // The title travels as the script's second parameter, though xdg-open is given the path alone.
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params[1].text, QStringLiteral("Morning note"));
    RecordingModule::RecordingsArray(1, 1, 2).clear();
}

// The notice says why, as the mail clients' hand-off does: an opener that finds no
// application, and one that crashes.
TEST_F(ComposerTest, SendToiTunesSaysSoAndWhyWhenThePlayerCannotTakeTheMovie)
{
    struct Case {
        const char* then;
        const char* reason;
    };
    for (const Case c : {Case{"exit 3", "No application is set up to open it."},
                         Case{"kill -SEGV $$", "The program \"xdg-open\" crashed."}}) {
        SCOPED_TRACE(c.then);
        StandIns standIns(true, c.then);
        RecordingModule::RecordingsArray(1, 1, 2) = QStringLiteral("Evening note");
        RecordingModule::SendToiTunes();
        InfoWindow& notice = platform::Implicit<InfoWindow>();
        // The notice first reports success, because the opener's failure is not known until the
        // event loop runs. The text of this same window is then replaced, which is why the
        // reference taken above is still good in the wait below.
        EXPECT_EQ(notice.MessageText.text(), QStringLiteral("'Evening note' sent to iTunes."));
        const QString expected = QStringLiteral("'Evening note' could not be sent to iTunes. ") + QLatin1String(c.reason);
        EXPECT_TRUE(QTest::qWaitFor([&] { return notice.MessageText.text() == expected; }, 5000))
            << notice.MessageText.text().toStdString();
        EXPECT_TRUE(notice.isVisible());
        notice.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // the next case's notice is a new one
        RecordingModule::RecordingsArray(1, 1, 2).clear();
    }
}

}  // namespace
