// The sticky window: its layout, the header's spots, dragging, folding, painting, opening
// and closing, and the title editor.

#include "stickies/StickyWindow.h"

#include "core/GlobalModule.h"
#include "menus/Menu.h"
#include "platform/Application.h"
#include "platform/Graphics.h"
#include "platform/Sound.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "stickies/StickyModule.h"

#include <QPalette>

namespace {

void playSound(const char* name) { platform::Sound::Project(QString::fromLatin1(name)).Play(); }

// Header columns of the three spots.
bool inVoiceSpot(int x) { return x >= 169 && x <= 183; }
// Columns 184 to 190 and 202 to 206 lie between the spots and belong to none; a press there can
// drag the window.
bool inFoldSpot(int x) { return x >= 191 && x <= 201; }
bool inDeleteSpot(int x) { return x >= 207; }

}  // namespace

// Lays the window out and ties the events of its fields, player and timers to its own methods. The
// lambdas capture this, and the objects holding them are members, so they end with the window.
StickyWindow::StickyWindow()
    : StickyTitleField(this), IdleTimer(100), CommitTimer(kCommitDelayMs)
{
    // Closing deletes the object, so whoever keeps a pointer to a sticky across a close needs a
    // QPointer or must drop it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(kWidth);
    setMinimumHeight(kMinHeight);
    setMaximumHeight(kMaxHeight);
    resize(kWidth, kMaxHeight);
    BackColor = QColor(49, 49, 49);
    Backdrop = HeaderOff();

    // Although a child widget, the field is a member: it is destroyed before the base class
    // deletes its children and has left that list by then, so it is not deleted twice.
    StickyEditField.setParent(this);
    StickyEditField.SetBackColor(QColor(255, 255, 128));
    StickyEditField.SetDefaultStyle(QStringLiteral("Arial"), 12, QColor(25, 25, 25));
    StickyEditField.TextChange = [this] { noteChanged(); };
    StickyEditField.KeyDown = [this](QKeyEvent* e) { return noteKeyDown(e); };
    StickyEditField.GotFocus = [this] {
        // The focus a pop-up menu or a dialog gives back starts no new typing record.
        if (mKeepFocusSnapshot) {
            // The flag holds for one focus change; the next one takes a snapshot again.
            mKeepFocusSnapshot = false;
            return;
        }
        if (StickyEditField.LastFocusReason() == Qt::PopupFocusReason) return;
        // Text and styles are taken together, as one without the other could not bring the note
        // back.
        BeforeImageText = StickyEditField.Text();
        BeforeImageStyleData = StickyEditField.StyleData();
    };
    StickyEditField.TextArrives = [this](const QString& text) {
        // The undo record has to be taken before the text goes in, since it must hold the note as
        // it was.
        recordUndo(QStringLiteral("Paste"));
        StickyEditField.ReplaceSelection(text);
        return true;
    };
    // Qt emits customContextMenuRequested only under this policy.
    StickyEditField.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&StickyEditField, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& at) { noteContextMenu(StickyEditField.mapToGlobal(at)); });

    // Lies over the painted title and ends at column 160, short of the voice spot at 169.
    StickyTitleField.Place(13, 2, 147, 23);
    StickyTitleField.SetLimitText(24);
    StickyTitleField.SetTextFont(QStringLiteral("Arial"), 13);
    QPalette p = StickyTitleField.Editor()->palette();
    p.setColor(QPalette::Base, QColor(40, 40, 40));
    p.setColor(QPalette::Text, QColor(255, 255, 0));
    StickyTitleField.Editor()->setPalette(p);
    // Each character is tested alone as a one-letter title; a refused one is answered with a
    // sound.
    StickyTitleField.AcceptsCharacter = [](QChar c) { return RecordingModule::IsValidTitle(QString(c)); };
    StickyTitleField.Refused = [](const QString&) { playSound("Low"); };
    StickyTitleField.KeyDown = [this](const platform::Key& k) { return titleKeyDown(k); };
    StickyTitleField.hide();

    StickyPlayer.PlayEvent = [this] { StickyPlayer_Play(); };
    StickyPlayer.StopEvent = [this] { StickyPlayer_Stop(); };
    IdleTimer.Action = [this] { IdleTimer_Action(); };
    CommitTimer.Action = [this] { CommitTimer_Action(); };
    // The first state to fall back on: should the very first change be refused, noteChanged
    // restores an empty note with these styles.
    mGoodStyle = StickyEditField.StyleData();
    // Creates entries 0 to 10 up front, since code such as StartTitleEditing writes to them by
    // index.
    for (int i = 0; i < 11; ++i) UndoBuffer << QString();
    AddMenuHandlers();
    Menus::AttachTo(this);
}

StickyWindow::~StickyWindow()
{
    // Covers a window destroyed without passing through Event_Close; after a normal close there is
    // nothing left to remove.
    StickyModule::StickyWindowArray.removeAll(this);
}

