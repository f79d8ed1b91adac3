/*
 * Exports sound files through MovieExporter and checks the results with ffprobe and with the
 * layer's own reader. An export opens a source, picks an exporter by subtype, may set the sound
 * format, and then converts while a progress callback can watch or cancel. The data goes into a
 * hidden part file beside the target and takes the target's name at the end. The failure tests
 * therefore look at both names: nothing may be left behind, and an earlier file must stay whole.
 */
#include "platform/MovieExporter.h"

#include "MovieFixtures.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>

#include <sys/mount.h>

using platform::MovieExporter;
using platform::MovieFile;

namespace {

// The rate as a fixed-point number with 16 fraction bits: 44100 * 65536 = 2890137600. That is
// beyond a signed 32-bit int, hence the LL.
constexpr qint64 Hz44100Fixed = 44100LL * 65536;
const quint32 Ima4 = 0x696D6134;

struct ExportCase {
    const char* name;
    const char* source;      // the message's file
    QStringList args;
    const char* subtype;
    const char* target;
    const char* codec;       // ffprobe's codec_name of the result
    // Null where the codec has no profile to compare; the check is then skipped.
    const char* profile;
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

// The hidden files an export is written into beside its target, before it takes its name.
QStringList partsBeside(const QString& target)
{
    // The names begin with a dot, so they are listed only with the Hidden flag. Folders count too.
    return QDir(QFileInfo(target).absolutePath()).entryList({".*.part"}, QDir::Files | QDir::Dirs | QDir::Hidden);
}

class MovieExport : public ::testing::TestWithParam<ExportCase> {};

TEST_P(MovieExport, WritesAFileThatFFprobeReadsWithTheMessagesLength)
{
    const ExportCase& c = GetParam();
    const QString src = moviefix::make(c.source, "sine=frequency=700:sample_rate=22050:duration=2.5", c.args);
    auto movie = MovieFile::Open(src);
    ASSERT_TRUE(movie);
    MovieExporter e;
    e.Progress = true;
    double last = 0;
    int calls = 0;
    e.ProgressCallback = [&](double p) {
        // Progress may stand still but not go back, and it must end at exactly 1.0, as checked
        // below. Returning true lets the export go on.
        EXPECT_GE(p, last);
        last = p;
        ++calls;
        return true;
    };
    ASSERT_TRUE(e.OpenExporter(c.subtype, "appl"));
    e.SetSoundFormat(16, Hz44100Fixed, Ima4, 1);
    const QString out = zbtest::home() + "/Desktop/" + c.target;
    ASSERT_TRUE(e.ConvertMovieToFile(*movie, out, "mpg4", "TVOD")) << e.LastErrorText().toStdString();
    EXPECT_EQ(e.Lasterror(), 0);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(last, 1.0);
    EXPECT_EQ(partsBeside(out), QStringList());
    // The codec follows the subtype chosen in OpenExporter, not the format code given to
    // SetSoundFormat. The sources are made at 22050 Hz and one is stereo, so the single channel
    // and 44100 Hz below show that a conversion took place.
    EXPECT_EQ(moviefix::probe(out, "codec_name"), c.codec);
    if (c.profile) {
        EXPECT_EQ(moviefix::probe(out, "profile"), c.profile);
    }
    EXPECT_EQ(moviefix::probe(out, "channels"), "1");
    EXPECT_EQ(moviefix::probe(out, "sample_rate"), "44100");
    // Lengths are compared with 50 ms of leeway, as an encoder works in whole frames.
    EXPECT_NEAR(moviefix::probe(out, "format:duration").toDouble(), movie->Duration(), 0.05);
    // And it is a file our own reader takes too.
    auto back = MovieFile::Open(out);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->Duration(), movie->Duration(), 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MovieExport,
    ::testing::Values(
        ExportCase{"MovToAac", "m.mov", {"-ac", "1", "-c:a", "adpcm_ima_qt"}, "mpg4", "Message 3.m4a", "aac", "LC"},
        ExportCase{"StereoWavToAac", "w.wav", {"-ac", "2"}, "mpg4", "w.m4a", "aac", "LC"},
        ExportCase{"CafToAiff", "c.caf", {"-ac", "1", "-c:a", "pcm_s16le"}, "AIFF", "c.aif", "pcm_s16be", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MovieExporter, RefusesAnUnknownExporterAndAnExistingFileIsReplacedWhole)
{
    MovieExporter e;
    // Both codes have to match: here the second is unknown, and below it is the subtype that is
    // refused. The same object can be used again after a refusal.
    EXPECT_FALSE(e.OpenExporter("mpg4", "xxxx"));
    EXPECT_NE(e.Lasterror(), 0);
    EXPECT_FALSE(e.OpenExporter("MooV", "appl"));

    const QString src = moviefix::tone("x.mov");
    auto movie = MovieFile::Open(src);
    const QString out = zbtest::home() + "/Desktop/x.m4a";
    // The filler is meant to be larger than what the export writes. Had the old file been
    // overwritten from the start without being cut, a long run of z would remain at its end.
    moviefix::writeAll(out, QByteArray(100000, 'z'));
    ASSERT_TRUE(e.OpenExporter("mpg4", "appl"));
    e.SetSoundFormat(16, Hz44100Fixed, Ima4, 1);
    ASSERT_TRUE(e.ConvertMovieToFile(*movie, out, "mpg4", "TVOD"));
    EXPECT_FALSE(moviefix::readAll(out).contains(QByteArray(64, 'z')));
    EXPECT_EQ(moviefix::probe(out, "codec_name"), "aac");
}

TEST(MovieExporter, ACancelledExportLeavesNoFile)
{
    const QString src = moviefix::tone("long.mov", 440, 3.0);
    auto movie = MovieFile::Open(src);
    MovieExporter e;
    // Returning false from the callback cancels, and the call then fails with an error set and
    // neither the target nor a part file left.
    e.ProgressCallback = [](double) { return false; };
    ASSERT_TRUE(e.OpenExporter("mpg4", "appl"));
    const QString out = zbtest::home() + "/Desktop/cancel.m4a";
    EXPECT_FALSE(e.ConvertMovieToFile(*movie, out, "mpg4", "TVOD"));
    EXPECT_NE(e.Lasterror(), 0);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(partsBeside(out), QStringList());
}

// The new file cannot be put in place (here: its temporary name is taken by a folder by
// then): the copy exported earlier stays whole.
TEST(MovieExporter, AFailedReplaceKeepsTheEarlierCopy)
{
    const QString src = moviefix::tone("keep.mov", 440, 2.0);
    auto movie = MovieFile::Open(src);
    ASSERT_TRUE(movie);
    const QString out = zbtest::home() + "/Desktop/keep.m4a";
    QDir().mkpath(zbtest::home() + "/Desktop");
    moviefix::writeAll(out, "the earlier copy");
    MovieExporter e;
    bool swapped = false;
    e.ProgressCallback = [&](double) {
        const QStringList parts = partsBeside(out);
        if (!swapped && parts.size() == 1) {
            const QString part = QFileInfo(out).absolutePath() + "/" + parts[0];
            // Moves the part file aside and puts a folder of the same name in its place. The
            // folder holds another one, so it cannot be removed as an empty one could, and the
            // final step has no file to put at the target. The flag makes this happen once.
            swapped = QFile::rename(part, out + ".moved") && QDir().mkpath(part + "/x");
        }
        return true;
    };
    ASSERT_TRUE(e.OpenExporter("mpg4", "appl"));
    EXPECT_FALSE(e.ConvertMovieToFile(*movie, out, "mpg4", "TVOD"));
    // Without the swap the export would meet no obstacle and the test would prove nothing.
    EXPECT_TRUE(swapped);
    EXPECT_EQ(moviefix::readAll(out), QByteArray("the earlier copy"));
}

TEST(MovieExporterVolumes, AFullDiskIsAFailureAndLeavesNoFile)
{
    // Mounting needs rights an ordinary test run may lack, so the test runs itself in a mount
    // namespace. The string must match this test's suite and name; renaming the test means
    // changing it too.
    if (!zbtest::inMountChild()) return zbtest::runInMountNamespace("MovieExporterVolumes.AFullDiskIsAFailureAndLeavesNoFile");
    const QString src = moviefix::tone("long.mov", 440, 20.0);
    auto movie = MovieFile::Open(src);
    ASSERT_TRUE(movie);
    const QString dir = zbtest::home() + "/tiny";
    QDir().mkpath(dir);
    // Leaves 48 KB of room, too little for twenty seconds of sound in either format, so writing
    // fails partway.
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=48k"), 0);
    for (const char* subtype : {"mpg4", "AIFF"}) {
        SCOPED_TRACE(subtype);
        MovieExporter e;
        ASSERT_TRUE(e.OpenExporter(subtype, "appl"));
        // Wrapped for the comparison because == on two plain char pointers would compare addresses
        // and not the text.
        const QString out = dir + "/full." + (QLatin1String(subtype) == QLatin1String("AIFF") ? "aif" : "m4a");
        EXPECT_FALSE(e.ConvertMovieToFile(*movie, out, subtype, "TVOD"));
        EXPECT_NE(e.Lasterror(), 0);
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_EQ(partsBeside(out), QStringList());
    }
}

}  // namespace
