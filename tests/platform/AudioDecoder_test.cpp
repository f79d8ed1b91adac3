// Decoding files whose headers lie or whose samples are not numbers: the decoder gives the
// sound the file really holds, and the player takes it, without throwing or crashing.

#include "platform/AudioDecoder.h"
#include "platform/MoviePlayer.h"

#include "MovieFixtures.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

using platform::AudioDecoder::Decode;
using platform::MovieFile;
using platform::MoviePlayer;
using platform::PcmBuffer;
using namespace moviefix;

namespace {

// Sets the duration (and, when scale is not 0, the time scale) of a version-0 'mvhd' or
// 'mdhd'. A track's time scale also times its samples, so the track cases keep it.
QByteArray setTimes(QByteArray d, const char* type, quint32 scale, quint32 duration)
{
    const qsizetype at = d.indexOf(QByteArray(type, 4));
    EXPECT_GT(at, 0) << type;
    if (at <= 0) return d;
    char* payload = d.data() + at + 4;
    EXPECT_EQ(payload[0], 0) << type << " is not version 0";
    if (scale) qToBigEndian(scale, payload + 12);
    qToBigEndian(duration, payload + 16);
    return d;
}

struct LyingCase {
    const char* name;
    quint32 movieScale;      // the movie's claim (0 duration: left alone)
    quint32 movieDuration;
    quint32 trackDuration;   // the sound track's claim, in its own scale (0: left alone)
};
void PrintTo(const LyingCase& c, std::ostream* os) { *os << c.name; }

class AudioDecoderLyingDuration : public ::testing::TestWithParam<LyingCase> {};

TEST_P(AudioDecoderLyingDuration, DecodesTheSoundTheFileHolds)
{
    const LyingCase& c = GetParam();
    QByteArray bytes = readAll(tone("good.mov"));
    if (c.movieDuration) bytes = setTimes(bytes, "mvhd", c.movieScale, c.movieDuration);
    if (c.trackDuration) bytes = setTimes(bytes, "mdhd", 0, c.trackDuration);
    const QString path = zbtest::home() + "/lying.mov";
    writeAll(path, bytes);

    PcmBuffer pcm;
    QString error;
    bool ok = false;
    EXPECT_NO_THROW(ok = Decode(path, "mov", pcm, &error));
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_NEAR(pcm.duration(), 1.0, 0.05);

    auto movie = MovieFile::Open(path);
    ASSERT_TRUE(movie);
    MoviePlayer player;
    EXPECT_NO_THROW(player.SetMovie(movie));
    player.SetPosition(1e9);
    EXPECT_NEAR(player.Position(), 1.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioDecoderLyingDuration,
    ::testing::Values(LyingCase{"MovieClaimsOneHundredCenturies", 1, 0xFFFFFFFFu, 0},
                      LyingCase{"MovieClaimsAYear", 1, 365u * 24 * 3600, 0},
                      LyingCase{"TrackClaimsADay", 0, 0, 0xFFFFFFFFu},
                      LyingCase{"BothClaimTooMuch", 1, 0xFFFFFFFFu, 0xFFFFFFFFu}),
    [](const auto& info) { return std::string(info.param.name); });

// A 32-bit float WAV file of the given samples (mono, 44.1 kHz).
QByteArray floatWave(const std::vector<float>& samples)
{
    auto le32 = [](quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; };
    auto le16 = [](quint16 v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; };
    QByteArray data(qsizetype(samples.size() * 4), 0);
    for (size_t i = 0; i < samples.size(); ++i) {
        quint32 bits;
        std::memcpy(&bits, &samples[i], 4);
        qToLittleEndian(bits, data.data() + i * 4);
    }
    const QByteArray fmt = le16(3) + le16(1) + le32(44100) + le32(44100 * 4) + le16(4) + le16(32);
    const QByteArray body = QByteArray("WAVE") + "fmt " + le32(quint32(fmt.size())) + fmt + "data" +
                            le32(quint32(data.size())) + data;
    return QByteArray("RIFF") + le32(quint32(body.size())) + body;
}

TEST(AudioDecoder, SamplesThatAreNotNumbersDecodeAsSilence)
{
    std::vector<float> samples(4410);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(float(i) * 0.14f);
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::signaling_NaN()};
    for (size_t k = 0; k < std::size(bad); ++k) samples[100 + k * 1000] = bad[k];
    const QString path = zbtest::home() + "/odd.wav";
    writeAll(path, floatWave(samples));

    PcmBuffer pcm;
    QString error;
    ASSERT_TRUE(Decode(path, "wav", pcm, &error)) << error.toStdString();
    ASSERT_EQ(pcm.samples.size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        ASSERT_TRUE(std::isfinite(pcm.samples[i])) << "sample " << i;
        if (std::isfinite(samples[i])) EXPECT_FLOAT_EQ(pcm.samples[i], samples[i]) << "sample " << i;
        else EXPECT_EQ(pcm.samples[i], 0.0f) << "sample " << i;
    }
}



// A playlist, whatever it is named, is never followed to another file's sound.
TEST(AudioDecoderInput, OpensOnlyTheKindAskedForAndOnlyThatFile)
{
    const QString other = tone("other.wav");
    const QString wav = make("real.wav", "sine=frequency=500:duration=1", {"-ac", "1"});
    const QByteArray playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nfile://" + other.toUtf8() + "\n#EXT-X-ENDLIST\n";
    for (const char* name : {"list.mov", "list.wav", "list.m3u8"}) {
        SCOPED_TRACE(name);
        const QString path = zbtest::home() + "/" + name;
        writeAll(path, playlist);
        for (const char* kind : {"mov", "wav", "caf", "aiff", "", "hls"}) {
            PcmBuffer pcm;
            EXPECT_FALSE(Decode(path, QString::fromLatin1(kind), pcm)) << kind;
            EXPECT_EQ(pcm.frames(), 0) << kind;
        }
        EXPECT_FALSE(MovieFile::Open(path));
    }
    // The kind asked for, only: a wave file is not read as a movie.
    PcmBuffer pcm;
    EXPECT_FALSE(Decode(wav, QStringLiteral("mov"), pcm));
    EXPECT_TRUE(Decode(wav, QStringLiteral("wav"), pcm));
    EXPECT_NEAR(pcm.duration(), 1.0, 0.05);
}

}  // namespace
