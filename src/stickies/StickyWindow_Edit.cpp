// Editing a sticky: the Edit and Stickies menu items it answers and when they are enabled,
// the commands on its note, its one-level undo and redo, the typing record, the title keys,
// and the note's right-click menu.

#include "stickies/StickyWindow.h"

#include "menus/Menu.h"
#include "platform/ColorDialog.h"
#include "platform/MenuPopUp.h"
#include "platform/Sound.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "stickies/FindWindow.h"
#include "stickies/StickyModule.h"

#include <QKeyEvent>

namespace {

// Commands that alter a sticky first store its present state in UndoBuffer and then change a
// field, so undo and redo are one swap between buffer and fields. The label in slot 1 steers this:
// it words the Undo or Redo item, tells which of the two is on offer, and decides whether note or
// title is put back. Menu choices, shortcuts and the right-click menu share the same commands.
// Some of these work on the active sticky instead of this one, so the two must be kept apart.
void playSound(const char* name) { platform::Sound::Project(QString::fromLatin1(name)).Play(); }

platform::MenuItem& item(const QString& name) { return Menus::Item(name); }

// The members of a control array, in order.
QList<platform::MenuItem*> members(const QString& arrayName)
{
    QList<platform::MenuItem*> out;
    for (int i = 0; platform::MenuItem* m = Menu::Instance().Lookup(arrayName, i); ++i) out << m;
    return out;
}

// The right-click menu of a note: the Edit items, then the format and title items.
struct PopUpEntry {
    const char* name;   // the menu item it stands for; nullptr for a separator
    int index = -1;     // a member of a control array
};
// The order here is the order shown. The six colour entries match the indexes 0 to 5 that
// Event_EnableMenuItems accepts for a check mark.
const PopUpEntry kNoteMenu[] = {{"EditUndo"},   {"EditRedo"},      {nullptr},        {"EditCut"},
                                {"EditCopy"},   {"EditPaste"},     {"EditClear"},    {nullptr},
                                {"EditSelectAll"}, {nullptr},      {"StickiesStyleBold"}, {"StickiesStyleItalic"},
                                {"StickiesStyleUnderline"}, {"StickiesStylePlain"}, {"StickiesFormatTextColor"},
                                {nullptr}, {"StickiesColorMenu", 0}, {"StickiesColorMenu", 1}, {"StickiesColorMenu", 2},
                                {"StickiesColorMenu", 3}, {"StickiesColorMenu", 4}, {"StickiesColorMenu", 5},
                                {nullptr},      {"StickiesTitleSticky"}, {nullptr}, {"EditFindFind"}, {"EditFindNext"}};

}  // namespace

// Hands Menu the commands together with Event_EnableMenuItems. A new command needs an entry here,
// its enabling rule there, and a place in kNoteMenu if the right-click menu is to offer it.
void StickyWindow::AddMenuHandlers()
{
    using H = platform::MenuBar::Handler;
    const auto act = [this](void (StickyWindow::*f)()) -> H {
        return [this, f](int) {
            (this->*f)();
            return true;
        };
    };
    platform::MenuBar::Handlers h;
    h.insert(QStringLiteral("EditUndo"), act(&StickyWindow::EditUndo_Action));
    h.insert(QStringLiteral("EditRedo"), act(&StickyWindow::EditRedo_Action));
    h.insert(QStringLiteral("EditCut"), act(&StickyWindow::EditCut_Action));
    h.insert(QStringLiteral("EditCopy"), act(&StickyWindow::EditCopy_Action));
    h.insert(QStringLiteral("EditPaste"), act(&StickyWindow::EditPaste_Action));
    h.insert(QStringLiteral("EditClear"), act(&StickyWindow::EditClear_Action));
    h.insert(QStringLiteral("EditSelectAll"), act(&StickyWindow::EditSelectAll_Action));
    h.insert(QStringLiteral("EditFindFind"), act(&StickyWindow::EditFindFind_Action));
    h.insert(QStringLiteral("EditFindNext"), act(&StickyWindow::EditFindNext_Action));
    h.insert(QStringLiteral("StickiesFormatTextColor"), act(&StickyWindow::StickiesFormatTextColor_Action));
    h.insert(QStringLiteral("StickiesTitleSticky"), act(&StickyWindow::StickiesTitleSticky_Action));
    for (const char* style : {"Plain", "Bold", "Italic", "Underline"}) {
        const QString s = QString::fromLatin1(style);
        // s is captured by value because the handler outlives the loop; the same word later serves
        // as the undo label.
        h.insert(QStringLiteral("StickiesStyle") + s, [this, s](int) {
            StickiesStyle_Action(s);
            return true;
        });
    }
    h.insert(QStringLiteral("StickiesFontFont"), [this](int i) {
        StickiesFontFont_Action(i);
        return true;
    });
    h.insert(QStringLiteral("StickiesFormatSizeSize"), [this](int i) {
        StickiesFormatSizeSize_Action(i);
        return true;
    });
    Menu::Instance().SetWindowHandlers(this, h, [this] { Event_EnableMenuItems(); });
}