// These four pictures are also the voice state: clicks, commits and PlayingAt compare Backdrop
// with them, so a new header needs a place in those tests.
platform::Picture StickyWindow::HeaderOff() { return platform::Picture::Project(QStringLiteral("Sticky2HeaderOff")); }
platform::Picture StickyWindow::HeaderOn() { return platform::Picture::Project(QStringLiteral("Sticky2HeaderOn")); }
platform::Picture StickyWindow::HeaderRecOff() { return platform::Picture::Project(QStringLiteral("Sticky2HeaderRecOff")); }
platform::Picture StickyWindow::HeaderRecOn() { return platform::Picture::Project(QStringLiteral("Sticky2HeaderRecOn")); }

void StickyWindow::SetBackdrop(const platform::Picture& p)
{
    Backdrop = p;
    update();
}

// Values outside the range are pulled in: 500 gives 200, and 0 gives 27.
void StickyWindow::SetHeight(int h) { resize(kWidth, std::clamp(h, kMinHeight, kMaxHeight)); }

void StickyWindow::resizeEvent(QResizeEvent* e)
{
    platform::FloatingBorderlessWindow::resizeEvent(e);
    // Bound to all four edges: 28 above, 18 below.
    const int h = height() - 28 - 18;
    // Open at 200, the note gets 154. Folded at 27 the sum is -19, so the field gets height 0 and
    // is hidden.
    StickyEditField.setGeometry(1, 28, 220, std::max(0, h));
    StickyEditField.setVisible(h > 0);
}

void StickyWindow::SetToolTips()
{
    // With tool tips off, an empty text replaces any tag set before.
    StickyTitleField.SetHelpTag(GlobalModule::ToolTips == 1 ? QStringLiteral("Ctrl (or right) click to modify the sticky title.")
                                                            : QString());
}

void StickyWindow::Event_Open()
{
    BackColor = Qt::black;
    SetToolTips();
    // An empty file name counts as waiting too, so such a sticky shows the record header even if
    // its flag was not set.
    if (StickyRecordingNeeded || StickyMessageFilename.isEmpty()) SetBackdrop(HeaderRecOff());
    StickyModule::SetActiveSticky(this);
}

void StickyWindow::Event_Activate() { StickyModule::SetActiveSticky(this); }

void StickyWindow::Event_Paint(platform::Graphics& g)
{
    g.ForeColor = Qt::black;
    g.DrawRect(0, 0, width(), height());
    g.ForeColor = QColor(250, 250, 250);
    g.TextFont = QStringLiteral("Arial");
    g.TextSize = 12;
    g.Bold = true;
    // Paints the committed title; text still being typed is in the title field above it.
    g.DrawString(StickyTitle, 15, 17);
}

bool StickyWindow::Event_MouseDown(int x, int y)
{
    // Clicks count in the header's 27 rows alone. The spots are tested before the title and the
    // drag, so a Ctrl click on a spot still works that spot.
    if (y >= MinHeight()) return false;
    if (inDeleteSpot(x)) {
        DeleteSticky();
        return false;
    }
    if (inFoldSpot(x)) {
        // While the sticky records, it can be neither folded nor opened.
        if (Backdrop == HeaderRecOn()) {
            platform::Sound::Beep();
            return false;
        }
        playSound("Swish");
        if (Height() > MinHeight()) {
            ApplyShortMask();
            SetHeight(MinHeight());
        } else {
            ApplyTallMask();
            SetHeight(MaxHeight());
        }
        return false;
    }
    if (inVoiceSpot(x)) {
        if (Backdrop == HeaderOff()) {
            PlaySticky();
        } else if (Backdrop == HeaderOn()) {
            StickyPlayer.Stop();
            // The stop event may have changed the header already; this sets it when it has not.
            if (Backdrop != HeaderOff()) SetBackdrop(HeaderOff());
        } else if (Backdrop == HeaderRecOff()) {
            RecordSticky();
        } else if (Backdrop == HeaderRecOn()) {
            if (StickyRecordingNeeded) StopRecordingSticky();
        }
        return false;
    }
    // Ctrl click or a contextual click anywhere else in the header edits the title.
    if ((EventModifiers() & Qt::ControlModifier) || EventIsContextual()) {
        StartTitleEditing();
        return false;
    }
    FirstT = Top();
    FirstL = Left();
    if (CurrentPointer() == Pointer::Arrow) {
        // The grab point, from which Event_MouseDrag measures. This is the one path that returns
        // true.
        FirstX = x;
        FirstY = y;
        return true;
    }
    return false;
}

void StickyWindow::Event_MouseMove(int x, int y)
{
    // Uses the same spot tests as the click, so the finger shows exactly where a click acts;
    // Event_MouseDown in turn starts a drag only under the arrow.
    if (y < MinHeight() && (inDeleteSpot(x) || inFoldSpot(x) || inVoiceSpot(x))) SetPointer(Pointer::Finger);
    else SetPointer(Pointer::Arrow);
}

void StickyWindow::Event_MouseDrag(int x, int y)
{
    const int limit = platform::Windows::AvailableGeometry().top();
    // The coordinates are relative to the window, which moves along. Grabbed at 5 with the pointer
    // now at 12, it goes down 7, and the pointer is at 5 again.
    const int newTop = Top() + (y - FirstY);
    int top = newTop;
    if (newTop <= limit) {
        // The header stays below the top of the available area, where it can still be grabbed; the
        // other sides are not limited.
        top = limit;
        FirstT = limit;
    }
    move(Left() + (x - FirstX), top);
}

