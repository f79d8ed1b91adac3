/*
 * Searches the stickies for a text and replaces the match selected there. One window exists at a
 * time, made by Instance on demand and deleted on close. FindButton_Action looks in the active
 * sticky or, starting from it, through the list of stickies; replaceAndFind swaps the selected
 * text and moves on to the next match. No search position is kept here: the active sticky's
 * selection holds it, and matchSelected reads it to decide how to go on and whether the replace
 * buttons are enabled.
 */
#include "stickies/FindWindow.h"

#include "platform/Sound.h"
#include "platform/Windows.h"
#include "stickies/StickyModule.h"
#include "stickies/StickyWindow.h"

#include <QPointer>

namespace {

// The QPointer turns null when the closed window is deleted, which is how Instance knows to build
// a new one.
QPointer<FindWindow>& instance()
{
    static QPointer<FindWindow> w;
    return w;
}

// Whether the active sticky's selection is a match of the search text.
bool matchSelected(const QString& find)
{
    const StickyWindow* w = StickyModule::ActiveSticky();
    return w && !find.isEmpty() && w->StickyEditField.SelText().compare(find, Qt::CaseInsensitive) == 0;
}

}  // namespace

FindWindow::FindWindow()
    : QWidget(nullptr, Qt::Window), StaticText1(this), FindEditField(this), ReplaceEditField(this),
      ActiveNoteRadio(this, QStringLiteral("Active Sticky")), AllNotesRadio(this, QStringLiteral("All Stickies")),
      FindButton(this, QStringLiteral("Find")), ReplaceButton(this, QStringLiteral("Replace 'n Find")),
      ReplaceAllButton(this, QStringLiteral("Replace All"))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Find and Replace"));
    resize(396, 120);
    setMinimumSize(64, 64);
    const QString arial = QStringLiteral("Arial");
    StaticText1.Place(12, 22, 60, 79);
    StaticText1.SetMultiline(true);
    StaticText1.SetAlignment(platform::StaticText::Align::Right);
    StaticText1.SetText(QStringLiteral("Find:\n\nReplace:\n\nScope:"));
    FindEditField.Place(79, 16, 170, 22);
    ReplaceEditField.Place(79, 46, 170, 22);
    ActiveNoteRadio.Place(78, 78, 88, 20);
    AllNotesRadio.Place(173, 78, 78, 20);
    FindButton.Place(266, 15, 105, 20);
    ReplaceButton.Place(266, 46, 105, 20);
    ReplaceAllButton.Place(266, 77, 105, 20);
    for (QWidget* w : std::initializer_list<QWidget*>{&StaticText1, &FindEditField, &ReplaceEditField, &ActiveNoteRadio,
                                                       &AllNotesRadio, &FindButton, &ReplaceButton, &ReplaceAllButton})
        w->setFont(platform::Fonts::Make(arial, 12));
    ActiveNoteRadio.SetValue(true);
    FindButton.SetDefault(true);
    FindButton.SetEnabled(false);
    ReplaceButton.SetEnabled(false);
    ReplaceAllButton.SetEnabled(false);
    FindEditField.TextChange = [this] { FindEditField_TextChange(); };
    FindButton.Action = [this] { FindButton_Action(); };
    ReplaceButton.Action = [this] { ReplaceButton_Action(); };
    ReplaceAllButton.Action = [this] { ReplaceAllButton_Action(); };
    ActiveNoteRadio.Action = [this] { updateReplaceButtons(); };
    AllNotesRadio.Action = [this] { updateReplaceButtons(); };
}

FindWindow& FindWindow::Instance()
{
    if (!instance()) {
        instance() = new FindWindow();
        instance()->show();
    }
    return *instance();
}

void FindWindow::ShowCentred()
{
    FindWindow& w = Instance();
    // Centred sideways only, by the window's current width: a screen 1440 wide and a window 396
    // wide give 522.
    w.move(int(platform::Windows::MainScreen().width() / 2.0 - w.width() / 2.0), 80);
    platform::Windows::BringToFront(&w);
}

void FindWindow::FindEditField_TextChange() { FindButton.SetEnabled(!FindEditField.Text().isEmpty()); }

void FindWindow::FindButton_Action()
{
    const QString find = FindEditField.Text();
    StickyWindow* active = StickyModule::ActiveSticky();
    if (find.isEmpty() || !active) {
        platform::Sound::Beep();
        return;
    }
    // Forward from the caret, or on from a match that is still selected.
    const auto search = [&](StickyWindow* w, bool fromCaret, bool beep) {
        // A match still selected in the active sticky is continued with FindText. Otherwise the
        // active sticky is searched from one past SelStart, so 5 gives 6, and the others from 1.
        if (matchSelected(find) && w == active) return w->FindText(find);
        return w->FindFrom(find, fromCaret ? w->StickyEditField.SelStart() + 1 : 1, beep);
    };
    if (!AllNotesRadio.Value()) {
        search(active, true, true);
    } else {
        // The loop runs over a copy, so changes to the array during the search do not disturb it.
        // It goes from the active sticky to the end of the list, or from 0 if IndexOf gives a
        // negative index. FindFrom is told not to beep, leaving one beep for the whole pass.
        const QList<StickyWindow*> list = StickyModule::StickyWindowArray;
        bool found = false;
        for (int i = std::max<int>(0, StickyModule::IndexOf(active)); i < list.size() && !found; ++i)
            found = search(list[i], list[i] == active, false);
        if (!found) platform::Sound::Beep();
    }
    updateReplaceButtons();
}

// Replacing needs the single-sticky scope and a selected match. A search, a replacement or a
// change of scope can alter either, so each ends by calling this.
void FindWindow::updateReplaceButtons()
{
    const bool on = ActiveNoteRadio.Value() && matchSelected(FindEditField.Text());
    ReplaceButton.SetEnabled(on);
    ReplaceAllButton.SetEnabled(on);
}

void FindWindow::replaceAndFind(platform::PushButton& pressed)
{
    if (!ActiveNoteRadio.Value()) return;
    StickyWindow* w = StickyModule::ActiveSticky();
    if (!w) {
        platform::Sound::Beep();
        return;
    }
    w->StickyEditField.ReplaceSelection(ReplaceEditField.Text());
    const bool found = w->FindText(FindEditField.Text());
    // This can switch both buttons on again, so it has to run before the pressed one is turned off
    // for want of a further match.
    updateReplaceButtons();
    if (!found) pressed.SetEnabled(false);
}

void FindWindow::ReplaceButton_Action() { replaceAndFind(ReplaceButton); }
void FindWindow::ReplaceAllButton_Action() { replaceAndFind(ReplaceAllButton); }