// Derives item states from the undo label, the selection, the active sticky and the selected
// style. With the label "Cut", Undo reads "Undo Cut" and Redo is disabled; once UndoRedo has made
// it "Redo Cut", the two change places. noteKeyDown relies on these states too, so a rule changed
// here also changes the shortcuts.
void StickyWindow::Event_EnableMenuItems()
{
    if (RecordingModule::RecordingNow) return;
    const QString label = UndoBuffer.value(1);
    const bool canUndo = !label.isEmpty() && !label.contains(QLatin1String("Redo"));
    const bool canRedo = label.contains(QLatin1String("Redo"));
    item(QStringLiteral("EditUndo")).SetEnabled(canUndo);
    item(QStringLiteral("EditUndo")).SetText(canUndo ? QStringLiteral("Undo ") + label : QStringLiteral("Undo"));
    item(QStringLiteral("EditRedo")).SetEnabled(canRedo);
    item(QStringLiteral("EditRedo")).SetText(canRedo ? label : QStringLiteral("Redo"));
    const bool selection = StickyEditField.SelLength() > 0;
    item(QStringLiteral("EditCut")).SetEnabled(selection);
    item(QStringLiteral("EditCopy")).SetEnabled(selection);
    item(QStringLiteral("EditPaste")).SetEnabled(true);
    const StickyWindow* active = StickyModule::ActiveSticky();
    const bool activeHasText = active && !active->StickyEditField.Text().isEmpty();
    item(QStringLiteral("EditClear")).SetEnabled(activeHasText);
    item(QStringLiteral("EditSelectAll")).SetEnabled(activeHasText);
    item(QStringLiteral("EditFind")).SetEnabled(true);
    item(QStringLiteral("EditFindFind")).SetEnabled(true);
    // FindTextPosition counts from 1 and is 0 after a search without a hit, so Find Next needs an
    // earlier hit.
    item(QStringLiteral("EditFindNext")).SetEnabled(FindTextPosition > 0);

    // A sticky that is not expanded leaves the format and colour items in whatever state they had.
    if (!Expanded()) return;
    for (const char* name : {"StickiesFormat", "StickiesFormatFont", "StickiesFormatSize", "StickiesFormatStyle",
                             "StickiesStylePlain", "StickiesStyleBold", "StickiesStyleItalic", "StickiesStyleUnderline",
                             "StickiesFormatTextColor", "StickiesColor", "StickiesTitleSticky"})
        item(QString::fromLatin1(name)).SetEnabled(true);
    const platform::StyleRun style = StickyEditField.SelStyle();
    for (platform::MenuItem* m : members(QStringLiteral("StickiesFontFont"))) {
        m->SetEnabled(true);
        m->SetChecked(m->Text() == style.family);
    }
    for (platform::MenuItem* m : members(QStringLiteral("StickiesFormatSizeSize"))) {
        m->SetEnabled(true);
        m->SetChecked(StickyModule::LeadingNumber(m->Text()) == style.size);
    }
    item(QStringLiteral("StickiesStylePlain")).SetChecked(false);
    item(QStringLiteral("StickiesStyleBold")).SetChecked(style.bold);
    item(QStringLiteral("StickiesStyleItalic")).SetChecked(style.italic);
    item(QStringLiteral("StickiesStyleUnderline")).SetChecked(style.underline);
    const QList<platform::MenuItem*> colours = members(QStringLiteral("StickiesColorMenu"));
    for (int i = 0; i < colours.size(); ++i) {
        colours[i]->SetEnabled(true);
        // The test on i comes first, so a longer menu never reads StickyColors beyond index 5.
        colours[i]->SetChecked(i <= 5 && StickyEditField.BackColor() == StickyModule::StickyColors[i]);
    }
}

