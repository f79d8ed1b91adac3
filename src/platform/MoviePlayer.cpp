#include "platform/MoviePlayer.h"

namespace platform {

class PlayerOutput {};

MoviePlayer::MoviePlayer(QObject* parent) : QObject(parent) {}
MoviePlayer::~MoviePlayer() = default;
void MoviePlayer::SetMovie(std::shared_ptr<MovieFile> movie) { mMovie = std::move(movie); }
void MoviePlayer::Play() {}
void MoviePlayer::Stop() {}
bool MoviePlayer::IsPlaying() const { return false; }
double MoviePlayer::Position() const { return 0; }
void MoviePlayer::SetPosition(double) {}
double MoviePlayer::Rate() const { return 1.0; }
void MoviePlayer::SetRate(double) {}
bool MoviePlayer::Looping() const { return false; }
void MoviePlayer::SetLooping(bool) {}
int MoviePlayer::Volume() const { return 256; }
void MoviePlayer::SetVolume(int) {}
int MoviePlayer::Treble() const { return 0; }
void MoviePlayer::SetTreble(int) {}
int MoviePlayer::Bass() const { return 0; }
void MoviePlayer::SetBass(int) {}
int MoviePlayer::Balance() const { return 0; }
void MoviePlayer::SetBalance(int) {}
qint64 MoviePlayer::FramesDelivered() const { return 0; }
int MoviePlayer::OutputRate() const { return 44100; }
double MoviePlayer::FirstSampleLatencyMs() const { return 0; }
void MoviePlayer::finished() {}

}  // namespace platform
