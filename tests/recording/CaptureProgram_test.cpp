// Recording with the whole program, as the user runs it: "-R", SIGTERM and SIGKILL.

#include "platform/CaptureProbe.h"

#include <gtest/gtest.h>

#include "core/GlobalModule.h"
#include "recording/RecordingModule.h"

#include <QDir>

#include <csignal>

using namespace captureprobe;

namespace {

QString recordingsFolder() { return zbtest::home() + QStringLiteral("/Documents/Zembrolt/Zembrolt Recordings"); }

QStringList entries(const QString& filter)
{
    return QDir(recordingsFolder()).entryList({filter}, QDir::Files | QDir::Hidden, QDir::Name);
}

// Starts the program with "-R" and waits until its capture runs; returns the time it did.
bool startRecordingProgram(zbtest::Program& p, QElapsedTimer& since)
{
    if (!p.start()) return false;
    if (!spinUntil([] { return !entries(QStringLiteral(".*.capture")).isEmpty(); }, 20000)) return false;
    since.start();
    return true;
}

TEST(CaptureProgram, DashRRecordsUntilSigtermStopsAndStoresIt)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    zbtest::Program p({QStringLiteral("-R")});
    QElapsedTimer since;
    ASSERT_TRUE(startRecordingProgram(p, since)) << p.output().toStdString();
    spin(3000);
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(15000), 0);

    EXPECT_TRUE(entries(QStringLiteral(".*")).filter(QStringLiteral(".capture")).isEmpty());
    const QStringList movies = entries(QStringLiteral("*.mov"));
    ASSERT_EQ(movies.size(), 1);
    EXPECT_TRUE(movies[0].startsWith(QLatin1String("001"))) << qPrintable(movies[0]);
    const QString file = recordingsFolder() + QLatin1Char('/') + movies[0];
    const Probe probed = probe(file);
    EXPECT_EQ(probed.streams, 1);
    EXPECT_EQ(probed.tag, QStringLiteral("ima4"));
    EXPECT_EQ(probed.channels, 1);
    EXPECT_EQ(probed.rate, 44100);
    EXPECT_NEAR(probed.duration, 3.0, 0.4);
    EXPECT_NEAR(frequency(decode(file)), 440.0, 5.0);

    // At the next start it is the current message: message 1 of channel 1.
    GlobalModule::InitializeGlobalVariables();
    GlobalModule::CheckFiles();
    RecordingModule::LoadRecordings();
    EXPECT_EQ(RecordingModule::MessagesInChannel[1], 1);
    EXPECT_EQ(RecordingModule::RecordingsArray(1, 1, 1), movies[0]);
    EXPECT_EQ(GlobalModule::Channel, 1);
    EXPECT_EQ(RecordingModule::RecordingNumber, 1);
}

TEST(CaptureProgram, AKilledRecordingIsMadeWholeAtTheNextStart)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    double lived = 0;
    {
        zbtest::Program p({QStringLiteral("-R")});
        QElapsedTimer since;
        ASSERT_TRUE(startRecordingProgram(p, since)) << p.output().toStdString();
        spin(3000);
        lived = since.elapsed() / 1000.0;
        p.signal(SIGKILL);
        p.wait(5000);
    }
    ASSERT_EQ(entries(QStringLiteral(".*.capture")).size(), 1);

    zbtest::Program again;
    ASSERT_TRUE(again.start());
    ASSERT_TRUE(again.waitFor(QStringLiteral("startup"), QStringLiteral("LaunchRecord")));
    again.signal(SIGTERM);
    EXPECT_EQ(again.wait(15000), 0);

    EXPECT_TRUE(entries(QStringLiteral(".*.capture")).isEmpty());
    const QStringList movies = entries(QStringLiteral("*.mov"));
    ASSERT_EQ(movies.size(), 1);
    const QString file = recordingsFolder() + QLatin1Char('/') + movies[0];
    const Probe probed = probe(file);
    EXPECT_EQ(probed.tag, QStringLiteral("ima4"));
    EXPECT_GT(probed.duration, lived - 1.0) << "more than the last second was lost";
    EXPECT_LT(probed.duration, lived + 0.3);
    EXPECT_NEAR(frequency(decode(file)), 440.0, 5.0);
}

}  // namespace
