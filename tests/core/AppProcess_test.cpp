// The whole program, run as the user runs it.

#include "platform/NamedMutex.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

namespace {

QStringList kinds(const QList<zbtest::TraceLine>& trace, const QString& kind)
{
    QStringList out;
    for (const auto& l : trace)
        if (l.kind == kind) out << l.fields.value(0);
    return out;
}

TEST(AppProcess, ASecondCopyBeepsAndLeavesTheFirstAlone)
{
    zbtest::Program first;
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitFor("startup", "LaunchRecord", 30000)) << first.output().toStdString();
    EXPECT_TRUE(platform::NamedMutex::IsHeldElsewhere(QStringLiteral("Zembrolt")));

    const QString prefs = zbtest::home() + "/.config/ZB Prefs";
    const QByteArray prefsBefore = [&] { QFile f(prefs); return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(); }();
    const QDateTime prefsTime = QFileInfo(prefs).lastModified();

    zbtest::Program second;
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.wait(30000), 0) << second.output().toStdString();
    const auto trace = second.trace();
    EXPECT_EQ(kinds(trace, "alert").size(), 1);
    EXPECT_EQ(kinds(trace, "startup"), QStringList({"ZembroltAlreadyRunning"}));
    EXPECT_TRUE(kinds(trace, "quit").isEmpty());

    // The first copy runs on, its files untouched.
    EXPECT_TRUE(platform::NamedMutex::IsHeldElsewhere(QStringLiteral("Zembrolt")));
    EXPECT_EQ(QFileInfo(prefs).lastModified(), prefsTime);
    QFile f(prefs);
    EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), prefsBefore);

    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(), 0);
}

TEST(AppProcess, SigtermEndsThroughTheQuitSequence)
{
    zbtest::Program p;
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord"));
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);
    EXPECT_EQ(kinds(p.trace(), "quit"),
              QStringList({"StopRecording", "RemoveTrayItem", "CloseStatusItem", "CloseSoundChannel", "PutPrefs"}));
    // The lock went with the process.
    EXPECT_FALSE(platform::NamedMutex::IsHeldElsewhere(QStringLiteral("Zembrolt")));
}

TEST(AppProcess, DashRPlaysHighThreeTimesAtFullVolume)
{
    zbtest::Program p({"-R"});
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord"));
    QList<zbtest::TraceLine> highs;
    for (int i = 0; i < 100 && highs.size() < 3; ++i) {
        highs.clear();
        for (const auto& l : p.trace())
            if (l.kind == "sound" && l.fields.value(0) == "High") highs << l;
        if (highs.size() < 3) p.wait(50);
    }
    ASSERT_EQ(highs.size(), 3);
    for (const auto& h : highs) EXPECT_EQ(h.fields.value(1), "100");
    EXPECT_NEAR(double(highs[1].ms - highs[0].ms), 150.0, 60.0);
    EXPECT_NEAR(double(highs[2].ms - highs[1].ms), 150.0, 60.0);
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);
}

TEST(AppProcess, RunsInTheUsersLanguage)
{
    const struct {
        const char* lang;
        const char* language;
        int entries;
    } cases[] = {{"fr_FR.UTF-8", "french", 164}, {"de_DE.UTF-8", "german", 164}, {"en_US.UTF-8", "english", 162},
                 {"pt_BR.UTF-8", "english", 162}};
    for (const auto& c : cases) {
        zbtest::Program p;
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) p.env().remove(QString::fromLatin1(v));
        p.env().insert("LANG", QString::fromLatin1(c.lang));
        ASSERT_TRUE(p.start());
        ASSERT_TRUE(p.waitFor("language")) << c.lang;
        p.signal(SIGTERM);
        EXPECT_EQ(p.wait(), 0);
        for (const auto& l : p.trace())
            if (l.kind == "language") {
                EXPECT_EQ(l.fields.value(0), QString::fromLatin1(c.language)) << c.lang;
                EXPECT_EQ(l.fields.value(1).toInt(), c.entries) << c.lang;
            }
    }
}

TEST(AppProcess, TheLettersInsideTheProgramsPathDoNothing)
{
    const QString dir = zbtest::home() + "/My-Recordings";
    QDir().mkpath(dir);
    ASSERT_TRUE(QFile::link(zbtest::programPath(), dir + "/zembrolt"));
    zbtest::Program p({}, dir + "/zembrolt");
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord"));
    p.wait(500);
    for (const auto& l : p.trace()) EXPECT_FALSE(l.kind == "sound" && l.fields.value(0) == "High");
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);
}

}  // namespace
