/*
 * Checks opening, editing and committing of movies against files that ffmpeg generates in the
 * test's home folder. An editing case typically opens a file, sets a text or a track value,
 * commits, and then opens the path again with a fresh object, so that the compared values come
 * from disk and not from the editing object's memory. Where the sound must survive, it is decoded
 * by ffmpeg before and after the edit, independently of the code under test. Damaged and unusual
 * layouts are made by patching a generated file's bytes. The cut-off cases run the commit in a
 * forked child, since it has to die midway.
 */
#include "platform/MovieFile.h"

#include "MovieFixtures.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <sys/wait.h>
#include <unistd.h>

using platform::MovieFile;
using namespace moviefix;

namespace {

// The literal is in two pieces because \x takes every hex digit that follows it, and e, d and 1
// are all hex digits: in one piece the escape would run on past a single byte.
const QByteArray ED1("\xA9" "ed1");
const QByteArray INF("\xA9" "inf");

// Builds one text item: a big-endian 16-bit byte count, a 16-bit language code, then the text. The
// count leaves out these four header bytes, so a text of 6 bytes gives count 6 and an item of 10
// bytes.
QByteArray textEntry(const QByteArray& bytes, quint16 language)
{
    QByteArray e(4, 0);
    qToBigEndian(quint16(bytes.size()), e.data());
    qToBigEndian(language, e.data() + 2);
    return e + bytes;
}

// ---- Every accepted kind opens by its content

struct KindCase {
    const char* name;
    const char* file;
    // Output options for ffmpeg. Where they name no codec, the container's default applies, and
    // the expected code below depends on it.
    QStringList args;
    MovieFile::Kind kind;
    // The four-character code that Format() must report, which differs from ffmpeg's codec name:
    // pcm_s16le is expected as "sowt".
    const char* codec;
    int channels;
    const char* renameTo;   // stored under another name
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KindCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class MovieFileKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(MovieFileKinds, OpensWithItsSoundTrackAndFormat)
{
    const KindCase& c = GetParam();
    QString path = make(c.file, "sine=frequency=1000:sample_rate=44100:duration=1", c.args);
    // The rename comes after ffmpeg has run, because ffmpeg picks the container from the file
    // name. Only this order gives a file whose name contradicts its content.
    if (c.renameTo) {
        const QString to = zbtest::home() + "/" + c.renameTo;
        ASSERT_TRUE(QFile::rename(path, to));
        path = to;
    }
    QString error;
    auto m = MovieFile::Open(path, &error);
    ASSERT_TRUE(m) << error.toStdString();
    EXPECT_EQ(m->FileKind(), c.kind);
    // M4A counts as QuickTime here and is therefore editable; the WAVE, CAF and AIFF files are
    // not.
    EXPECT_EQ(m->IsEditable(), c.kind == MovieFile::Kind::QuickTime);
    EXPECT_TRUE(m->HasSoundTrack());
    EXPECT_EQ(m->SoundTrack(1), 1);
    EXPECT_EQ(m->TrackMediaType(1), "soun");
    EXPECT_EQ(m->TrackVolume(1), 256);
    // Compressed formats store whole packets, so the length can pass one second a little: 44 AAC
    // packets of 1024 frames at 44100 Hz last 1.022 s.
    EXPECT_NEAR(m->Duration(), 1.0, 0.05);
    const auto f = m->Format();
    EXPECT_EQ(f.codec, c.codec);
    EXPECT_EQ(f.sampleRate, 44100);
    EXPECT_EQ(f.channels, c.channels);
    // The compressed codecs, ima4 and mp4a, must report 16 bits as well.
    EXPECT_EQ(f.sampleSize, 16);
}

// The last two cases carry the extension of another kind and must still be recognised by content.
// The lambda turns the name field into the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MovieFileKinds,
    ::testing::Values(
        KindCase{"MovAfterMdat", "a.mov", {"-ac", "1", "-c:a", "adpcm_ima_qt"}, MovieFile::Kind::QuickTime, "ima4", 1, nullptr},
        KindCase{"MovFastStart", "b.mov", {"-ac", "2", "-c:a", "pcm_s16le", "-movflags", "+faststart"}, MovieFile::Kind::QuickTime, "sowt", 2, nullptr},
        KindCase{"M4a", "c.m4a", {"-ac", "1", "-c:a", "aac"}, MovieFile::Kind::QuickTime, "mp4a", 1, nullptr},
        KindCase{"Wav", "d.wav", {"-ac", "1", "-c:a", "pcm_s16le"}, MovieFile::Kind::Wave, "sowt", 1, nullptr},
        KindCase{"Caf", "e.caf", {"-ac", "2", "-c:a", "pcm_s16be"}, MovieFile::Kind::CAF, "twos", 2, nullptr},
        KindCase{"Aiff", "f.aiff", {"-ac", "1"}, MovieFile::Kind::AIFF, "twos", 1, nullptr},
        KindCase{"AiffNamedCaf", "g.aiff", {"-ac", "1"}, MovieFile::Kind::AIFF, "twos", 1, "g.caf"},
        KindCase{"WavNamedMov", "h.wav", {"-ac", "1"}, MovieFile::Kind::Wave, "sowt", 1, "h.mov"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Bad input is refused with a reason and the file stays as it was

struct BadCase {
    const char* name;
    // Gets the bytes of an intact movie and returns the damaged ones; it may ignore its argument.
    std::function<QByteArray(const QByteArray& good)> bend;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class MovieFileBadInput : public ::testing::TestWithParam<BadCase> {};

// Two outcomes are accepted: Open fails and gives a reason, or it succeeds and the commit fails
// with one. In both, the file must keep its exact bytes.
TEST_P(MovieFileBadInput, IsRefusedAndLeftAlone)
{
    const QByteArray good = readAll(tone("good.mov"));
    const QByteArray bad = GetParam().bend(good);
    const QString path = zbtest::home() + "/bad.mov";
    writeAll(path, bad);
    QString error;
    auto m = MovieFile::Open(path, &error);
    if (m) {
        // Opened leniently (a cut-off sound): it must refuse to write.
        EXPECT_TRUE(m->SetUserDataText(ED1, 1, "x"));
        // The edit itself is accepted in memory; the refusal is expected at the commit, before a
        // byte of the file changes.
        EXPECT_FALSE(m->CommitChanges());
        EXPECT_FALSE(m->LastError().isEmpty());
    } else {
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(readAll(path), bad);
}

// Takes the array by value and patches that copy, so the caller's good bytes stay intact. There
// must be four bytes at the offset.
QByteArray setBE32(QByteArray d, qint64 at, quint32 v)
{
    qToBigEndian(v, d.data() + at);
    return d;
}

// Offset of the first atom of this type. The type code follows the atom's 32-bit size, hence the 4
// taken off: a code found at 24 belongs to an atom starting at 20, which is where setBE32 must
// write a new size. The type has to occur in the data.
qint64 offsetOf(const QByteArray& d, const char* type) { return d.indexOf(QByteArray(type, 4)) - 4; }

// tone() puts moov last, so dropping 100 bytes cuts into the header, while keeping only 4000 ends
// within the sound, which takes over 20 kB at IMA 4:1. The size cases change nothing but one size
// field, leaving all other bytes valid. 0x7FFFFFF0 is 16 below 2^31, so adding an offset of 16 or
// more in signed 32-bit arithmetic would overflow instead of failing a bounds check.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovieFileBadInput,
    ::testing::Values(
        BadCase{"Empty", [](const QByteArray&) { return QByteArray(); }},
        BadCase{"Text", [](const QByteArray&) { return QByteArray("Hello, this is not a movie at all.\n"); }},
        BadCase{"CutInTheHeader", [](const QByteArray& g) { return g.left(g.size() - 100); }},
        BadCase{"CutInTheSound", [](const QByteArray& g) { return g.left(4000); }},
        BadCase{"TrackLargerThanMovieHeader",
                [](const QByteArray& g) { return setBE32(g, offsetOf(g, "trak"), 0x7FFFFFF0); }},
        BadCase{"ChildLargerThanParent",
                [](const QByteArray& g) { return setBE32(g, offsetOf(g, "mdhd"), 5000); }},
        BadCase{"AtomSmallerThanItsHeader",
                [](const QByteArray& g) { return setBE32(g, offsetOf(g, "tkhd"), 3); }},
        BadCase{"MovieHeaderBeyondTheFile",
                [](const QByteArray& g) { return setBE32(g, offsetOf(g, "moov"), 0x40000000); }},
        BadCase{"NoMovieHeader", [](const QByteArray& g) { return g.left(int(offsetOf(g, "moov"))); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MovieFile, MovieWithoutSoundTrackOpensAndSaysSo)
{
    const QString path = make("video.mov", "color=c=red:s=16x16:d=1", {"-c:v", "mjpeg", "-f", "mov"});
    auto m = MovieFile::Open(path);
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->HasSoundTrack());
    EXPECT_EQ(m->TrackCount(), 1);
    EXPECT_EQ(m->TrackMediaType(1), "vide");
    // No sound track gives an empty array, which callers can tell from the eight zero bytes of a
    // movie that has sound but is not playing.
    EXPECT_EQ(m->SoundGetEqualizerBandLevels(1, 8), QByteArray());
}

// ---- Descriptions round-trip through edits that lengthen and shorten them

TEST(MovieFile, DescriptionsRoundTripAndTheSoundStaysTheSame)
{
    const QString path = tone("desc.mov");
    const QByteArray samples = pcm(path);
    // One second is 44100 samples of two bytes, 88200 in all. The check keeps a failed decode from
    // making the later comparisons pass as empty against empty.
    ASSERT_GT(samples.size(), 80000);
    // The lengths go up and down so that the header has to grow and shrink in turn. The 30000
    // accented letters take two bytes each in UTF-8, 60000 in all, which still fits a 16-bit
    // count. The empty text must survive as an item of its own.
    const QString texts[] = {"short", QString(5000, QChar('L')), "Grüße, 東京 — €", "", "x",
                             QString(30000, QChar(0x00E9)), "back to short"};
    qint64 largest = 0;
    for (const QString& text : texts) {
        {
            auto m = MovieFile::Open(path);
            ASSERT_TRUE(m);
            ASSERT_TRUE(m->SetUserDataText(ED1, 1, text));
            ASSERT_TRUE(m->CommitChanges()) << m->LastError().toStdString();
        }
        auto again = MovieFile::Open(path);
        ASSERT_TRUE(again);
        // Writing item 1 again replaces it; a count of 2 would mean that the edit had added an
        // item.
        EXPECT_EQ(again->UserDataCount(ED1), 1);
        EXPECT_EQ(again->GetUserDataText(ED1, 1), text);
        // The raw item starts with the 16-bit byte count and the 16-bit language, so the text
        // begins at byte 4.
        EXPECT_EQ(again->GetUserData(ED1, 1).mid(4), text.toUtf8());
        EXPECT_EQ(pcm(path), samples);
        // The last round is included in this peak, so the strict comparison after the loop holds
        // only if the final file is shorter than it was after some earlier round.
        largest = std::max(largest, QFile(path).size());
    }
    // Space freed by earlier headers is used again: the file does not keep growing.
    EXPECT_LT(QFile(path).size(), largest);
    EXPECT_EQ(probe(path, "codec_name"), "adpcm_ima_qt");
}

// Both objects read the file before either saves. Each commit must therefore add its own changes
// to what the file holds now; writing back the header it read at opening would undo the other
// object's save.
TEST(MovieFile, TwoObjectsOnOneFileKeepEachOthersSaves)
{
    const QString path = tone("two.mov");
    auto knobs = MovieFile::Open(path);
    auto desc = MovieFile::Open(path);
    ASSERT_TRUE(knobs && desc);
    ASSERT_TRUE(desc->SetUserDataText(ED1, 1, "first description"));
    ASSERT_TRUE(desc->CommitChanges());
    ASSERT_TRUE(knobs->SetTrackVolume(1, 320));
    ASSERT_TRUE(knobs->SetTrackTreble(1, -85));
    ASSERT_TRUE(knobs->SetTrackBass(1, 170));
    // This object has not seen the description saved above, so its commit is the first that could
    // lose it.
    ASSERT_TRUE(knobs->CommitChanges());
    ASSERT_TRUE(desc->SetUserDataText(INF, 1, "sticky"));
    ASSERT_TRUE(desc->CommitChanges());

    auto m = MovieFile::Open(path);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetUserDataText(ED1, 1), "first description");
    EXPECT_EQ(m->GetUserDataText(INF, 1), "sticky");
    EXPECT_EQ(m->TrackVolume(1), 320);
    EXPECT_EQ(m->TrackTreble(1), -85);
    EXPECT_EQ(m->TrackBass(1), 170);
    // The older object's own view is brought up to date by its commit.
    EXPECT_EQ(knobs->GetUserDataText(ED1, 1), "first description");
}

// The limit is in encoded bytes. An accented letter such as U+00E9 takes two, so MaxUserDataText /
// 2 + 1 of them are one or two bytes too many although the character count is far below the limit.
TEST(MovieFile, TextLongerThanAnItemHoldsIsRefused)
{
    const QString path = tone("long.mov");
    const QByteArray before = readAll(path);
    auto m = MovieFile::Open(path);
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->SetUserDataText(ED1, 1, QString(MovieFile::MaxUserDataText + 1, QChar('a'))));
    EXPECT_FALSE(m->LastError().isEmpty());
    // Multi-byte characters count in bytes.
    EXPECT_FALSE(m->SetUserDataText(ED1, 1, QString(MovieFile::MaxUserDataText / 2 + 1, QChar(0x00E9))));
    // The refused texts must leave nothing pending: the commit succeeds as one without changes and
    // leaves the file byte for byte as it was.
    EXPECT_TRUE(m->CommitChanges());
    EXPECT_EQ(readAll(path), before);
    // Exactly the limit is still accepted. The letter a takes one byte, so the character count
    // read back equals the byte count.
    EXPECT_TRUE(m->SetUserDataText(ED1, 1, QString(MovieFile::MaxUserDataText, QChar('a'))));
    EXPECT_TRUE(m->CommitChanges());
    EXPECT_EQ(MovieFile::Open(path)->GetUserDataText(ED1, 1).size(), MovieFile::MaxUserDataText);
}

// ---- Layouts written by other programs

TEST(MovieFile, ReadsMacRomanItemsAndKeepsAZeroTerminatedUserData)
{
    // Written without an encoder tag, so the user data below is the movie's only one.
    const QString path = make("roman.mov", "sine=duration=1",
                              {"-ac", "1", "-c:a", "adpcm_ima_qt", "-fflags", "+bitexact", "-map_metadata", "-1"});
    // Language 0 marks Mac Roman text, in which 0x8E is é and 0xA5 is a bullet. The four zero
    // bytes end the list of items, so an item added later has to go in front of them, or a reader
    // stopping at the zeros would miss it.
    const QByteArray udta = atom("udta", atom("\xA9" "nam", textEntry("Caf\x8E \xA5", 0)) +
                                             atom("\xA9" "ed2", textEntry("20090101120000|0", 0)) +
                                             QByteArray(4, '\0'));
    // The options above leave moov at the end of the file, as appendToMoov requires. The atom of
    // unknown type is there to show that an edit carries along what it does not understand.
    writeAll(path, appendToMoov(readAll(path), udta + atom("zzzz", "unknown atom")));
    auto m = MovieFile::Open(path);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetUserDataText("\xA9" "nam", 1), QString::fromUtf8("Café •"));
    EXPECT_EQ(m->GetUserDataText("\xA9" "ed2", 1), "20090101120000|0");
    ASSERT_TRUE(m->SetUserDataText(ED1, 1, "added"));
    ASSERT_TRUE(m->CommitChanges());
    auto again = MovieFile::Open(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetUserDataText("\xA9" "nam", 1), QString::fromUtf8("Café •"));
    EXPECT_EQ(again->GetUserDataText(ED1, 1), "added");
    EXPECT_TRUE(readAll(path).contains("unknown atom"));
    EXPECT_EQ(probe(path, "codec_name"), "adpcm_ima_qt");
}

// An atom whose 32-bit size is 1 keeps its real size in the eight bytes after the type.
TEST(MovieFile, EditsAMovieWithA64BitSoundSize)
{
    const QString path = tone("wide.mov");
    QByteArray d = readAll(path);
    const auto top = topAtoms(d);
    // The patch relies on this order: an 8-byte "wide" directly before the mdat.
    ASSERT_GE(top.size(), 3);
    ASSERT_EQ(top[1].type, QByteArray("wide"));
    // "wide" + "mdat" become one mdat with a 64-bit size: no sample moves.
    QByteArray header = setBE32(QByteArray(8, 0), 0, 1).left(4) + "mdat" + QByteArray(8, 0);
    // The merged atom starts 8 bytes earlier and ends at the same place, so its size grows by 8.
    // An mdat at 28 with size 23468 ends at 23496; starting at 20 it needs 23476.
    qToBigEndian(quint64(top[2].size + 8), header.data() + 8);
    // Two 8-byte headers give way to one of 16 bytes, so the file length and the sample offsets
    // held in moov remain right.
    d.replace(int(top[1].offset), 16, header);
    writeAll(path, d);
    // Decoded after the patch, so this also shows that ffmpeg accepts the altered file before the
    // edit is judged.
    const QByteArray samples = pcm(path);
    auto m = MovieFile::Open(path);
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->SetUserDataText(ED1, 1, "sixty-four"));
    ASSERT_TRUE(m->CommitChanges()) << m->LastError().toStdString();
    EXPECT_EQ(MovieFile::Open(path)->GetUserDataText(ED1, 1), "sixty-four");
    EXPECT_EQ(pcm(path), samples);
}

// Version-2 sound descriptions (rates above 65535 Hz) keep rate, channels and bits in
// their own places.
TEST(MovieFile, ReadsAVersionTwoSoundDescription)
{
    struct Case {
        const char* codec;
        int channels;
        int bits;
        const char* tag;
    };
    // The two cases differ in channels, bits and byte order, so a reader that returned fixed
    // values would fail one of them.
    for (const Case& c : {Case{"pcm_s16le", 1, 16, "lpcm"}, Case{"pcm_s24be", 2, 24, "lpcm"}}) {
        SCOPED_TRACE(c.codec);
        const QString path = make(QStringLiteral("v2-%1.mov").arg(c.codec), "sine=frequency=1000:sample_rate=96000:duration=1",
                                  {"-ac", QString::number(c.channels), "-c:a", c.codec});
        const QByteArray d = readAll(path);
        const int stsd = d.indexOf("stsd");
        ASSERT_GT(stsd, 0);
        // From the type code, 4 bytes skip the code itself, 8 the version, flags and entry count,
        // and 16 the entry's size, format, reserved bytes and data reference index. The
        // description's version comes next.
        ASSERT_EQ(qFromBigEndian<quint16>(d.constData() + stsd + 4 + 8 + 16), 2) << "not a version-2 description";
        auto m = MovieFile::Open(path);
        ASSERT_TRUE(m);
        const auto f = m->Format();
        EXPECT_EQ(f.codec, c.tag);
        EXPECT_EQ(f.sampleRate, 96000);
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.sampleSize, c.bits);
    }
}

// The room left after a header placed into a free run of more than 4 GiB keeps its size.
TEST(MovieFile, AFreeRunBeyondFourGigabytesKeepsItsSize)
{
    const QString path = tone("huge-free.mov");
    const QByteArray d = readAll(path);
    const auto top = topAtoms(d);
    ASSERT_EQ(top.back().type, QByteArray("moov"));
    const qint64 moovAt = top.back().offset;
    // 5 GiB is 5368709120, above the 32-bit limit of 4294967296. A size cut to 32 bits would come
    // out as 1 GiB, and the walk below would land inside the free run.
    const qint64 gap = 5LL << 30;   // a sparse 5 GiB free atom between the sound and the header
    QByteArray freeHeader(16, 0);
    // A 32-bit size of 1 announces the 64-bit size written after the type; that size includes
    // these 16 header bytes.
    qToBigEndian(quint32(1), freeHeader.data());
    freeHeader.replace(4, 4, "free");
    qToBigEndian(quint64(gap), freeHeader.data() + 8);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Cuts moov off the file; it is written again from d, which was read before. The mdat does
        // not move, so the sample offsets in moov stay valid.
        ASSERT_TRUE(f.resize(moovAt));
        ASSERT_TRUE(f.seek(moovAt));
        f.write(freeHeader);
        // Seeking past the end and writing there leaves a hole, so the gap takes hardly any disk
        // space where the file system supports sparse files.
        ASSERT_TRUE(f.seek(moovAt + gap));
        f.write(d.mid(int(moovAt)));
    }
    auto m = MovieFile::Open(path);
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->SetUserDataText(ED1, 1, "far away"));
    ASSERT_TRUE(m->CommitChanges()) << m->LastError().toStdString();
    // Every top-level atom is one we know, and they cover the file exactly.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    qint64 at = 0;
    // Steps from atom to atom by their declared sizes. A wrong size ends on an unknown type, a
    // short read or an end that is not the file's end.
    while (at < f.size()) {
        ASSERT_TRUE(f.seek(at));
        const QByteArray h = f.read(16);
        ASSERT_EQ(h.size(), 16);
        quint64 size = qFromBigEndian<quint32>(h.constData());
        if (size == 1) size = qFromBigEndian<quint64>(h.constData() + 8);
        const QByteArray type = h.mid(4, 4);
        EXPECT_TRUE(type == "ftyp" || type == "wide" || type == "mdat" || type == "free" || type == "moov") << type.toHex().constData();
        // A size below the 8-byte header is invalid, and a size of 0 would keep the loop on the
        // same atom forever.
        ASSERT_GE(size, 8u);
        at += qint64(size);
    }
    EXPECT_EQ(at, f.size());
    f.close();
    EXPECT_EQ(MovieFile::Open(path)->GetUserDataText(ED1, 1), "far away");
}