// ---- Undo and redo

void StickyWindow::SetUndoBuffer()
{
    // Fills slots 2 to 7 and leaves the label in slot 1 to the caller. The list must already have
    // these slots, since operator[] adds none. Slot 2 is the active sticky's title; the rest comes
    // from this sticky's own fields.
    const StickyWindow* active = StickyModule::ActiveSticky();
    UndoBuffer[2] = active ? active->windowTitle() : QString();
    UndoBuffer[3] = QString::number(StickyEditField.SelStart());
    UndoBuffer[4] = QString::number(StickyEditField.SelLength());
    UndoBuffer[5] = StickyEditField.Text();
    UndoBuffer[6] = StickyEditField.StyleData();
    UndoBuffer[7] = StickyTitleField.Text();
}

void StickyWindow::recordUndo(const QString& label)
{
    // Has to run before the change it names, as it stores the fields as they are now. The record
    // it replaces moves to mPriorUndo.
    mPriorUndo = UndoBuffer;
    mPriorUndoValid = true;
    UndoBuffer[1] = label;
    SetUndoBuffer();
}

void StickyWindow::UndoRedo()
{
    // Trades buffer and fields, so a second call reverses the first. If a cut turned "ab" into
    // "a", the buffer holds "Cut" and "ab"; one call stores "Redo Cut" and "a" and shows "ab"
    // again. The copy is taken first because SetUndoBuffer overwrites the slots to be restored.
    const QStringList before = UndoBuffer;
    QString& label = UndoBuffer[1];
    if (label.contains(QLatin1String("Redo"))) label = label.mid(5);
    else label = QStringLiteral("Redo ") + label;
    SetUndoBuffer();
    // "Redo Title" passes this test as well as "Title", so both directions restore the title and
    // leave the note alone.
    if (UndoBuffer[1].contains(QLatin1String("Title"))) {
        StickyTitleField.SetText(before[7]);
        return;
    }
    StickyEditField.SetTextAndStyle(before[5], before[6]);
    StickyEditField.SetSelection(before[3].toInt(), before[4].toInt());
}

// ---- The commands

void StickyWindow::EditCut_Action()
{
    // The record needs the field still whole, and the copy must precede the replacement, which
    // removes the selected text.
    recordUndo(QStringLiteral("Cut"));
    StickyEditField.CopySelection();
    StickyEditField.ReplaceSelection(QString());
}

void StickyWindow::EditCopy_Action() { StickyEditField.CopySelection(); }

void StickyWindow::EditPaste_Action()
{
    recordUndo(QStringLiteral("Paste"));
    StickyEditField.ReplaceSelection(platform::StyledTextField::ClipboardText());
}

void StickyWindow::EditClear_Action()
{
    recordUndo(QStringLiteral("Clear"));
    StickyEditField.SetText(QString());
    item(QStringLiteral("EditUndo")).SetText(QStringLiteral("Undo Clear"));
}

void StickyWindow::EditSelectAll_Action()
{
    // A fixed count, clamped to the note.
    if (StickyWindow* active = StickyModule::ActiveSticky()) active->StickyEditField.SetSelection(0, 9999);
}

void StickyWindow::StickiesStyle_Action(const QString& style)
{
    // The style word doubles as the undo label, as in "Undo Bold". Three styles are flipped
    // against the selection's present style; "Plain" takes the last branch.
    recordUndo(style);
    const platform::StyleRun now = StickyEditField.SelStyle();
    if (style == QLatin1String("Bold")) StickyEditField.SetSelBold(!now.bold);
    else if (style == QLatin1String("Italic")) StickyEditField.SetSelItalic(!now.italic);
    else if (style == QLatin1String("Underline")) StickyEditField.SetSelUnderline(!now.underline);
    else StickyEditField.SetSelPlain();
}

void StickyWindow::StickiesFontFont_Action(int index)
{
    platform::MenuItem* m = Menu::Instance().Lookup(QStringLiteral("StickiesFontFont"), index);
    // An index without an item ends here, before recordUndo could replace a usable record for a
    // change that never happens.
    if (!m) return;
    recordUndo(QStringLiteral("Font"));
    StickyEditField.SetSelFamily(m->Text());
}

