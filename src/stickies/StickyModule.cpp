/*
 * Makes, restores, orders and arranges the open sticky windows, and turns a sticky's data to text
 * and back. MakeSticky picks between restoring a sticky and making a new one by the first three
 * characters of the file's name; both ways end in InsertByTitle, which keeps StickyWindowArray in
 * title order, and then show the window. The functions that end in At address a sticky by its
 * position in that list and take a position outside it as no sticky. The active sticky is held
 * apart from the list and checked against it at each read. newSticky reads the default font, size,
 * colour and width, so InitStickyGlobals has to come first.
 */
#include "stickies/StickyModule.h"

#include "core/GlobalModule.h"
#include "menus/Menu.h"
#include "platform/Fonts.h"
#include "platform/MovieFile.h"
#include "platform/RuntimeException.h"
#include "platform/Sound.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "stickies/StickyWindow.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace StickyModule {

namespace {

QPointer<StickyWindow>& active()
{
    // A QPointer turns null when its window is destroyed, so a sticky that has gone leaves no
    // dangling pointer here.
    static QPointer<StickyWindow> w;
    return w;
}

void playSound(const char* name) { platform::Sound::Project(QString::fromLatin1(name)).Play(); }

StickyWindow* at(int i) { return i >= 0 && i < StickyWindowArray.size() ? StickyWindowArray[i] : nullptr; }

// The title a sticky file's name carries: the second "_" field of the part before the first ".".
QString titleOfName(const QString& name)
{
    // "00S123_Shopping.mov" is cut to "00S123_Shopping" and gives "Shopping". A name without an
    // underscore gives an empty title, for which restoreSticky then takes the next free number.
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    if (!base.contains(QLatin1Char('_'))) return {};
    return base.section(QLatin1Char('_'), 1, 1);
}

// A window of the program already standing exactly at (left, top).
bool placeTaken(const QWidget* self, int left, int top)
{
    // The match is exact to the pixel. The window being placed is left out, since it may already
    // stand at the place in question.
    for (QWidget* w : platform::Windows::FrontToBack())
        if (w != self && w->x() == left && w->y() == top) return true;
    return false;
}

// A nil file gives an empty sticky that waits for its recording; otherwise the file is copied
// first. Every check and the copy come before the window is made, so a failure there has no window
// to undo.
void newSticky(const platform::FolderItem& f)
{
    namespace RM = RecordingModule;
    const int ch = GlobalModule::Channel, n = RM::RecordingNumber;
    QString title;
    // Both indexes are checked against the array's bounds before the read. Out of range, the title
    // stays empty and a numbered one is made further down.
    if (ch >= 0 && ch <= RM::RecordingsArray.Ubound(1) && n >= 0 && n <= RM::RecordingsArray.Ubound(2))
        title = RM::RecordingsArray(ch, n, 2);
    if (RM::RecordingNow) return;

    platform::FolderItem copy;
    if (!f.IsNil()) {
        if (!f.Exists()) {
            GlobalModule::ZBMsg(5);
            return;
        }
        // The prefix is left out of this comparison, so a source file is recognised although its
        // sticky's copy is named differently.
        if (StickyAlready(f.Name())) {
            playSound("Low");
            GlobalModule::ZBMsg(230, title.isEmpty() ? QStringLiteral("Message ") + QString::number(n) : title);
            return;
        }
        const QString name = f.Name();
        // The order of these tests matters: the name needs something after its three-character
        // prefix, the folder must exist before a child is asked for, and copy is assigned before
        // it is tested. "R01123_Talk.mov" becomes "00S123_Talk.mov"; a file already there is not
        // overwritten.
        if (name.size() < 4 || RM::RecordingsFolder.IsNil() ||
            (copy = RM::RecordingsFolder.Child(QStringLiteral("00S") + name.mid(3))).IsNil() || copy.Exists()) {
            GlobalModule::ZBMsg(8, QStringLiteral("Nil"));
            return;
        }
        // The error code and text below are read from the same object that made the copy.
        platform::FolderItem source = f;
        // The copy that failed left nothing: no sticky, no success sound.
        if (!source.CopyFileTo(copy)) {
            GlobalModule::ZBMsg(8, QStringLiteral("Error ") + QString::number(source.LastErrorCode()) + QLatin1Char('\r') +
                                       source.LastErrorText());
            return;
        }
        playSound("Swish");
    }

    auto* w = new StickyWindow();
    try {
        // The window is not in the list yet, so it does not count towards its own number.
        if (title.isEmpty()) title = NextStickyTitle();
        // On a screen 1920 wide and with a StickyWidth of 200 this gives 960 - 100 = 860.
        const int left = int(platform::Windows::MainScreen().width() / 2.0 - StickyWidth / 2.0);
        int top = 80, l = left;
        // With a window already at 860, 80 the new sticky goes to 880, 100, so that the one below
        // stays visible.
        if (placeTaken(w, l, top)) {
            l += 20;
            top += 20;
        }
        w->move(l, top);
        w->StickyEditField.SetBackColor(StickyDefaultColor);
        w->StickyEditField.SetDefaultStyle(StickyDefaultFont, StickyDefaultFontSize, QColor(25, 25, 25));
        if (f.IsNil()) {
            w->SetHeight(w->MinHeight());
            w->StickyMessageFilename.clear();
            w->StickyRecordingNeeded = true;
            w->SetBackdrop(StickyWindow::HeaderRecOff());
        } else {
            w->SetHeight(w->MaxHeight());
            // The sticky is tied to its copy, not to the file it was made from.
            w->StickyMessageFilename = copy.Name();
            w->StickyRecordingNeeded = false;
            w->SetBackdrop(StickyWindow::HeaderOff());
            w->StickyTitleField.SetText(title);
            w->StickyTitle = title;
        }
        // The list comes before the window is shown, because ActiveSticky accepts only a window
        // that is in the list.
        InsertByTitle(w, title);
        w->show();
    } catch (const platform::RuntimeException& e) {
        // The failed sticky leaves the list before it closes. The window deletes itself on close,
        // so w is not used after that.
        StickyWindowArray.removeAll(w);
        w->Close();
        GlobalModule::ZBMsg(8, e);
    }
}

void restoreSticky(const platform::FolderItem& f)
{
    if (StickyAlready(f.Name())) return;
    auto* w = new StickyWindow();
    QString title = titleOfName(f.Name());
    if (title.isEmpty()) title = NextStickyTitle();
    w->StickyTitle = title;
    w->StickyTitleField.SetText(title);
    // A note file means there is no recording yet, so the header offers to record; any other file
    // is taken as the recording itself.
    if (IsNoteFileName(f.Name())) {
        w->StickyNoteFilename = f.Name();
        w->StickyRecordingNeeded = true;
        w->SetBackdrop(StickyWindow::HeaderRecOff());
    } else {
        w->SetBackdrop(StickyWindow::HeaderOff());
        w->StickyMessageFilename = f.Name();
    }
    // The file names must be set by now: they are all the window has been told about where its
    // data lies.
    w->ReadStickyInfo();
    w->SetHeight(w->MinHeight());
    InsertByTitle(w, title);
    w->show();
}

}  // namespace