// A file renamed or removed behind the object's back is not brought back empty.
TEST(MovieFile, ACommitNeverCreatesTheFile)
{
    const QString path = tone("gone.mov");
    auto m = MovieFile::Open(path);
    ASSERT_TRUE(m);
    ASSERT_TRUE(QFile::rename(path, path + ".elsewhere"));
    // The setter still succeeds with the file gone; the commit has to report the loss.
    ASSERT_TRUE(m->SetUserDataText(ED1, 1, "lost?"));
    EXPECT_FALSE(m->CommitChanges());
    EXPECT_FALSE(m->LastError().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(MovieFile, DeletesAVideoTrackAndKeepsTheSound)
{
    // The options hold a second input, which works because make() places them after its own input
    // and before the output name. The maps put the sound first, so the video is track 2.
    const QString path = make("pic.mov", "sine=frequency=500:duration=1",
                              {"-f", "lavfi", "-i", "color=c=blue:s=16x16:d=1", "-map", "0:a", "-map", "1:v",
                               "-c:a", "adpcm_ima_qt", "-ac", "1", "-c:v", "mjpeg", "-f", "mov"});
    const QByteArray samples = pcm(path);
    auto m = MovieFile::Open(path);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->TrackCount(), 2);
    ASSERT_TRUE(m->DeleteVideoTracks());
    // The count drops at once in the object, before the commit writes it.
    EXPECT_EQ(m->TrackCount(), 1);
    ASSERT_TRUE(m->CommitChanges());
    auto again = MovieFile::Open(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->TrackCount(), 1);
    EXPECT_EQ(again->TrackMediaType(1), "soun");
    QString streams;
    // ffprobe prints one line per stream, so a video stream left behind would add a line and break
    // the exact match.
    zbtest::run("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", path}, &streams);
    EXPECT_EQ(streams.trimmed(), "audio");
    EXPECT_EQ(pcm(path), samples);
}

