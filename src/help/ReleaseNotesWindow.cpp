/*
 * Shows the program's version history in a single text field that fills the window. The
 * constructor sets the size, the font and the text; Show brings the window to the front, and the
 * first show event centres it on the main screen. After that, each resize event fits the field to
 * the new size. Closing the window deletes it, so showing the notes again takes a new object.
 */
#include "help/ReleaseNotesWindow.h"

#include "help/Centring.h"
#include "platform/Windows.h"

namespace {

// A legend of the tags comes first, then a rule, then the versions from newest to oldest, so a new
// version goes directly below the rule. Lines end in a carriage return alone, and the columns are
// lined up with spaces.
const char* const kNotes =
    "Zembrolt\r"
    "Release Notes\r"
    "\r"
    "  [Fix]  Bug Fix\r"
    "  [Afx]  Alpha/Beta fix. Fix for a problem recently introduced\r"
    "  [Imp]  Improvement on bug, but problems may still exist\r"
    "  [New]  New Feature or Enhancement\r"
    "  [Chg]  Changes Previous Functionality\r"
    "  [Kis]  Known Issue\r"
    "  [Nlr]  No Longer Reproducible, Reason Unknown.\r"
    "  [Tip]  Insight into design of a feature, usage suggestion\r"
    "  [Nte]  Note\r"
    "  [Rwr]  Major rewrite, functionality should be identical.\r"
    "  [Mac]  Macintosh\r"
    "  [Win]  MS Windows\r"
    "  [All]  Macintosh & Windows\r"
    "____________________________________________________________\r"
    "\r"
    "2.0.3/2.0.4\r"
    "  [Fix][All] The update check no longer stalls on a slow connection.\r"
    "  [Imp][Mac] Stickies keep their place after the screen size changes.\r"
    "\r"
    "2.0.2\r"
    "  [Fix][Win] Sending to iTunes finds the library folder again.\r"
    "  [Chg][All] The quick start opens at the top of the screen from the keyboard.\r"
    "\r"
    "2.0.1\r"
    "  [Afx][All] A message renamed while playing keeps its title.\r"
    "  [Kis][Mac] Some USB headsets report no input level until replugged.\r"
    "\r"
    "2.0\r"
    "  [New][All] Interfaces: choose the recorder's look in Preferences.\r"
    "  [New][All] Voice reminders with a calendar.\r"
    "  [Rwr][All] The recording engine, functionality should be identical.\r"
    "\r"
    "1.9.2\r"
    "  [Fix][Win] The sound preferences open the right control panel.\r"
    "\r"
    "1.9.1\r"
    "  [Fix][All] Deleting the last message of a channel no longer empties the next one.\r"
    "\r"
    "1.9\r"
    "  [New][All] Timed recording.\r"
    "  [Enh][All] The manager shows each message's length.\r"
    "\r"
    "1.8.0  10-Feb-2004\r"
    "  [New][All] Audio e-mail through your own outgoing mail server.\r"
    "  [Tip][All] A 9:1 speech codec keeps e-mail messages small.\r"
    "\r"
    "1.7.2  12-Dec-2003\r"
    "  [Fix][Mac] The volume meter no longer freezes after sleep.\r"
    "\r"
    "1.7.1  21-Nov-2003\r"
    "  [Nlr][All] The rare empty title after import.\r"
    "\r"
    "1.7    30-Oct-2003\r"
    "  [New][All] Import recordings from a mobile recorder.\r"
    "  [Nte][All] Imported recordings go to channel 1.\r"
    "\r"
    "1.6    02-Sep-2003\r"
    "New Features & Enhancements\r"
    "  [New][All] Cascading stickies with Shift.\r"
    "Fixes\r"
    "  [Fix][All] A long title no longer overlaps the counter.\r"
    "Tips\r"
    "  [Tip][All] Control-click the title for its pop-up menu.\r"
    "\r"
    "1.5.2  14-Jul-2003\r"
    "  [Fix][Win] Recording in the background keeps its level.\r"
    "\r"
    "1.5.1  19-Jun-2003\r"
    "Fixes\r"
    "  [Fix][All] Pause resumes at the right place.\r"
    "\r"
    "1.5    27-May-2003\r"
    "New Features & Enhancements\r"
    "  [New][All] The message palette in the Tools menu.\r"
    "Fixes\r"
    "  [Imp][Mac] Fewer dropouts on slow machines, but problems may still exist.\r"
    "\r"
    "1.4    08-Apr-2003\r"
    "  [New][All] Send a message to iTunes.\r"
    "\r"
    "1.3    25-Feb-2003\r"
    "  [Chg][All] Channels hold up to 99 messages.\r"
    "\r"
    "1.2.1  20-Jan-2003\r"
    "  [Fix][Mac] The first recording after launch is no longer cut.\r"
    "\r"
    "1.2    11-Dec-2002\r"
    "  [New][All] Voice stickies.\r"
    "\r"
    "1.1.1  06-Nov-2002\r"
    "    Dragging a message to the desktop makes a copy.\r"
    "\r"
    "1.1    01-Oct-2002\r"
    "New Features & Enhancements\r"
    "  [New][All] Message titles.\r"
    "Fixes\r"
    "  [Fix][All] Rewind at the first message stays there.\r"
    "\r"
    "1.0.3  03-Jul-2002\r"
    "  [Fix][Win] Installer on Windows 98.\r"
    "\r"
    "1.0.2  22-May-2002\r"
    "  [Fix][All] Playback volume is remembered.\r"
    "\r"
    "1.0.1   18-Apr-2002\r"
    "New Features & Enhancements\r"
    "  [New][All] First public release.\r"
    "Fixes\r"
    "  [Fix][All] Start-up on machines without a microphone.\r"
    "\r";

}  // namespace

ReleaseNotesWindow::ReleaseNotesWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint),
      EditField1(this, platform::EditField::Kind::MultiLine)
{
    // Qt deletes the window once it has closed. It must therefore be created with new, and its
    // creator must not use a plain pointer to it after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Release Notes"));
    resize(568, 461);
    // The same size as the window's. Qt holds back the resize event of a hidden window until it is
    // shown, so the field gets its first size here and not from resizeEvent.
    EditField1.Place(0, 0, 568, 461);
    EditField1.SetBorder(true);
    EditField1.SetScrollBars(false, true);
    // A fixed-width font keeps the tags and dates, which are padded with spaces, in straight
    // columns.
    EditField1.SetTextFont(QStringLiteral("Courier New"), 12);
    // Latin-1 turns each byte into one character. The notes are plain ASCII; an accented letter
    // saved as UTF-8 would show as two wrong characters.
    EditField1.SetText(QString::fromLatin1(kNotes));
}

void ReleaseNotesWindow::Show() { platform::Windows::BringToFront(this); }

// Qt sends a show event each time the window appears, also when it is restored after being
// minimised. Only the first one may centre it, or a window the user had moved would jump back to
// the middle.
void ReleaseNotesWindow::showEvent(QShowEvent*)
{
    if (mOpened) return;
    // Set before the call, so that a show event arising during the centring would return at once.
    mOpened = true;
    Event_Open();
}

// The field follows the window directly, without mAnchors: a window resized to 800 by 600 gives a
// field of 800 by 600 at the top left corner.
void ReleaseNotesWindow::resizeEvent(QResizeEvent*) { EditField1.Place(0, 0, width(), height()); }

// Runs from the first show event and not from the constructor, so the centring works with the size
// the window has when it is shown, even if its creator resized it in between.
void ReleaseNotesWindow::Event_Open()
{
    Help::CentreOnMainScreen(*this);
}
