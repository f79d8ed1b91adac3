// Leftover captures, made here with the encoder from a synthetic tone and cut off where a
// crash could have cut them, are made whole or removed.

#include "platform/CaptureEncoder.h"
#include "platform/CaptureProbe.h"
#include "platform/CaptureRecovery.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <fcntl.h>
#include <unistd.h>

using namespace captureprobe;
using platform::CaptureEncoder;
using platform::CaptureRecovery;
using platform::FolderItem;

namespace {

// Writes `seconds` of a 440 Hz tone as a capture, synced every second; returns the sizes
// of the file after each sync.
std::vector<qint64> writeCapture(const FolderItem& capture, int seconds)
{
    const int fd = ::open(QFile::encodeName(capture.NativePath()).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    CaptureEncoder enc;
    EXPECT_EQ(enc.Open(fd, {QStringLiteral("ima4"), 16, 1, 44100}, {false, 1, 44100}), 0);
    std::vector<qint64> sizes{enc.BytesWritten()};
    std::vector<qint16> second(44100);
    for (int s = 0; s < seconds; ++s) {
        for (int i = 0; i < 44100; ++i) second[size_t(i)] = qint16(12000 * std::sin(2 * M_PI * 440 * i / 44100.0));
        EXPECT_EQ(enc.Write(reinterpret_cast<const char*>(second.data()), 44100), 0);
        EXPECT_EQ(enc.Sync(), 0);
        sizes.push_back(enc.BytesWritten());
    }
    // Left as a crash leaves it: no Finish, no trailer.
    return sizes;
}

void truncateTo(const FolderItem& f, qint64 size) { ASSERT_EQ(::truncate(QFile::encodeName(f.NativePath()).constData(), size), 0); }

}  // namespace

TEST(CaptureRecovery, NamesAreHiddenBesideTheMovieAndMapBack)
{
    const FolderItem movie = folder().Child(QStringLiteral("00120240102030405_.mov"));
    const FolderItem capture = CaptureRecovery::CaptureFileFor(movie);
    EXPECT_EQ(capture.Parent(), movie.Parent());
    EXPECT_EQ(capture.Name(), QStringLiteral(".00120240102030405_.mov.capture"));
    EXPECT_FALSE(capture.Name().contains(QLatin1String("#res")));
    EXPECT_EQ(CaptureRecovery::MovieFileFor(capture), movie);
    for (const char* other : {"x.mov", ".capture", "a.capture", ".x.mov.capture~"})
        EXPECT_TRUE(CaptureRecovery::MovieFileFor(folder().Child(QLatin1String(other))).IsNil()) << other;
}

// A capture cut at any point keeps every second synced before the cut.
TEST(CaptureRecovery, ACutOffCaptureKeepsEverySyncedSecond)
{
    struct {
        int syncedSeconds;   // cut just after this many syncs ...
        qint64 extra;        // ... plus this many bytes of the next second
    } cases[] = {{3, 0}, {3, 500}, {1, 1}, {2, 10000}, {4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.syncedSeconds << "+" << c.extra);
        const FolderItem movie = folder().Child(QStringLiteral("001_.mov"));
        const FolderItem capture = CaptureRecovery::CaptureFileFor(movie);
        QFile(movie.NativePath()).open(QIODevice::WriteOnly);   // the empty movie made at the start
        const auto sizes = writeCapture(capture, 4);
        truncateTo(capture, std::min(sizes[size_t(c.syncedSeconds)] + c.extra, sizes.back()));

        const auto result = CaptureRecovery::Recover(folder());
        EXPECT_EQ(result.Recovered, QStringList{movie.Name()});
        EXPECT_FALSE(capture.Exists());
        const Probe p = probe(movie.NativePath());
        ASSERT_TRUE(p.ok) << qPrintable(p.text);
        EXPECT_EQ(p.tag, QStringLiteral("ima4"));
        EXPECT_GE(p.duration, c.syncedSeconds - 0.01);
        EXPECT_LE(p.duration, c.syncedSeconds + 1.01);
        EXPECT_NEAR(frequency(decode(movie.NativePath())), 440.0, 2.0);
        const QStringList atoms = topLevelAtoms(movie.NativePath());
        EXPECT_GT(atoms.indexOf(QStringLiteral("moov")), atoms.indexOf(QStringLiteral("mdat")));
        FolderItem(movie).Delete();
    }
}

// A capture without sound goes, with the empty file made for it; a movie with content stays.
TEST(CaptureRecovery, ACaptureWithoutSoundIsRemoved)
{
    struct {
        const char* what;
        qint64 keep;            // bytes of the synced header kept; -1: garbage instead
        bool movieHasContent;
    } cases[] = {{"header only", 1 << 20, false}, {"cut inside the header", 20, false}, {"empty", 0, false},
                 {"garbage", -1, false}, {"garbage beside a real movie", -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FolderItem movie = folder().Child(QStringLiteral("00S20240101010101_.mov"));
        const FolderItem capture = CaptureRecovery::CaptureFileFor(movie);
        {
            QFile m(movie.NativePath());
            m.open(QIODevice::WriteOnly);
            if (c.movieHasContent) m.write("real movie bytes");
        }
        if (c.keep < 0) {
            QFile f(capture.NativePath());
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(5000, 'z'));
        } else {
            const auto sizes = writeCapture(capture, 0);
            truncateTo(capture, std::min(c.keep, sizes.back()));
        }
        const auto result = CaptureRecovery::Recover(folder());
        EXPECT_TRUE(result.Recovered.isEmpty());
        EXPECT_EQ(result.Discarded, QStringList{movie.Name()});
        EXPECT_FALSE(capture.Exists());
        EXPECT_EQ(movie.Exists(), c.movieHasContent);
        FolderItem(movie).Delete();
    }
}

TEST(CaptureRecovery, ACaptureThatCannotBeReadNowIsKept)
{
    // A capture the recovery cannot read (here a read error: it is a folder) is not taken for
    // one without sound and deleted: what it holds stays, under its own name or the movie's.
    const FolderItem movie = folder().Child(QStringLiteral("00120240101010101_.mov"));
    const FolderItem capture = CaptureRecovery::CaptureFileFor(movie);
    ASSERT_TRUE(QDir().mkpath(capture.NativePath()));
    CaptureRecovery::RecoverOne(capture);
    EXPECT_TRUE(capture.Exists() || movie.Exists());
}

TEST(CaptureRecovery, LeavesOtherFilesAlone)
{
    const QStringList names{QStringLiteral("00120240101010101_.mov"), QStringLiteral("x#res.tmp"),
                            QStringLiteral("00120240101010101_.dat"), QStringLiteral(".hidden")};
    for (const QString& n : names) {
        QFile f(folder().Child(n).NativePath());
        f.open(QIODevice::WriteOnly);
        f.write("x");
    }
    const auto result = CaptureRecovery::Recover(folder());
    EXPECT_TRUE(result.Recovered.isEmpty());
    EXPECT_TRUE(result.Discarded.isEmpty());
    for (const QString& n : names) EXPECT_TRUE(folder().Child(n).Exists()) << qPrintable(n);
}