void StickyWindow::StickiesFormatSizeSize_Action(int index)
{
    platform::MenuItem* m = Menu::Instance().Lookup(QStringLiteral("StickiesFormatSizeSize"), index);
    if (!m) return;
    recordUndo(QStringLiteral("Size"));
    StickyEditField.SetSelSize(StickyModule::LeadingNumber(m->Text()));
}

void StickyWindow::StickiesFormatTextColor_Action()
{
    StickyWindow* active = StickyModule::ActiveSticky();
    if (!active) return;
    // Set before the dialog opens, because the focus leaves the note while it is up; noteKeyDown
    // clears the flag at the next key.
    active->mKeepFocusSnapshot = true;
    const platform::ColorDialog::Choice c =
        platform::ColorDialog::SelectColor(QStringLiteral("Select a Color"), active->StickyEditField.SelStyle().color);
    // A cancelled dialog changes nothing, the undo record included.
    if (!c.confirmed) return;
    active->recordUndo(QStringLiteral("Text Color"));
    active->StickyEditField.SetSelColor(c.color);
}

void StickyWindow::StickiesTitleSticky_Action()
{
    // This label makes UndoRedo put back the title field instead of the note. The snapshot comes
    // before the field's text can be replaced below.
    UndoBuffer[1] = QStringLiteral("Title");
    SetUndoBuffer();
    if (const StickyWindow* active = StickyModule::ActiveSticky()) StickyTitleField.SetText(active->StickyTitleField.Text());
    StickyTitleField.SetSelection(0, int(StickyTitleField.Text().size()));
    StickyTitleField.show();
    StickyTitleField.SetFocus();
}

void StickyWindow::EditFindFind_Action() { FindWindow::ShowCentred(); }

void StickyWindow::EditFindNext_Action()
{
    if (StickyWindow* active = StickyModule::ActiveSticky()) active->FindText(FindWindow::Instance().FindEditField.Text());
}

// ---- Find

bool StickyWindow::FindText(const QString& find)
{
    // When the selection already equals the search text, the search goes on one character past the
    // last hit. In "cat cat" the first hit sets FindTextPosition to 1; the next call makes it 2,
    // searches from index 1, hits index 4 and sets 5. A third call finds nothing and sets 0, and a
    // fourth, with the hit still selected, starts again at the top.
    if (!find.isEmpty() && StickyEditField.SelText().compare(find, Qt::CaseInsensitive) == 0) ++FindTextPosition;
    else FindTextPosition = 0;
    return FindFrom(find, FindTextPosition);
}

bool StickyWindow::FindFrom(const QString& find, int position, bool beepWhenNotFound)
{
    // position counts from 1 and indexOf from 0, so 0 and 1 both mean the start. An empty search
    // text counts as not found.
    const qsizetype at = find.isEmpty() ? -1 : StickyEditField.Text().indexOf(find, std::max(0, position - 1), Qt::CaseInsensitive);
    FindTextPosition = int(at + 1);
    if (at < 0) {
        if (beepWhenNotFound) platform::Sound::Beep();
        return false;
    }
    platform::Windows::BringToFront(this);
    StickyModule::SetActiveSticky(this);
    playSound("Swish");
    if (Height() <= MinHeight()) {
        ApplyTallMask();
        SetHeight(MaxHeight());
    }
    StickyEditField.SetSelection(int(at), int(find.size()));
    return true;
}

// ---- Keys