StickyWindow* ActiveSticky()
{
    StickyWindow* w = active();
    // A closed window can live on until Qt deletes it; the list test rules it out during that
    // time.
    return w && StickyWindowArray.contains(w) ? w : nullptr;
}

void SetActiveSticky(StickyWindow* w) { active() = w; }

void InitStickyGlobals()
{
    // The position is the colour's number, as SetActiveStickyColor takes it, so a new order would
    // change what a stored or chosen number shows.
    StickyColors[0] = QColor(255, 255, 128);  // yellow
    StickyColors[1] = QColor(196, 208, 255);  // blue
    StickyColors[2] = QColor(204, 228, 210);  // green
    StickyColors[3] = QColor(250, 206, 186);  // pink
    StickyColors[4] = QColor(183, 172, 243);  // purple
    StickyColors[5] = QColor(230, 230, 230);  // grey
    StickyDefaultFont = QStringLiteral("Arial");
    StickyDefaultFontSize = 12;
    StickyDefaultColorNumber = 0;
    // Kept in step with StickyDefaultColorNumber just above.
    StickyDefaultColor = StickyColors[0];
    StickyWidth = 200;
}

void InitializeStickyMenus()
{
    static bool filled = false;
    // A second run would append every font and size to the menus again.
    if (filled) return;
    filled = true;
    const QStringList fonts = platform::Fonts::InstalledFamilies();
    for (int i = 0; i < fonts.size(); ++i) {
        // The menu's first item exists already and is reused; the others are added behind it. An
        // item's index is thus also its font's index in the list.
        platform::MenuItem* m = i == 0 ? &Menus::Item(QStringLiteral("StickiesFontFont"), 0)
                                       : Menu::Instance().NewMember(QStringLiteral("StickiesFontFont"));
        if (m) m->SetText(fonts[i]);
    }
    const QStringList sizes = QStringLiteral("8,9,10,11,12,14,16,18,22,24,28,32,36,48,72").split(QLatin1Char(','));
    for (int i = 0; i < sizes.size(); ++i) {
        platform::MenuItem* m = i == 0 ? &Menus::Item(QStringLiteral("StickiesFormatSizeSize"), 0)
                                       : Menu::Instance().NewMember(QStringLiteral("StickiesFormatSizeSize"));
        if (m) m->SetText(sizes[i]);
    }
}