void StickyWindow::Event_MouseUp(int, int)
{
    // Shift held at release lines the stickies up in a column that starts where this one was
    // dropped.
    if (ReleaseModifiers() & Qt::ShiftModifier) StickyModule::ArrangeStickies(QStringLiteral("Move"), this);
}

void StickyWindow::Event_Close()
{
    // Stopped first, so that no delayed commit fires for a window that is closing.
    CommitTimer.SetMode(platform::Timer::ModeOff);
    StickyModule::StickyWindowArray.removeAll(this);
    // A deleted sticky is not written back. After a quit the save is skipped only if title and
    // data still equal what the quit stored.
    if (!DeleteStickyFlag && (mQuitStored.isEmpty() || storedForm(StickyTitleField.Text()) != mQuitStored))
        SaveStickyInfo();
    mQuitStored.clear();
}

// The quit stores the sticky before any window closes. When that fails, the message has
// said why, and a quit the user asked for stops, the note still on screen, so that nothing
// typed is lost: the user can make room and quit again. The session's end cannot wait.
bool StickyWindow::Event_CancelClose(bool)
{
    if (DeleteStickyFlag) return false;
    const QString title = StickyTitleField.Text();
    storeStickyInfo(title);
    // Remembered even after a failed store, so that Event_Close does not repeat the attempt.
    mQuitStored = storedForm(title);
    const platform::Application* app = platform::Application::Instance();
    if (!mStoreFailed || !app || !app->QuitMayBeRefused()) return false;
    // The window stays open, so its later close has to save again.
    mQuitStored.clear();
    return true;
}

void StickyWindow::StickyChanged()
{
    // Text put back by noteChanged is no change of the user's, and a sticky being deleted has
    // nothing to store.
    if (mRestoring || DeleteStickyFlag) return;
    CommitTimer.SetMode(platform::Timer::ModeSingle);
}

// Only what changed since the file was last written or read is stored, under the title
// last committed: a title still being typed is no title yet.
void StickyWindow::CommitTimer_Action()
{
    if (DeleteStickyFlag) return;
    // The sticky's own recording or playback has its file: the commit follows it.
    if (Backdrop == HeaderRecOn() || Backdrop == HeaderOn()) {
        // Looks again after another 2000 ms, for as long as the voice is busy.
        CommitTimer.SetMode(platform::Timer::ModeSingle);
        return;
    }
    // The stored form covers the title and the data, so a change that was undone within the delay
    // causes no write.
    if (storedForm(StickyTitle) == mStored) return;
    storeStickyInfo(StickyTitle);
}

void StickyWindow::StartTitleEditing()
{
    // The label and the record are set before the field opens, while the old title still stands.
    UndoBuffer[1] = QStringLiteral("Title");
    SetUndoBuffer();
    // With everything selected, the first key typed replaces the old title.
    StickyTitleField.SetSelection(0, int(StickyTitleField.Text().size()));
    StickyTitleField.show();
    StickyTitleField.SetFocus();
}

// Every change of the note is checked: the record's separator may never enter it, and a
// movie sticky's record must fit one user-data text; a change that breaks either is taken back.
void StickyWindow::noteChanged()
{
    // Restoring below fires this same event; without the guard it would check its own repair.
    if (mRestoring) return;
    const QString text = StickyEditField.Text();
    const QString style = StickyEditField.StyleData();
    if (text.contains(StickyModule::kFieldSeparator) || style.contains(StickyModule::kFieldSeparator) || !RecordFits()) {
        mRestoring = true;
        StickyEditField.SetTextAndStyle(mGoodText, mGoodStyle);
        // The cursor goes back to where it was after the last accepted change, limited to the
        // length of that text.
        StickyEditField.SetSelection(std::min<int>(mGoodCursor, int(mGoodText.size())), 0);
        mRestoring = false;
        // The refused change had already written an undo record; the one from before it returns.
        if (mPriorUndoValid) UndoBuffer = mPriorUndo;
        mPriorUndoValid = false;
        playSound("Low");
        return;
    }
    mPriorUndoValid = false;
    mGoodText = text;
    mGoodStyle = style;
    // The end of the selection, which is the cursor itself when nothing is selected.
    mGoodCursor = StickyEditField.SelStart() + StickyEditField.SelLength();
    StickyChanged();
}

bool StickyWindow::RecordFits() const
{
    if (!isMovie()) return true;
    StickyModule::StickyData d = shownData();
    // Room for any place the window may take.
    d.left = -1000000000;
    // Eleven characters, as many as the longest int needs, so moving the window later cannot push
    // a record over the limit.
    d.top = -1000000000;
    // The limit is in UTF-8 bytes, not characters: an accented letter such as é counts twice.
    return StickyModule::InfoText(d).toUtf8().size() <= platform::MovieFile::MaxUserDataText;
}