TEST(MovieFile, OtherKindsAreReadOnly)
{
    const QString path = make("ro.wav", "sine=duration=1", {"-ac", "1"});
    const QByteArray before = readAll(path);
    auto m = MovieFile::Open(path);
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->SetUserDataText(ED1, 1, "x"));
    EXPECT_FALSE(m->SetTrackVolume(1, 100));
    EXPECT_EQ(m->UserDataCount(ED1), 0);
    // The refused edits leave nothing to write, so the commit counts as a success even on a
    // read-only kind.
    EXPECT_TRUE(m->CommitChanges());
    EXPECT_EQ(readAll(path), before);
}

// ---- A commit cut off at any step leaves a movie that opens

class MovieFileCutOffCommit : public ::testing::TestWithParam<int> {};

// The child dies at the given commit step and the parent examines the file it leaves. Exit code 0
// means the step was reached, 2 that the movie did not open, and 3 that the commit returned
// without reaching the step.
TEST_P(MovieFileCutOffCommit, LeavesAMovieThatOpensAndCommitsAgain)
{
    const QString path = tone("cut.mov");
    {
        auto m = MovieFile::Open(path);
        ASSERT_TRUE(m->SetUserDataText(ED1, 1, "old"));
        ASSERT_TRUE(m->CommitChanges());
    }
    const QByteArray samples = pcm(path);
    const int cutAt = GetParam();
    // A separate process is needed because the cut ends the whole process, which would otherwise
    // be the test runner.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child's own memory only, so the parent's commits further down run through.
        MovieFile::CommitStepHook = [cutAt](int step) {
            // _exit skips destructors, exit handlers and buffered output, so nothing gets a chance
            // to finish or tidy the commit.
            if (step == cutAt) ::_exit(0);
        };
        auto m = MovieFile::Open(path);
        if (!m) ::_exit(2);
        // Much longer than "old", so the item has to grow.
        m->SetUserDataText(ED1, 1, QString(3000, QChar('n')));
        m->CommitChanges();
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    QString error;
    auto m = MovieFile::Open(path, &error);
    ASSERT_TRUE(m) << error.toStdString();
    // Which text is found depends on the step, but it must be wholly the old or wholly the new
    // one.
    const QString text = m->GetUserDataText(ED1, 1);
    EXPECT_TRUE(text == "old" || text == QString(3000, QChar('n'))) << text.left(20).toStdString();
    EXPECT_EQ(pcm(path), samples);
    // The next commit has to cope with whatever the interrupted one left in the file.
    ASSERT_TRUE(m->SetUserDataText(ED1, 1, "after"));
    ASSERT_TRUE(m->CommitChanges()) << m->LastError().toStdString();
    EXPECT_EQ(MovieFile::Open(path)->GetUserDataText(ED1, 1), "after");
    EXPECT_EQ(pcm(path), samples);
}

// Each number must be a step that the commit reaches. If the steps are renumbered or reduced, the
// child exits with 3 and the case fails.
INSTANTIATE_TEST_SUITE_P(Steps, MovieFileCutOffCommit, ::testing::Values(1, 2, 3, 4));

}  // namespace
