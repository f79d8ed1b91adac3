#pragma once
// RecordingModule: the message store and the recording engine. One namespace over several
// files of this folder (store, capture, playback, descriptions, equalizer, hand-offs);
// this header is where a reader starts.

#include "platform/Array.h"
#include "platform/FolderItem.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {
class MovieFile;
class SoundGrabber;
}

namespace RecordingModule {

// ======== The message store: folder loading, names and titles, the current message,
// ======== reminder hand-off, legacy names

// [channel 0..11][message 0..201][field 0..5]; field 1 the file name, 2 the title,
// 3 the description and 4 the duration in whole seconds (filled on first need).
inline platform::Array3<QString> RecordingsArray(11, 201, 5);
inline platform::Array<int> MessagesInChannel(11);
inline QStringList RemindersArray;
inline platform::FolderItem RecordingsFolder;

inline int RecordingNumber = 0;
inline platform::FolderItem ActiveRecordingFile;
inline std::shared_ptr<platform::MovieFile> ActiveRecording;
inline bool AtEnd = false;
inline bool LoadingNow = false;   // the loader runs: operations on the store refuse

void LoadRecordings();
void ReLoadRecordings();
void ReLoadiPhoneChannel();
void ResetRecordingNumber();
void ActivateRecording();

// ======== Capture: the sound channel, recording control, the sound-input settings

inline std::shared_ptr<platform::SoundGrabber> q;
inline bool RecordingNow = false;
inline bool PausedNow = false;
inline platform::FolderItem RecordingFile;
inline QDateTime RecordingStartTime;
inline double mPrePausedRecordingTime = 0;
inline bool TimedRecording = false;
inline QDateTime TimedRecordingStartTime;
inline double TimedRecordingDuration = 0;

// Settings of new recordings (preferences fields 20, 45..49, 55)
inline QString QTCompression;
inline int SampleSize = 0;
inline int SoundChannels = 0;
inline double SampleRate = 0;
inline int SoundPlaythrough = 0;
inline int SoundVolume = 0;
inline int mRecording_Format = 0;
inline bool mUseQuickTime = false;
inline bool mUseWaveAudio = false;

// Whose recording runs: the recorder's, or a voice sticky's (which has a stop of its own).
enum class RecordingOwner { None, Recorder, Sticky };
inline RecordingOwner RecordingBy = RecordingOwner::None;
// Set by a sticky while it records: ends that recording the sticky's way.
inline std::function<void()> StickyStopRecording;

// Before LoadRecordings at start-up: captures cut short by a crash become whole movies.
void RecoverInterruptedRecordings();
// Creates a new recording file "<prefix><14-digit stamp>_.mov" exclusively through the
// grabber, moving the stamp on to the next free second when a name is taken.
platform::FolderItem CreateRecordingFile(const QString& prefix);
// The output's segment size for that many free bytes on the recordings folder's volume.
double MaximumSegmentSize(double freeBytes);
bool QTComponentsAvailable();
void CheckQuickTime();
void InitializeSoundChannels();
void CloseSoundChannel();
void GetSoundPreferences(bool showDialog);
void RecordMessage();
void PauseRecording();
void StopRecording();
bool IdleTiming();

// ======== Playback, descriptions, equalizer levels, hand-offs and export

inline bool PlayingNow = false;

void PlayMessage();

}  // namespace RecordingModule
