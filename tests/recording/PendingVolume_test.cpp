/*
 * Checks that a volume changed in memory reaches the file of its own message when the current
 * message is replaced. The test sets 128 on message 1, marks it as pending, runs one of three
 * replacing calls and then reads both files back. The open movie, the pending flag and the message
 * number are globals, so they are set before the call.
 */
#include "EngineFixture.h"

#include <functional>

using namespace enginefix;
namespace RM = RecordingModule;

namespace {

// Opens the file again, so a change still held in memory does not show. Gives -1 if it cannot be
// opened.
int volumeOnDisk(const QString& path)
{
    auto m = platform::MovieFile::Open(path);
    return m ? m->TrackVolume(m->SoundTrack(1)) : -1;
}

struct Replacing {
    const char* name;
    std::function<void()> replace;
};
void PrintTo(const Replacing& c, std::ostream* os) { *os << c.name; }

class PendingVolume : public Engine, public ::testing::WithParamInterface<Replacing> {};

// A volume set during playback belongs to the message it was set on, whatever replaces
// the current message before the player stops.
TEST_P(PendingVolume, IsWrittenToItsOwnMessageBeforeTheCurrentOneIsReplaced)
{
    const QString first = addMessage(1, "001 20240101120000_.mov");
    const QString second = addMessage(1, "001 20240101120001_.mov");
    makeCurrent(1, 1);
    RM::ActiveRecording->SetTrackVolume(RM::ActiveRecording->SoundTrack(1), 128);
    GlobalModule::VolumeChanged = true;
    // The number already points at message 2 while the movie of message 1 is open, so a write that
    // went by the number would hit the wrong file.
    RM::RecordingNumber = 2;
    GetParam().replace();
    EXPECT_FALSE(GlobalModule::VolumeChanged);
    // A new title renames the file.
    const QString now = QFile::exists(first) ? first : folder + QLatin1Char('/') + RM::RecordingsArray(1, 1, 1);
    EXPECT_EQ(volumeOnDisk(now), 128) << now.toStdString();
    EXPECT_EQ(volumeOnDisk(second), 256);
    // Nothing pending: nothing written.
    auto again = platform::MovieFile::Open(second);
    // The flag is false by now, so the 64 stays in memory and the file keeps 256.
    RM::ActiveRecording = again;
    again->SetTrackVolume(again->SoundTrack(1), 64);
    RM::CommitPendingVolume();
    EXPECT_EQ(volumeOnDisk(second), 256);
}

INSTANTIATE_TEST_SUITE_P(
    Replacements, PendingVolume,
    ::testing::Values(Replacing{"ActivateRecording", [] { RM::ActivateRecording(); }},
                      Replacing{"ReLoadRecordings", [] { RM::ReLoadRecordings(); }},
                      Replacing{"SetMessageTitle",
                                [] {
                                    RM::RecordingNumber = 1;
                                    RM::SetMessageTitle(QStringLiteral("Renamed"));
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
