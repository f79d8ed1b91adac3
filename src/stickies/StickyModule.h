#pragma once
// StickyModule: voice stickies, sticky-note windows that can hold a recording. The module
// keeps the open stickies in title order, the sticky the menus act on, the colours and the
// defaults of new stickies; it makes, restores, arranges and closes the sticky windows and
// reads the data a sticky stores with its recording.

#include "platform/Array.h"
#include "platform/FolderItem.h"

#include <QColor>
#include <QList>
#include <QString>

class QWidget;
class StickyWindow;

namespace StickyModule {

inline QString StickyDefaultFont;       // preferences field 29
inline int StickyDefaultFontSize = 0;   // 30
inline int StickyDefaultColorNumber = 0;  // 31
inline QColor StickyDefaultColor;
inline int StickyWidth = 0;
inline platform::Array<QColor> StickyColors(5);

// Every open sticky window, in title order without regard to case.
inline QList<StickyWindow*> StickyWindowArray;
// True while Play All plays the stickies one after another.
inline bool PlayAllNotes = false;

// The sticky last opened, activated or played; none once that sticky has closed.
StickyWindow* ActiveSticky();
void SetActiveSticky(StickyWindow* w);

void InitStickyGlobals();
void InitializeStickyMenus();
void MakeSticky(const platform::FolderItem& f);
bool StickyAlready(const QString& name);
// The file in which a sticky without a recording keeps its note: "00S", the stamp, "_", the
// title and ".note". It is never a message.
bool IsNoteFileName(const QString& name);

// "Cascade", "Tile" or "Move" (a column from the front window: `front`, else the frontmost).
void ArrangeStickies(const QString& mode, QWidget* front = nullptr);
bool StickysCascaded();

// Puts a sticky into the list in front of the first one whose title sorts after sortTitle.
void InsertByTitle(StickyWindow* w, const QString& sortTitle);
// "Sticky " and one more than the largest number the open stickies' titles carry.
QString NextStickyTitle();
// At quit: every sticky closes through its save, hidden ones included.
void CloseAllStickies();

// The list's stickies by position, for the Stickies menu.
int IndexOf(const StickyWindow* w);
QString TitleAt(int i);
bool PlayingAt(int i);
void StopAt(int i);
// Plays the sticky at i; in a play-all run, the first from i on that plays (the run ends
// when none does).
void PlayAt(int i);
void SetVisibleAt(int i, bool visible);
// The active sticky's note takes colour `index` of StickyColors.
void SetActiveStickyColor(int index);

// ---- The data a sticky stores with its recording

struct StickyData {
    QColor color;
    int left = 0;
    int top = 0;
    QString text;
    QString style;
};
// The "\xA9inf" text of a movie sticky: seven fields joined by "^!*".
inline const QString kFieldSeparator = QStringLiteral("^!*");
QString InfoText(const StickyData& d);
// Fills `d` from such a text: missing numbers read 0, missing texts empty.
void ReadInfoText(const QString& info, StickyData* d);
// The tail a companion's text ends with: "||" and the colour and place.
QString Tail(const StickyData& d);
// Takes the tail after the last "||" off `text` into `d`; false (nothing changed) without one.
bool TakeTail(QString* text, StickyData* d);
// The whole number at the start of a text, as the framework's Val reads it (0 for none).
int LeadingNumber(const QString& s);

}  // namespace StickyModule