void MakeSticky(const platform::FolderItem& f)
{
    try {
        // An S in either case among the first three characters marks a sticky's own file:
        // "00S123_Talk.mov" is restored, "R01123_Talk.mov" makes a new sticky.
        if (!f.IsNil() && f.Name().left(3).contains(QLatin1Char('S'), Qt::CaseInsensitive)) restoreSticky(f);
        else newSticky(f);
    } catch (const platform::RuntimeException& e) {
        GlobalModule::ZBMsg(8, e);
    }
}

bool StickyAlready(const QString& name)
{
    // A recording and its sticky's copy differ just in the first three characters:
    // "R01123_Talk.mov" and "00S123_Talk.mov" both compare as "123_Talk.mov".
    const QString tail = name.mid(3);
    for (StickyWindow* w : StickyWindowArray)
        if (w && (w->StickyMessageFilename.mid(3).compare(tail, Qt::CaseInsensitive) == 0 ||
                  w->StickyNoteFilename.mid(3).compare(tail, Qt::CaseInsensitive) == 0))
            return true;
    return false;
}

bool IsNoteFileName(const QString& name)
{
    return name.startsWith(QLatin1String("00S"), Qt::CaseInsensitive) && name.contains(QLatin1Char('.')) &&
           name.section(QLatin1Char('.'), -1).compare(QLatin1String("note"), Qt::CaseInsensitive) == 0;
}

void InsertByTitle(StickyWindow* w, const QString& sortTitle)
{
    // Taking the window out first makes a second call a move and not a duplicate. It also has to
    // precede the search, since a removal invalidates iterators.
    StickyWindowArray.removeAll(w);
    auto it = std::find_if(StickyWindowArray.begin(), StickyWindowArray.end(), [&](StickyWindow* o) {
        // Among "Alpha" and "Delta", "beta" goes in front of "Delta". An equal title is not
        // greater, so the new sticky lands behind its equals; with none greater the search gives
        // end() and the sticky is appended.
        return o && o->StickyTitle.compare(sortTitle, Qt::CaseInsensitive) > 0;
    });
    StickyWindowArray.insert(it, w);
}

QString NextStickyTitle()
{
    int largest = 0;
    for (StickyWindow* w : StickyWindowArray) {
        if (!w) continue;
        // The second word is read from the title field: "Sticky 3" and "Sticky 7" lead to "Sticky
        // 8". A title without a number there counts as 0, so the first sticky is "Sticky 1".
        largest = std::max(largest, LeadingNumber(w->StickyTitleField.Text().split(QLatin1Char(' ')).value(1)));
    }
    return QStringLiteral("Sticky ") + QString::number(largest + 1);
}

