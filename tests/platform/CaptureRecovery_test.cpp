// Leftover captures, made here with the encoder from a synthetic tone and cut off where a
// crash could have cut them, are made whole or removed.

#include "platform/CaptureEncoder.h"
#include "platform/CaptureProbe.h"
#include "platform/CaptureRecovery.h"
#include "platform/AudioDecoder.h"
#include "platform/MovieFile.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace captureprobe;
using platform::CaptureEncoder;
using platform::CaptureRecovery;
using platform::FolderItem;
using platform::MovieFile;

namespace {

// Writes `seconds` of a 440 Hz tone as a capture, synced every second; returns the sizes
// of the file after each sync.
std::vector<qint64> writeCapture(const FolderItem& capture, int seconds, const QString& codec = QStringLiteral("ima4"),
                                 int bits = 16)
{
    const int fd = ::open(QFile::encodeName(capture.NativePath()).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    CaptureEncoder enc;
    EXPECT_EQ(enc.Open(fd, {codec, bits, 1, 44100}, {false, 1, 44100}), 0);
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

// Handed over in 10 ms pieces, as the input delivers them, and cut off just after a sync:
// every frame written before the sync is in the capture, however few.
TEST(CaptureRecovery, ACutOffCaptureKeepsEveryFrameWrittenBeforeItsSync)
{
    struct {
        const char* codec;
        int pieces;          // of 441 frames
        int frameSize;       // the encoder's frames: only whole ones are encoded before the end
    } cases[] = {{"ima4", 1, 64}, {"ima4", 7, 64}, {"ima4", 57, 64}, {"sowt", 3, 1024}, {"sowt", 41, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codec << " " << c.pieces);
        const FolderItem movie = folder().Child(QStringLiteral("001_.mov"));
        const FolderItem capture = CaptureRecovery::CaptureFileFor(movie);
        const QString written = folder().Child(QStringLiteral("written")).NativePath();
        const int fd = ::open(QFile::encodeName(written).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        {
            CaptureEncoder enc;
            ASSERT_EQ(enc.Open(fd, {QLatin1String(c.codec), 16, 1, 44100}, {false, 1, 44100}), 0);
            std::vector<qint16> piece(441);
            for (int p = 0; p < c.pieces; ++p) {
                for (int i = 0; i < 441; ++i)
                    piece[size_t(i)] = qint16(12000 * std::sin(2 * M_PI * 440 * (p * 441 + i) / 44100.0));
                ASSERT_EQ(enc.Write(reinterpret_cast<const char*>(piece.data()), 441), 0);
            }
            ASSERT_EQ(enc.Sync(), 0);
            // What a crash now would leave.
            ASSERT_TRUE(QFile::copy(written, capture.NativePath()));
        }
        QFile::remove(written);
        ASSERT_EQ(CaptureEncoder::MakeWhole(capture.NativePath(), movie.NativePath(), false), 0);
        const qint64 frames = qint64(c.pieces) * 441;
        EXPECT_EQ(qint64(decode(movie.NativePath()).size()), frames / c.frameSize * c.frameSize);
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

// ---- Fragmented movies: a capture kept as the message (the disk was full)

QByteArray fileBytes(const FolderItem& f)
{
    QFile file(f.NativePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Made whole by a header of its own: every codec the recorder offers, no sound byte moved.
TEST(FragmentedMovie, IsMadeWholeInPlaceForEveryCodec)
{
    struct Case {
        const char* codec;
        int bits;
    } cases[] = {{"ima4", 16}, {"twos", 16}, {"sowt", 16}, {"twos", 8}, {"ulaw", 16}, {"alac", 16}, {"fl32", 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codec << " " << c.bits);
        if (!CaptureEncoder::CanEncode(QLatin1String(c.codec), c.bits)) continue;
        const FolderItem movie = folder().Child(QStringLiteral("00120240101010110_.mov"));
        const FolderItem capture = CaptureRecovery::CaptureFileFor(movie);
        writeCapture(capture, 3, QLatin1String(c.codec), c.bits);
        const QByteArray before = fileBytes(capture);
        qint64 packets = 0;
        ASSERT_EQ(CaptureEncoder::MakeWhole(capture.NativePath(), movie.NativePath(), false, &packets), 0);
        EXPECT_GT(packets, 0);
        EXPECT_FALSE(capture.Exists());
        const QByteArray after = fileBytes(movie);
        ASSERT_GE(after.size(), before.size());
        // Only a few atom headers changed inside the old bytes; the sound did not move.
        int changed = 0;
        for (qsizetype i = 0; i < before.size(); ++i) changed += before[i] != after[i];
        EXPECT_LE(changed, 32) << "more than atom headers changed";
        const Probe p = probe(movie.NativePath());
        ASSERT_TRUE(p.ok) << qPrintable(p.text);
        EXPECT_NEAR(p.duration, 3.0, 0.05);
        const auto sound = decode(movie.NativePath());
        EXPECT_NEAR(double(sound.size()) / 44100, 3.0, 0.05);
        EXPECT_NEAR(frequency(sound), 440.0, 2.0);
        const QStringList atoms = topLevelAtoms(movie.NativePath());
        EXPECT_FALSE(atoms.contains(QStringLiteral("moof"))) << qPrintable(atoms.join(' '));
        EXPECT_LE(atoms.size(), 5) << "the fragments are one sound atom: " << qPrintable(atoms.join(' '));
        EXPECT_GT(atoms.lastIndexOf(QStringLiteral("moov")), atoms.lastIndexOf(QStringLiteral("mdat")));
        auto m = MovieFile::Open(movie.NativePath());
        ASSERT_TRUE(m);
        EXPECT_FALSE(m->IsFragmented());
        EXPECT_NEAR(m->Duration(), 3.0, 0.05);
        FolderItem(movie).Delete();
    }
}

TEST(FragmentedMovie, ReadsItsLengthAndSound)
{
    const FolderItem movie = folder().Child(QStringLiteral("00120240101010102_.mov"));
    writeCapture(movie, 3);
    auto m = MovieFile::Open(movie.NativePath());
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->IsFragmented());
    EXPECT_TRUE(MovieFile::LooksFragmented(movie.NativePath()));
    EXPECT_NEAR(m->Duration(), 3.0, 0.05);
    EXPECT_EQ(m->Format().codec, QStringLiteral("ima4"));
    platform::PcmBuffer pcm;
    ASSERT_TRUE(platform::AudioDecoder::Decode(movie.NativePath(), QStringLiteral("mov"), pcm));
    EXPECT_NEAR(pcm.duration(), 3.0, 0.05);
    FolderItem(movie).Delete();
}

// An edit of a fragmented movie makes it whole first: it never reports success over a file
// it left unreadable.
TEST(FragmentedMovie, ACommitMakesItWholeFirst)
{
    const FolderItem movie = folder().Child(QStringLiteral("00120240101010103_.mov"));
    writeCapture(movie, 3);
    auto m = MovieFile::Open(movie.NativePath());
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->SetUserDataText("\xA9" "ed1", 1, QStringLiteral("Bring the keys")));
    ASSERT_TRUE(m->SetTrackVolume(1, 128));
    ASSERT_TRUE(m->CommitChanges()) << qPrintable(m->LastError());
    const Probe p = probe(movie.NativePath());
    ASSERT_TRUE(p.ok) << qPrintable(p.text);
    EXPECT_NEAR(p.duration, 3.0, 0.05);
    EXPECT_NEAR(double(decode(movie.NativePath()).size()) / 44100, 3.0, 0.05);
    auto again = MovieFile::Open(movie.NativePath());
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->IsFragmented());
    EXPECT_EQ(again->GetUserDataText("\xA9" "ed1", 1), QStringLiteral("Bring the keys"));
    EXPECT_EQ(again->TrackVolume(1), 128);
    FolderItem(movie).Delete();
}

TEST(FragmentedMovieVolumes, ACommitThatCannotMakeItWholeRefusesAndLeavesIt)
{
    if (!zbtest::inMountChild()) return zbtest::runInMountNamespace("FragmentedMovieVolumes.ACommitThatCannotMakeItWholeRefusesAndLeavesIt");
    const QString dir = zbtest::home() + QStringLiteral("/ro");
    QDir().mkpath(dir);
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=1m"), 0);
    const FolderItem movie(dir + QStringLiteral("/00120240101010104_.mov"));
    writeCapture(movie, 2);
    const QByteArray before = fileBytes(movie);
    auto m = MovieFile::Open(movie.NativePath());
    ASSERT_TRUE(m);
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(dir).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    ASSERT_TRUE(m->SetUserDataText("\xA9" "ed1", 1, QStringLiteral("x")));
    EXPECT_FALSE(m->CommitChanges());
    EXPECT_FALSE(m->LastError().isEmpty());
    EXPECT_EQ(fileBytes(movie), before);
}

// Cut off anywhere, the conversion leaves a movie that opens, and the next start finishes it.
TEST(FragmentedMovie, ACutOffConversionIsFinishedAtTheNextStart)
{
    for (int step : {11, 12}) {
        SCOPED_TRACE(step);
        const FolderItem movie = folder().Child(QStringLiteral("00120240101010105_.mov"));
        writeCapture(movie, 4);
        CaptureRecovery::MarkKeptInFragments(movie);
        const pid_t child = fork();
        if (child == 0) {
            MovieFile::CommitStepHook = [step](int s) {
                if (s == step) _exit(0);
            };
            MovieFile::MakeWholeInPlace(movie.NativePath());
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const Probe cut = probe(movie.NativePath());
        ASSERT_TRUE(cut.ok) << qPrintable(cut.text);
        if (step == 11) {
            EXPECT_NEAR(cut.duration, 4.0, 0.05) << "the fragments are still read";
        }
        EXPECT_TRUE(MovieFile::LooksFragmented(movie.NativePath()));
        const auto result = CaptureRecovery::Recover(folder());
        EXPECT_EQ(result.MadeWhole, QStringList{movie.Name()});
        const Probe p = probe(movie.NativePath());
        ASSERT_TRUE(p.ok) << qPrintable(p.text);
        EXPECT_NEAR(p.duration, 4.0, 0.05);
        EXPECT_FALSE(topLevelAtoms(movie.NativePath()).contains(QStringLiteral("moof")));
        EXPECT_FALSE(MovieFile::LooksFragmented(movie.NativePath()));
        EXPECT_FALSE(CaptureRecovery::MarkFor(movie).Exists());
        FolderItem(movie).Delete();
    }
}

// Names of the files opened in a folder since the watch began (the folder itself not counted).
QStringList openedIn(int watch)
{
    QStringList names;
    alignas(inotify_event) char buf[1 << 16];
    for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            if (e->len > 0 && !(e->mask & IN_ISDIR)) names << QString::fromLocal8Bit(e->name);
            p += sizeof(inotify_event) + e->len;
        }
    return names;
}

// The start reads only what a recording leaves behind: the messages themselves are never
// opened, a movie kept in fragments is found by its mark, and a mark goes once its movie is
// whole or gone.
TEST(FragmentedMovie, OnlyMarkedMoviesAreOpenedAndMarksGoWhenDone)
{
    const FolderItem kept = folder().Child(QStringLiteral("00120240101010106_.mov"));
    const FolderItem unmarked = folder().Child(QStringLiteral("00120240101010107_.mov"));
    const FolderItem whole = folder().Child(QStringLiteral("00120240101010108_.mov"));
    const FolderItem gone = folder().Child(QStringLiteral("00120240101010109_.mov"));
    writeCapture(kept, 2);
    writeCapture(unmarked, 2);   // a fragmented message nobody marked is left to the player
    {
        const FolderItem capture = CaptureRecovery::CaptureFileFor(whole);
        writeCapture(capture, 1);
        ASSERT_EQ(CaptureEncoder::MakeWhole(capture.NativePath(), whole.NativePath(), false), 0);
    }
    for (const FolderItem& m : {kept, whole, gone}) CaptureRecovery::MarkKeptInFragments(m);
    EXPECT_EQ(CaptureRecovery::MarkFor(kept).Name(), QStringLiteral(".00120240101010106_.mov.fragments"));
    ASSERT_TRUE(CaptureRecovery::MarkFor(kept).Exists());

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    inotify_add_watch(watch, QFile::encodeName(folder().NativePath()).constData(), IN_OPEN);
    const auto result = CaptureRecovery::Recover(folder());
    const QStringList opened = openedIn(watch);
    ::close(watch);

    EXPECT_EQ(result.MadeWhole, QStringList{kept.Name()});
    EXPECT_FALSE(MovieFile::LooksFragmented(kept.NativePath()));
    EXPECT_TRUE(MovieFile::LooksFragmented(unmarked.NativePath()));
    EXPECT_FALSE(opened.contains(unmarked.Name())) << qPrintable(opened.join(' '));
    for (const FolderItem& m : {kept, whole, gone}) EXPECT_FALSE(CaptureRecovery::MarkFor(m).Exists()) << qPrintable(m.Name());
    EXPECT_TRUE(whole.Exists());
    EXPECT_FALSE(gone.Exists());
    for (const FolderItem& m : {kept, unmarked, whole}) FolderItem(m).Delete();
}

// A movie kept in its fragments stays marked while it cannot be made whole, so that a later
// start finishes it.
TEST(FragmentedMovieVolumes, AMarkStaysUntilTheMovieCanBeMadeWhole)
{
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("FragmentedMovieVolumes.AMarkStaysUntilTheMovieCanBeMadeWhole");
    const QString dir = zbtest::home() + QStringLiteral("/rec");
    QDir().mkpath(dir);
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=1m"), 0);
    const FolderItem movie(dir + QStringLiteral("/00120240101010110_.mov"));
    writeCapture(movie, 2);
    CaptureRecovery::MarkKeptInFragments(movie);
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(dir).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    EXPECT_TRUE(CaptureRecovery::Recover(FolderItem(dir)).MadeWhole.isEmpty());
    EXPECT_TRUE(CaptureRecovery::MarkFor(movie).Exists()) << "no room yet: the mark stays";
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(dir).constData(), nullptr, MS_REMOUNT, nullptr), 0);
    EXPECT_EQ(CaptureRecovery::Recover(FolderItem(dir)).MadeWhole, QStringList{movie.Name()});
    EXPECT_FALSE(CaptureRecovery::MarkFor(movie).Exists());
    EXPECT_FALSE(MovieFile::LooksFragmented(movie.NativePath()));
}

// A capture that is really a playlist naming another file is no capture: it goes, and no
// message takes the other file's sound.
TEST(CaptureRecovery, APlaylistLeftAsACaptureIsNeverFollowed)
{
    const FolderItem other = folder().Child(QStringLiteral("elsewhere.wav"));
    ASSERT_EQ(zbtest::run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                                                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                     QStringLiteral("sine=frequency=300:duration=2"), other.NativePath()}),
              0);
    const FolderItem movie = folder().Child(QStringLiteral("00120240101010120_.mov"));
    const FolderItem capture = CaptureRecovery::CaptureFileFor(movie);
    {
        QFile f(capture.NativePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + QFile::encodeName(other.NativePath()) + "\n#EXT-X-ENDLIST\n");
    }
    const auto result = CaptureRecovery::Recover(folder());
    EXPECT_EQ(result.Discarded, QStringList{movie.Name()});
    EXPECT_FALSE(capture.Exists());
    EXPECT_FALSE(movie.Exists());
    EXPECT_TRUE(other.Exists());
    FolderItem(other).Delete();
}
