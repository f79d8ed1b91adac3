// The scripted senders with stand-in xdg-email and xdg-open first on PATH: which command
// each member runs, with which arguments, and how parameters keep their kinds and order.

#include "mail/ScriptedSenders.h"

#include "MailFixture.h"

#include <gtest/gtest.h>

#include "platform/RuntimeException.h"
#include "platform/ScriptRunner.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

namespace sr = platform::ScriptRunner;
using Sender = void (*)(const QVariantList&);
using mailtest::ComposerTest;

// Stand-ins that write the arguments they were given, one per line, to a file of their own.
class StandIns {
public:
    StandIns()
    {
        mBin = mDir.filePath(QStringLiteral("bin"));
        QDir().mkpath(mBin);
        for (const char* name : {"xdg-email", "xdg-open"}) {
            QFile f(mBin + QLatin1Char('/') + QLatin1String(name));
            f.open(QIODevice::WriteOnly);
            f.write("#!/bin/sh\nout=\"" + mDir.path().toUtf8() + "/$(basename \"$0\").$$\"\n"
                    "printf '%s\\n' \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
            f.setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        }
        mPath = qgetenv("PATH");
        qputenv("PATH", mBin.toLocal8Bit() + ':' + mPath);
    }
    ~StandIns() { qputenv("PATH", mPath); }

    // The argument lists each program received, waiting until `count` runs have been seen.
    QList<QStringList> runs(const QString& program, int count) const
    {
        QList<QStringList> out;
        (void)QTest::qWaitFor([&] { return files(program).size() >= count; }, 5000);
        for (const QString& name : files(program)) {
            QFile f(mDir.filePath(name));
            f.open(QIODevice::ReadOnly);
            QString text = QString::fromUtf8(f.readAll());
            text.chop(1);
            out << (text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
        }
        return out;
    }
    QString dir() const { return mDir.path(); }

private:
    QStringList files(const QString& program) const
    {
        return QDir(mDir.path()).entryList({program + QStringLiteral(".*")}, QDir::Files).filter(QRegularExpression(QStringLiteral("\\.[0-9]+$")));
    }
    QTemporaryDir mDir;
    QString mBin;
    QByteArray mPath;
};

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
    m.send({path, QStringLiteral(" ")});
    EXPECT_EQ(sr::RunCount(), before + 1);
    EXPECT_EQ(sr::LastRun().resource, m.resource);
    const QList<QStringList> runs = standIns.runs(QLatin1String(m.program), 1);
    ASSERT_EQ(runs.size(), 1);
    const QStringList expected = QLatin1String(m.program) == QLatin1String("xdg-email")
                                     ? QStringList{QStringLiteral("--attach"), path}
                                     : QStringList{path};
    EXPECT_EQ(runs[0], expected);
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFile::exists(standIns.dir() + QStringLiteral("/pwned")));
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
    MailXSend({QStringLiteral("/tmp/a.mov"), 7, QStringLiteral("7"), 7.5, qint64(8), true, QVariant()});
    const sr::Run run = sr::LastRun();
    ASSERT_EQ(run.params.size(), 7);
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
    EXPECT_EQ(standIns.runs(QStringLiteral("xdg-email"), 1).value(0),
              (QStringList{QStringLiteral("--attach"), QStringLiteral("/tmp/a.mov")}));
}

TEST(ScriptedSenders, AnEmptyListRunsTheScriptWithoutParameters)
{
    StandIns standIns;
    EudoraXSend({});
    EXPECT_EQ(sr::LastRun().resource, 169);
    EXPECT_TRUE(sr::LastRun().params.isEmpty());
    const QList<QStringList> runs = standIns.runs(QStringLiteral("xdg-email"), 1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(runs[0].isEmpty());
}

TEST(ScriptedSenders, SendingTwiceRunsTheScriptTwiceWithTheSameParameters)
{
    StandIns standIns;
    OESend({QStringLiteral("/tmp/b.mov"), QStringLiteral(" ")});
    OESend({QStringLiteral("/tmp/b.mov"), QStringLiteral(" ")});
    const QList<QStringList> runs = standIns.runs(QStringLiteral("xdg-email"), 2);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(ScriptedSenders, ACommandThatCannotStartRaisesARuntimeException)
{
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toLocal8Bit());
    EXPECT_THROW(MailXSend({QStringLiteral("/tmp/c.mov"), QStringLiteral(" ")}), platform::IOException);
    EXPECT_THROW(iTunesMP3Panthertest({QStringLiteral("/tmp/c.mov"), QStringLiteral("Title")}), platform::IOException);
    qputenv("PATH", path);
}

TEST_F(ComposerTest, SendToiTunesHandsAMovieToTheITunesScriptWithItsPathAndTitle)
{
    StandIns standIns;
    RecordingModule::RecordingsArray(1, 1, 2) = QStringLiteral("Morning note");
    RecordingModule::SendToiTunes();
    EXPECT_EQ(platform::ScriptRunner::LastRun().resource, 171);
    const QList<QStringList> runs = standIns.runs(QStringLiteral("xdg-open"), 1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0], QStringList{messagePath});
    const auto params = platform::ScriptRunner::LastRun().params;
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params[1].text, QStringLiteral("Morning note"));
    RecordingModule::RecordingsArray(1, 1, 2).clear();
}

}  // namespace
