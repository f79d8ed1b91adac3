#pragma once
// RecordingModule: the message store and the recording engine. One namespace over several
// files of this folder (store, capture, playback, descriptions, equalizer, hand-offs);
// this header is where a reader starts.

#include "platform/Array.h"
#include "platform/FolderItem.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

namespace platform {
class MovieFile;
class NamedMutex;
class SoundGrabber;
}

namespace RecordingModule {

// ======== The message store: folder loading, names and titles, the current message,
// ======== reminder hand-off, legacy names

// [channel 0..11][message 0..201][field 0..5]; field 1 the file name, 2 the title,
// 3 the description and 4 the duration in whole seconds (filled on first need).
inline platform::Array3<QString> RecordingsArray(11, 201, 5);
inline platform::Array<int> MessagesInChannel(22);
// One entry per reminder queued in the recordings folder (read at every load, added to as
// reminders are set): due seconds | repeat digit | file name | title.
inline QStringList RemindersArray;
inline platform::FolderItem RecordingsFolder;

inline int RecordingNumber = 0;
inline platform::FolderItem ActiveRecordingFile;
// The current message's movie as far as it is open: nullptr while it is still to be opened
// (ActiveRecordingToOpen), after it was let go, and when it could not be used. What needs
// the movie asks CurrentMovie(); painting reads this and never opens a file.
inline std::shared_ptr<platform::MovieFile> ActiveRecording;
// Set when a message was made current without opening its movie; cleared when CurrentMovie
// opens it and when ReleaseCurrentMovie lets it go.
inline bool ActiveRecordingToOpen = false;
inline bool AtEnd = false;
inline bool LoadingNow = false;   // the loader runs: operations on the store refuse
extern std::unique_ptr<platform::NamedMutex> appMutex;   // only while the helper is looked for

void LoadRecordings();
void ReLoadRecordings();
void ReLoadiPhoneChannel();
void ResetRecordingNumber();
// When the current message's movie is opened: at once, or at the first need of it (the
// start-up's load, which opens no message file).
enum class MovieOpening { Now, AtFirstNeed };
// Makes the message at (Channel, RecordingNumber) current as ActiveRecordingFile: an empty
// entry reloads the store (message 57), a file that is not there moves the number on
// (message 55). Its movie is then opened as `opening` says, with CurrentMovie's checks.
void ActivateRecording(MovieOpening opening = MovieOpening::Now);
// The current message's movie, opened here when it is still to be opened. A file that is
// no movie, or has no sound track, is then reported (beep, message 54) and handed to the
// recorder's deletion, which makes the next message current; `damaged`, when given, says
// so. Returns ActiveRecording as it is then: the movie of the message current at the
// return (nullptr when none is open). Never called while painting.
std::shared_ptr<platform::MovieFile> CurrentMovie(bool* damaged = nullptr);
// Lets go of the current message's movie; it is not opened again until a message is made
// current.
void ReleaseCurrentMovie();
// A volume set with the knob during playback is written to the current message's file;
// called before ActiveRecording is replaced or released, so it never reaches another one.
void CommitPendingVolume();
// When the message file of that name in the recordings folder was made: its birth time,
// else the stamp its name carries (yyyyMMddHHmmss after the three-digit channel); invalid
// when neither is known.
QDateTime MessageDate(const QString& fileName);
void ClearRecordingPicture(const platform::FolderItem& file);

// True while the loader runs, after the Low sound: every operation on the store asks this
// first and does nothing when it answers true.
bool RefuseWhileLoading();

// Takes message n of a channel out of the store: the later ones move up, the freed entry
// is emptied in every field and the count falls by one.
void RemoveFromStore(int channel, int message);
// Fields 3 and 4 of a message, read from its file the first time they are asked for.
QString MessageDescription(int channel, int message);
QString MessageDuration(int channel, int message);
// After a description save: field 3 follows the file.
void StoreDescription(int channel, int message, const QString& description);

// Names and titles
QString DTFileName();
// The same with another prefix in place of the channel digits (the stickies' "00S").
QString DTFileName(const QString& prefix);
void SetMessageTitle(const QString& title);
void SaveMessageTitle(int channel, int message, const QString& title);
// The channel a name belongs to (0 for stickies, reminders and anything not numbered),
// its title, and whether its extension makes it a message.
int ChannelOf(const QString& name);
QString TitleOf(const QString& name);
bool IsMessageName(const QString& name);
// Whether the store keeps a regular file of this name as a message of that channel: a
// message name of the channel, not one of the leftover work files it clears away.
bool StaysMessageOf(const QString& name, int channel);
// Whether a name in the recordings folder is one of the numbered files (a channel's
// messages and their ".dat" side files, the stickies' "00S" and the reminders' "00R"
// files): those whose names begin with a digit. Bulk deletions move only these.
bool IsChannelFileName(const QString& name);
// Whether a title can become part of a file name: no ":", ".", "_", "/", Tab, NUL or
// control character, no "#res" and at most MaxTitleBytes in UTF-8.
bool IsValidTitle(const QString& title);
inline constexpr int MaxTitleBytes = 222;

// Reminders
void SendToReminder();
void CheckRAZerRunning();
// A reminder entry of RemindersArray, and its fields back.
QString ReminderEntry(const QString& dueSeconds, const QString& repeat, const QString& fileName, const QString& title);
QStringList ReminderFields(const QString& entry);

// Names of the older "_msg_" scheme
void UpdateRecordingFilename(platform::FolderItem& f);

// Operations of the recorder window and the stickies that the store calls, each defaulting
// to the real one; tests put stand-ins in their place.
struct StoreCalls {
    std::function<void(const platform::FolderItem&)> MakeSticky;
    std::function<bool(const QString&)> StickyAlready;
    std::function<void()> DeleteLastMessage;
    std::function<void()> ShowReminderWindow;
    std::function<void()> ReleasePlayerMovie;   // the recorder's player lets go of its movie
    // A message file was renamed: the recorder's player's movie follows when it is that file.
    std::function<void(const QString& from, const QString& to)> PlayerMovieRenamed;
};
StoreCalls& Calls();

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
// Opens the sound input and waits, at most maxMs, until it hears: a recording started
// then keeps every sample from its start, however slowly the input woke up.
void WaitForSoundInput(int maxMs);
void PauseRecording();
void StopRecording();
bool IdleTiming();

// ======== Playback, descriptions, equalizer levels, hand-offs and export

inline bool PlayingNow = false;

// The check marks of the playback-mode menu items. The menus own them (checking one
// clears the ones it excludes); the player's Play event and PlayMessage read them.
inline bool ToolsPlayFast = false;
inline bool ToolsPlaySlow = false;
inline bool ToolsPlayReverse = false;
inline bool ToolsLoop = false;
inline bool ControlsContinuousPlay = false;
// The check mark of Display Input Volume: the input level meter runs.
inline bool MessagesDisplayInputVolume = true;

// The play/stop toggle of the recorder's player (ZBWindow::ZBQTPlayer).
void PlayMessage();

// Descriptions: "\xA9ed1" user data of a ".mov" message, a ".dat" side file of any other.
void SaveMessageDesc(int channel, int message, const QString& desc);
QString GetMessageDescription(const QString& name);

// Equalizer levels of a playing movie. InitializeEQ: -1 for nil or no sound track, else
// the last sound track's result. GetEQLevels: one byte per band, empty when no sound track
// gives levels; fills the meter globals of GlobalModule; a nil movie raises
// platform::NilObjectException.
int InitializeEQ(const std::shared_ptr<platform::MovieFile>& m);
QByteArray GetEQLevels(const std::shared_ptr<platform::MovieFile>& m, int n);

// Hand-offs and export of the current message.
void ConvertToAAC(const platform::FolderItem& file);
void SendToiTunes();
// The notice of an iTunes hand-off, when the player could not take the message after all.
void iTunesNotSent(const QString& title, const QString& reason);
// What the iTunes hand-off takes from the import, registered by the import at start-up
// (the store never includes it): the converting hand-off of Core Audio messages, the
// name of a failure's kind and the import log. Unset, each does nothing.
struct iTunesHooks {
    std::function<void(const platform::FolderItem&)> SendCaf;
    std::function<QString(const std::exception&)> ErrorKind;
    std::function<void(const QString&)> Log;
};
inline iTunesHooks iTunes;
// Whether the audio editor launcher finds an editor. Looked for once per run, in the
// background: false until the answer is in. Start-up starts the look, so that the answer is
// in by the first send-to menu.
void LookForRecordingEditor();
bool RecordingEditorAvailable();
bool RecordingEditorLookDone();
void LookForRecordingEditorAgain();   // tests: as at the next run
void SendToEditor();
void SendToSoundRecorder();        // the other desktop platform's; does nothing here
void SendToDefaultMediaPlayer();

}  // namespace RecordingModule