void CloseAllStickies()
{
    // Each close takes its window out of StickyWindowArray, so the loop walks a copy.
    const QList<StickyWindow*> open = StickyWindowArray;
    for (StickyWindow* w : open)
        if (w) w->Close();
}

// Gives -1 for a window not in the list. The cast just matches the list's element type; nothing is
// changed through it.
int IndexOf(const StickyWindow* w) { return int(StickyWindowArray.indexOf(const_cast<StickyWindow*>(w))); }

QString TitleAt(int i)
{
    StickyWindow* w = at(i);
    return w ? w->StickyTitle : QString();
}

bool PlayingAt(int i)
{
    StickyWindow* w = at(i);
    // The header picture doubles as the voice state, so this needs no flag of its own.
    return w && w->Backdrop == StickyWindow::HeaderOn();
}

void StopAt(int i)
{
    if (StickyWindow* w = at(i)) w->StickyPlayer.Stop();
}

void PlayAt(int i)
{
    if (!PlayAllNotes) {
        if (StickyWindow* w = at(i)) w->PlaySticky();
        return;
    }
    // A sticky that waits for its recording, or whose recording does not play, passes the
    // run on: the stickies after it still play. The list is read again at every step, since
    // a message shown on the way lets the user close stickies meanwhile.
    for (; PlayAllNotes && i < StickyWindowArray.size(); ++i) {
        // PlaySticky can let the window be closed before it returns; the QPointer then reads null
        // in the test after it.
        QPointer<StickyWindow> w = at(i);
        if (!w || !w->HasRecording()) continue;
        w->PlaySticky();
        // One sticky now plays and PlayAllNotes stays true, so the run is still on.
        if (w && w->StickyPlayer.IsPlaying()) return;
    }
    // Reached when no sticky from i on plays, which includes an i past the end of the list.
    PlayAllNotes = false;
}

void SetVisibleAt(int i, bool visible)
{
    if (StickyWindow* w = at(i)) w->setVisible(visible);
}

void SetActiveStickyColor(int index)
{
    StickyWindow* w = ActiveSticky();
    if (w && index >= 0 && index <= 5) {
        w->StickyEditField.SetBackColor(StickyColors[index]);
        // Starts the commit delay, through which the new colour reaches the file.
        w->StickyChanged();
    }
}

// ---- Arranging

void ArrangeStickies(const QString& mode, QWidget* front)
{
    if (StickyWindowArray.isEmpty()) return;
    const bool cascade = mode == QLatin1String("Cascade"), move = mode == QLatin1String("Move"),
               tile = mode == QLatin1String("Tile");
    if (!cascade && !move && !tile) {
        GlobalModule::ZBMsg(1);
        return;
    }
    try {
        const QRect screen = platform::Windows::MainScreen();
        const QRect avail = platform::Windows::AvailableGeometry();
        if (move && !front) {
            const QList<QWidget*> order = platform::Windows::FrontToBack();
            // Caught at the end of this function, where it becomes a message.
            if (order.isEmpty()) throw platform::NilObjectException();
            front = order.first();
        }
        int y = avail.top() + 10, n = 0;
        int L = front ? front->x() : 0, T = front ? front->y() : 0;
        bool turnedLeft = false;
        const QList<StickyWindow*> list = StickyWindowArray;
        for (int p = 0; p < list.size(); ++p) {
            StickyWindow* w = list[p];
            if (!w) continue;
            // Stickies are folded first, as the rows below are spaced by the folded height.
            if (w->Height() > w->MinHeight()) {
                w->ApplyShortMask();
                w->SetHeight(w->MinHeight());
            }
            if (cascade) {
                // One column with steps of 27: the first sticky stands 10 below the top of the
                // available area, the third 64.
                w->move(avail.left() + 10, avail.top() + 10 + p * w->MinHeight());
            } else if (tile) {
                ++n;
                int x = 10 + (n - 1) * w->Width();
                // On a screen 1280 wide, with stickies 222 wide, x runs 10, 232, 454, 676, 898; a
                // sixth would end at 1342, so it starts the next row.
                if (x + w->Width() > screen.width()) {
                    y += w->MinHeight();
                    x = 10;
                    n = 1;
                }
                w->move(x + 10, y);
            } else {
                ++n;
                // With T at 100 on a screen 800 high, 25 folded stickies end at 775; the 26th
                // would end at 802 and opens a new column.
                if (T + (n - 1) * w->MinHeight() + w->Height() > screen.height()) {
                    n = 1;
                    // Columns go right while another whole one fits, then left. Without
                    // turnedLeft, the first step left would free room on the right and the next
                    // column would go back there.
                    if (L + w->Width() + 5 + w->Width() < screen.width() && !turnedLeft) {
                        L += w->Width() + 5;
                    } else {
                        L -= w->Width() + 5;
                        turnedLeft = true;
                    }
                }
                w->move(L, T + (n - 1) * w->MinHeight());
            }
        }
    } catch (const platform::RuntimeException& e) {
        GlobalModule::ZBMsg(2, e);
    }
}

