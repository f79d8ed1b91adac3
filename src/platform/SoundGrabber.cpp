#include "platform/SoundGrabber.h"

namespace platform {

class CaptureSession {};

int SoundGrabber::CodeFor(Condition) { return -1; }
std::shared_ptr<SoundGrabber> SoundGrabber::New() { return std::shared_ptr<SoundGrabber>(new SoundGrabber()); }
SoundGrabber::SoundGrabber() = default;
SoundGrabber::~SoundGrabber() = default;
void SoundGrabber::InitGrabber() {}
void SoundGrabber::InitSound() {}
void SoundGrabber::Prepare(bool, bool) {}
void SoundGrabber::SetSoundLevelMeterEnabled(bool) {}
bool SoundGrabber::SoundLevelMeterEnabled() const { return false; }
int SoundGrabber::GetSoundLevelMeterValue() const { return 0; }
void SoundGrabber::Close() {}
void SoundGrabber::CreateEmptyMovie(const FolderItem&) {}
void SoundGrabber::SetDataOutput(const FolderItem&, int) {}
SoundGrabberOutput SoundGrabber::NewOutput(const FolderItem& f, int) { return {f, 0}; }
void SoundGrabber::SetAudioOutput(const SoundGrabberOutput&) {}
void SoundGrabber::SetMaximumRecordTime(int t) { mMaxRecordTime = t; }
void SoundGrabber::StartRecord() {}
void SoundGrabber::Pause() {}
void SoundGrabber::Play() {}
bool SoundGrabber::Paused() const { return false; }
void SoundGrabber::Poll() {}
void SoundGrabber::Stop() {}
double SoundGrabber::RecordedSeconds() const { return 0; }
qint64 SoundGrabber::RecordedFrames() const { return 0; }
void SoundGrabber::SetAudioInputParameters(int, int, const QString&) {}
void SoundGrabber::GetAudioInputParameters(int&, int&, QString&) {}
double SoundGrabber::AudioInputRate() const { return 44100; }
void SoundGrabber::SetAudioInputRate(double) {}
int SoundGrabber::AudioVolume() const { return 100; }
void SoundGrabber::SetAudioVolume(int) {}
QByteArray SoundGrabber::AudioSettings() const { return {}; }
void SoundGrabber::SetAudioSettings(const QByteArray&) {}
void SoundGrabber::AskAudioSettings() {}
QList<SoundInputDevice> SoundGrabber::InputDevices() { return {}; }
bool SoundGrabber::CanEncode(const QString&, int) { return false; }
QStringList SoundGrabber::Compressions() { return {}; }
double SoundGrabber::VolumeFreeSize(const FolderItem&) { return 0; }
void SoundGrabber::InjectError(const QString&, int) {}
void SoundGrabber::ClearInjections() {}
void SoundGrabber::SetVolumeFreeSizeOverride(double) {}
bool SoundGrabber::injected(const char*) { return false; }
void SoundGrabber::restartInput() {}

}  // namespace platform
