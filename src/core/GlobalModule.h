#pragma once
// GlobalModule: the program's settings and shared state, the numbered message box and the
// small formatting helpers that every window uses.

#include "platform/Array.h"
#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>

class QObject;
class QWidget;
class cCanvas;

namespace GlobalModule {

// ---- Settings carried by the preferences file (field number in the comment)
inline QString PreferredInterFace;            // 1
inline int WindowTop = 0;                     // 2
inline int WindowLeft = 0;                    // 3
inline int WindowPeek = 0;                    // 4
inline int WindowPeekStyle = 0;               // 5
inline int ToolTips = 0;                      // 6
inline int AllChannelDelete = 0;              // 7
inline int ChannelNumbering = 0;              // 8
inline int VoiceMail = 0;                     // 9
inline platform::Array<QString> ChannelName(22);  // 10..19 hold elements 1..10
inline int AppleMenuBar = 0;                  // 21
inline int MessageNumbering = 0;              // 22
inline int ConfirmMessageDeletion = 0;        // 23
inline int BeepVolume = 0;                    // 24
inline int BassValue = 0;                     // 27
inline int TrebleValue = 0;                   // 28
inline int DockEQ = 0;                        // 33
inline int SendMailUsingServer = 0;           // 34
inline QString POPServer;                     // 35
inline QString POPUsername;                   // 36
inline QString POPPassword;                   // 37 (held in the secret store)
inline QString POPEmailAddress;               // 38
inline QString POPSMTPServer;                 // 39
inline QString POPSMTPServerUsername;         // 40
inline QString POPSMTPServerPassword;         // 41 (held in the secret store)
inline int WarnOnBackgroundRecord = 0;        // 42
inline int POPSMTPServerPort = 0;             // 43
inline QString ISPName;                       // 44
inline int MgrWindowTop = 0;                  // 50
inline int MgrWindowLeft = 0;                 // 51

// ---- Values set at start-up and not stored
inline int Channel = 0;
inline int ChannelNaming = 0;
inline int MessageDateTime = 0;
inline int MaxChannel = 0;
inline int MaxRecording = 0;
inline platform::FolderItem QTPrefsFile;
inline bool AutoUpdate = false;
inline QString ProductURL;
inline QString PlayerURL;   // the free movie player's download page, named in voice e-mails
inline QString ProductContact;
// The second value handed to a scripted mail sender.
inline QString URL_to_Use;
inline QString ProductSupport;

// ---- Shared state of the windows
inline bool ZBWindowOpen = false;
inline bool ZBMgrWindowOpen = false;
inline bool PaletteWindowOpen = false;
inline bool QuickStartOpen = false;
inline bool MoreHelpOpen = false;   // the help window is open
inline bool Deactivated = false;
inline bool KeepPlaying = false;
inline bool MouseEnter = false;
// The recorder button that its click timer puts back in its normal picture, and its number.
inline cCanvas* theCanvas = nullptr;
inline int component = 0;
// Set around a channel step to make it go down.
inline bool DownArrow = false;
inline bool VolumeChanged = false;
inline bool UseBuiltinInterface = false;
inline QString TextDrop;
// The display font of the recorder's interface, set by each interface load.
inline QString FontName;
inline int FontSize = 0;
inline QColor FontColor;
inline int FontBold = 0;
// Where the pointer was in the window when its drag began.
inline int InX = 0;
inline int InY = 0;
inline int curError = 0;   // the grabber's code of the last pause or stop

// ---- Equalizer pictures and meter values
inline QImage EQPict;
inline QImage EQPictMask;
inline QImage EQVolumePict;
inline int EQmeterCount = 0;
inline int EQMeterLeft = 0;
inline int EQmeterRight = 0;

// ---- Settings and the preferences file
void InitializeGlobalVariables();
void GetPrefs();
void PutPrefs();
// GetPrefs asks the secret store without waiting for its answer; this waits for it. Whatever
// reads or writes POPPassword or POPSMTPServerPassword calls it first.
void WaitForStoredPasswords();
// The same without waiting: `done` runs once the store has answered (at once when it has),
// and not at all once `context` is gone.
void WhenStoredPasswordsRead(QObject* context, std::function<void()> done);
void CheckFiles();
// Puts the pixel font back whole in the user's Fonts folder when something else holds its
// name there, before anything draws text: the font library scans that folder at its first
// use, and a FIFO there would hold it for good. The start calls it first.
void RepairInstalledFont();

// ---- The numbered message box, in its four forms. The forms with an appended text end
// the program after the box only when the caller asks for it (quit = true).
void ZBMsg(int number);
void ZBMsg(int number, const QString& extra, bool quit = false);
void ZBMsg(int number, const platform::RuntimeException& error, bool quit = false);
void ZBMsg(const QString& title, const QString& text, const QString& extra, bool quit = false);

// A value as a box quotes it: its first line, cut with "…" after 60 characters. The boxes
// cut every line of an appended text after 200.
QString ShortLine(const QString& value);

// The description of a runtime exception, a fixed English text; nullptr: none given.
QString GetError(const platform::RuntimeException* error);
inline QString GetError(const platform::RuntimeException& error) { return GetError(&error); }
// A system error code as a box appends it: "Error 28", then on a line of its own the cause
// in words ("The disk is full"). Codes of other kinds (negative ones) have no words.
QString ErrorCodeText(int code);

// ---- Formatting and file-name helpers
QString ConvertTime(double seconds);
QString ConvertBytes(float bytes);
QString Extension(const platform::FolderItem& file);
QString Prefix(const platform::FolderItem& file);
float WinOSVersion();
void ApplyWindowMask(QWidget* window);

// ---- Menus (built by the menus module)
void InitializeMenus();
void BuildMessageMenus(int channel);

}  // namespace GlobalModule