bool StickysCascaded()
{
    if (StickyWindowArray.size() < 2) return false;
    for (int i = 1; i < StickyWindowArray.size(); ++i) {
        StickyWindow* a = StickyWindowArray[i - 1];
        StickyWindow* b = StickyWindowArray[i];
        if (!a || !b) return false;
        // Neighbours are compared in pairs and tops are ignored: left edges at 20, 28 and 36 pass,
        // although the outer two are 16 apart.
        if (b->Left() < a->Left() - 10 || b->Left() > a->Left() + 10) return false;
    }
    return true;
}

// ---- The stored data

int LeadingNumber(const QString& s)
{
    // " 12abc" gives 12, "-5" gives -5 and "abc" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d+"));
    const QRegularExpressionMatch m = number.match(s);
    if (!m.hasMatch()) return 0;
    bool ok = false;
    const qlonglong v = m.captured(0).trimmed().toLongLong(&ok);
    // Digits too many for 64 bits give 0, while a value that fits there but not an int is clamped:
    // "3000000000" becomes 2147483647.
    if (!ok) return 0;
    return int(std::clamp<qlonglong>(v, INT_MIN, INT_MAX));
}

QString InfoText(const StickyData& d)
{
    // ReadInfoText finds the fields by position, so both must keep this order. The note may not
    // hold the separator, which StickyWindow checks at every change.
    return QStringList{QString::number(d.color.red()), QString::number(d.color.green()), QString::number(d.color.blue()),
                       QString::number(d.left), QString::number(d.top), d.text, d.style}
        .join(kFieldSeparator);
}

void ReadInfoText(const QString& info, StickyData* d)
{
    const QStringList f = info.split(kFieldSeparator);
    // value() gives an empty string for a missing field, hence 0. The clamp matters because QColor
    // is invalid with a component outside 0 to 255.
    const auto component = [&](int i) { return std::clamp(LeadingNumber(f.value(i)), 0, 255); };
    d->color = QColor(component(0), component(1), component(2));
    d->left = LeadingNumber(f.value(3));
    d->top = LeadingNumber(f.value(4));
    d->text = f.value(5);
    d->style = f.value(6);
}

QString Tail(const StickyData& d)
{
    // Yellow at 100, 80 gives "||255,255,128,100,80".
    return QStringLiteral("||%1,%2,%3,%4,%5")
        .arg(d.color.red())
        .arg(d.color.green())
        .arg(d.color.blue())
        .arg(d.left)
        .arg(d.top);
}

bool TakeTail(QString* text, StickyData* d)
{
    // The last "||" counts, so a note may hold its own: "a||b||255,255,128,100,80" leaves "a||b".
    const qsizetype bar = text->lastIndexOf(QStringLiteral("||"));
    if (bar < 0) return false;
    const QStringList f = text->mid(bar + 2).split(QLatin1Char(','));
    const auto component = [&](int i) { return std::clamp(LeadingNumber(f.value(i)), 0, 255); };
    d->color = QColor(component(0), component(1), component(2));
    d->left = LeadingNumber(f.value(3));
    d->top = LeadingNumber(f.value(4));
    text->truncate(bar);
    return true;
}

}  // namespace StickyModule