bool StickyWindow::noteKeyDown(QKeyEvent* e)
{
    // The field kept the focus: the focus the dialog or menu gives back is not awaited.
    mKeepFocusSnapshot = false;
    // The box's own editing shortcuts run the sticky's commands and their undo.
    if (e->modifiers() & Qt::ControlModifier) {
        // Refreshes the items first, because a shortcut can arrive without the menu having been
        // opened. It returns true even when the command is disabled or a recording runs, so the
        // field does not act on the key itself.
        const auto run = [this](const char* name, void (StickyWindow::*f)()) {
            if (RecordingModule::RecordingNow) return true;
            Event_EnableMenuItems();
            if (item(QString::fromLatin1(name)).Enabled()) (this->*f)();
            return true;
        };
        switch (e->key()) {
        case Qt::Key_Z: return run("EditUndo", &StickyWindow::EditUndo_Action);
        case Qt::Key_X: return run("EditCut", &StickyWindow::EditCut_Action);
        case Qt::Key_C: return run("EditCopy", &StickyWindow::EditCopy_Action);
        case Qt::Key_V: return run("EditPaste", &StickyWindow::EditPaste_Action);
        case Qt::Key_A: return run("EditSelectAll", &StickyWindow::EditSelectAll_Action);
        default: break;
        }
    }
    // A modifier pressed alone types nothing, so it must not replace the undo record.
    switch (e->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return false;
    default: break;
    }
    const StickyWindow* active = StickyModule::ActiveSticky();
    mPriorUndo = UndoBuffer;
    mPriorUndoValid = true;
    UndoBuffer[1] = QStringLiteral("Typing");
    UndoBuffer[2] = active ? active->windowTitle() : QString();
    UndoBuffer[3] = QString::number(StickyEditField.SelStart());
    UndoBuffer[4] = QString::number(StickyEditField.SelLength());
    // Text and styles come from the kept before-image, so undoing "Typing" goes back to that
    // image. recordUndo would store the field's present text instead.
    UndoBuffer[5] = BeforeImageText;
    UndoBuffer[6] = BeforeImageStyleData;
    UndoBuffer[7] = StickyTitleField.Text();
    return false;
}

bool StickyWindow::titleKeyDown(const platform::Key& k)
{
    // A stored file name is stamp, underscore, title, dot, extension, and titleOf splits it at
    // dots and underscores: a title "a_b" would be read back as "a". Such keys are used up here.
    if (k.Code == Qt::Key_Tab || k.Code == Qt::Key_Backtab || k.Text == QLatin1String(":") || k.Text == QLatin1String(".") || k.Text == QLatin1String("_")) {
        playSound("Low");
        return true;
    }
    if (k.Code != Qt::Key_Return && k.Code != Qt::Key_Enter) return false;
    if (StickyTitleField.Text().isEmpty()) {
        platform::Sound::Beep();
        return true;
    }
    commitTitle();
    return true;
}

void StickyWindow::commitTitle()
{
    StickyTitle = StickyTitleField.Text();
    StickyTitleField.hide();
    update();
    StickyChanged();
    if (StickyModule::StickyWindowArray.size() > 1) {
        // Taken out before it goes back in under its new title, or it would be listed twice.
        StickyModule::StickyWindowArray.removeAll(this);
        StickyModule::InsertByTitle(this, StickyTitle);
        if (StickyModule::StickysCascaded()) StickyModule::ArrangeStickies(QStringLiteral("Cascade"));
    }
}

void StickyWindow::noteContextMenu(const QPoint& screenPos)
{
    // The program's own items for this sticky, enabled as the menu bar would show them.
    platform::Windows::BringToFront(this);
    Menus::Update();
    QStringList texts;
    QList<platform::MenuItem*> items;
    for (const PopUpEntry& e : kNoteMenu) {
        if (!e.name) {
            // A separator is added only after a real item, so disabled neighbours leave no leading
            // or doubled line. With nothing to undo and nothing selected, the menu begins with
            // Paste.
            if (!texts.isEmpty() && texts.last() != QLatin1String("-")) {
                texts << QStringLiteral("-");
                items << nullptr;
            }
            continue;
        }
        platform::MenuItem& m = e.index < 0 ? item(QString::fromLatin1(e.name)) : Menus::Item(QString::fromLatin1(e.name), e.index);
        if (!m.Enabled()) continue;
        texts << m.Text();
        items << &m;
    }
    if (!texts.isEmpty() && texts.last() == QLatin1String("-")) {
        texts.removeLast();
        items.removeLast();
    }
    mKeepFocusSnapshot = true;
    const QString chosen = platform::MenuPopUp::Show(texts, screenPos);
    // The choice comes back as text, so the first item with that text runs, and a text that
    // matches none runs nothing. Separators have a null item and are passed over.
    for (int i = 0; i < texts.size(); ++i)
        if (items[i] && texts[i] == chosen) {
            Menu::Instance().Choose(*items[i]);
            break;
        }
}
