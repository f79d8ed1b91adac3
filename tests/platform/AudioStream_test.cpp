// Decoding as the player goes: any block, reached forwards, backwards or by a jump, holds
// the samples a whole decode gives there, and only a few blocks are held at a time.

#include "platform/AudioDecoder.h"
#include "platform/AudioStream.h"
#include "platform/CaptureEncoder.h"
#include "platform/MovieFile.h"

#include "MovieFixtures.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cmath>
#include <fcntl.h>

using platform::AudioStream;

namespace {

// Twenty seconds whose tone changes every second, as the recorder writes them.
QString sweep()
{
    return moviefix::make("sweep.mov", "aevalsrc=0.4*sin(2*PI*(200+100*floor(t))*t):s=44100:d=20",
                          {"-ac", "1", "-c:a", "adpcm_ima_qt"});
}

TEST(AudioStream, EveryBlockHoldsWhatAWholeDecodeGivesInAnyOrder)
{
    const QString path = sweep();
    platform::PcmBuffer whole;
    ASSERT_TRUE(platform::AudioDecoder::Decode(path, "mov", whole));
    auto s = AudioStream::Open(path, "mov", 20.0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->SampleRate(), 44100);
    EXPECT_EQ(s->Channels(), 1);
    EXPECT_EQ(s->Frames(), 20 * 44100);
    const qint64 last = (s->Frames() - 1) / AudioStream::BlockFrames;
    // Forwards from the start, a jump to the end and backwards, jumps back and forth.
    std::vector<std::pair<qint64, bool>> order;
    for (qint64 b = 0; b < 5; ++b) order.push_back({b, true});
    for (qint64 b = last; b > last - 5; --b) order.push_back({b, false});
    for (qint64 b : {qint64(20), qint64(3), last / 2, qint64(1), last}) order.push_back({b, true});
    for (const auto& [index, forward] : order) {
        SCOPED_TRACE(testing::Message() << "block " << index << (forward ? " forwards" : " backwards"));
        s->SetHead(double(index * AudioStream::BlockFrames) + (forward ? 0 : AudioStream::BlockFrames - 1), forward);
        const AudioStream::Block block = s->WaitForBlock(index, 5000);
        ASSERT_TRUE(block);
        const qint64 first = index * AudioStream::BlockFrames;
        const qint64 n = std::min<qint64>(AudioStream::BlockFrames, s->Frames() - first);
        ASSERT_EQ(qint64(block->size()), n);
        // IMA 4:1 decoding after a jump may differ in the last bits (its decoder keeps a
        // predictor across packets); one frame out of place differs far more.
        int different = 0;
        for (qint64 i = 0; i < n; ++i) different += std::abs((*block)[size_t(i)] - whole.samples[size_t(first + i)]) > 0.02f;
        EXPECT_EQ(different, 0);
    }
}

TEST(AudioStream, DecodesAheadInTheDirectionOfPlayAndLetsGoOfTheRest)
{
    auto s = AudioStream::Open(sweep(), "mov", 20.0);
    ASSERT_TRUE(s);
    const qint64 last = (s->Frames() - 1) / AudioStream::BlockFrames;
    ASSERT_GT(last, 40);
    // Played backwards from the end: the blocks before it come without being asked for.
    s->SetHead(double(s->Frames() - 1), false);
    ASSERT_TRUE(s->WaitForBlock(last, 5000));
    EXPECT_TRUE(s->WaitForBlock(last - 3, 5000));
    // Walked through from start to end, it never holds more than a few blocks.
    int most = 0;
    for (qint64 b = 0; b <= last; ++b) {
        s->SetHead(double(b * AudioStream::BlockFrames), true);
        ASSERT_TRUE(s->WaitForBlock(b, 5000));
        most = std::max(most, s->BlocksHeld());
    }
    EXPECT_LE(most, 20);
    EXPECT_LT(most, last / 2);
}

// A message kept in its fragments (a full disk) reads the same, also backwards.
TEST(AudioStream, AFragmentedMovieGivesTheSameBlocks)
{
    const QString path = zbtest::home() + "/fragmented.mov";
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        platform::CaptureEncoder enc;
        ASSERT_EQ(enc.Open(fd, {QStringLiteral("ima4"), 16, 1, 44100}, {false, 1, 44100}), 0);
        std::vector<qint16> second(44100);
        for (int s = 0; s < 3; ++s) {
            for (int i = 0; i < 44100; ++i) second[size_t(i)] = qint16(12000 * std::sin(2 * M_PI * (300 + 200 * s) * i / 44100.0));
            ASSERT_EQ(enc.Write(reinterpret_cast<const char*>(second.data()), 44100), 0);
            ASSERT_EQ(enc.Sync(), 0);
        }
    }
    ASSERT_TRUE(platform::MovieFile::LooksFragmented(path));
    platform::PcmBuffer whole;
    ASSERT_TRUE(platform::AudioDecoder::Decode(path, "mov", whole));
    auto s = AudioStream::Open(path, "mov", platform::MovieFile::Open(path)->Duration());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Frames(), whole.frames());
    for (qint64 index : {7, 2, 5, 0, 6}) {
        SCOPED_TRACE(index);
        s->SetHead(double(index * AudioStream::BlockFrames), false);
        const AudioStream::Block block = s->WaitForBlock(index, 5000);
        ASSERT_TRUE(block);
        const qint64 first = index * AudioStream::BlockFrames;
        int different = 0;
        for (size_t i = 0; i < block->size(); ++i) different += std::abs((*block)[i] - whole.samples[size_t(first) + i]) > 0.02f;
        EXPECT_EQ(different, 0);
    }
}

// A header that claims far more than the file holds: the stream ends where the sound does.
TEST(AudioStream, AFileThatEndsEarlyEndsTheStreamThere)
{
    auto s = AudioStream::Open(moviefix::tone("short.mov", 440, 1.0), "wav", 0);
    EXPECT_FALSE(s) << "a movie is not opened as another kind";
    s = AudioStream::Open(moviefix::tone("short2.mov", 440, 1.0), "mov", 3600.0);
    ASSERT_TRUE(s);
    EXPECT_NEAR(double(s->Frames()) / 44100, 1.0, 0.05);
}

}  // namespace
