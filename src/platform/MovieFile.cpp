#include "platform/MovieFile.h"

namespace platform {

struct MovieFile::Track {};

MovieFile::~MovieFile() = default;

std::shared_ptr<MovieFile> MovieFile::Open(const QString&, QString* error)
{
    if (error) *error = QStringLiteral("not yet readable");
    return nullptr;
}

double MovieFile::Duration() const { return mDuration; }
int MovieFile::TrackCount() const { return 0; }
QString MovieFile::TrackMediaType(int) const { return {}; }
int MovieFile::SoundTrack(int) const { return 0; }
MovieFile::SoundFormat MovieFile::Format(int) const { return mSoundFormat; }
int MovieFile::TrackVolume(int) const { return 256; }
bool MovieFile::SetTrackVolume(int, int) { return false; }
int MovieFile::TrackTreble(int) const { return 0; }
bool MovieFile::SetTrackTreble(int, int) { return false; }
int MovieFile::TrackBass(int) const { return 0; }
bool MovieFile::SetTrackBass(int, int) { return false; }
int MovieFile::UserDataCount(const QByteArray&) const { return 0; }
QByteArray MovieFile::GetUserData(const QByteArray&, int) const { return {}; }
QString MovieFile::GetUserDataText(const QByteArray&, int) const { return {}; }
bool MovieFile::SetUserDataText(const QByteArray&, int, const QString&, int) { return false; }
bool MovieFile::DeleteVideoTracks() { return false; }
bool MovieFile::CommitChanges() { return false; }
int MovieFile::SoundSetDefaultEqualizerBands(int) { return 0; }
void MovieFile::SetSoundLevelMeteringEnabled(int, bool) {}
bool MovieFile::SoundLevelMeterInfo(int, int&, int&, int&) const { return false; }
QByteArray MovieFile::SoundGetEqualizerBandLevels(int, int) const { return {}; }

}  // namespace platform
