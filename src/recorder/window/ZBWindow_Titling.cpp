// In-place titling: the title field over the message display. Return or a second toggle
// saves the title; leaving the field any other way drops what was typed.

#include "recorder/window/ZBWindow.h"

#include "core/GlobalModule.h"
#include "platform/Sound.h"
#include "recording/RecordingModule.h"

namespace {

void low() { platform::Sound::Project(QStringLiteral("Low")).Play(); }

// Typed or pasted characters that cannot stand in a title's place in the file name.
bool titleCharacter(QChar c) { return RecordingModule::IsValidTitle(QString(c)); }

}  // namespace

void ZBWindow::setUpTitleField()
{
    MessageTitleField.AcceptsCharacter = titleCharacter;
    MessageTitleField.Refused = [](const QString&) { low(); };
    // Keys typed into the field are the field's: none reaches the recorder's own keys.
    MessageTitleField.KeepKeys = true;
    // Canvases take no focus, so a click on one moves no focus out of the field.
    mTitlePresses = std::make_unique<platform::PressWatcher>(&MessageTitleField);
    // The i button saves what was typed itself.
    mTitlePresses->PressOutside = [this](QWidget* pressed) {
        if (pressed != &iButton && !iButton.isAncestorOf(pressed)) dropTitling();
    };
}

void ZBWindow::dropTitling()
{
    MessageTitleField.hide();
    MessageCanvas.show();
}

void ZBWindow::ToggleMessageTitling()
{
    namespace rm = RecordingModule;
    if (!MessageTitleField.isHidden()) {
        rm::SetMessageTitle(MessageTitleField.Text());
        MessageTitleField.hide();
        MessageCanvas.show();
        return;
    }
    const int ch = GlobalModule::Channel;
    if (rm::RecordingNow || rm::PlayingNow || rm::MessagesInChannel[ch] == 0 || !SlideArea.isHidden()) return;
    MessageCanvas.hide();
    const int n = rm::RecordingNumber;
    const QString title = n >= 0 && n <= rm::RecordingsArray.Ubound(2) ? rm::RecordingsArray(ch, n, 2) : QString();
    MessageTitleField.SetText(title);
    MessageTitleField.SetSelection(0, int(title.size()));
    MessageTitleField.show();
    MessageTitleField.SetFocus();
}

bool ZBWindow::MessageTitleField_KeyDown(const platform::Key& key)
{
    // The T held down that opened the field goes on repeating into it: that types nothing.
    if (mTitleOpenedByKey && key.AutoRepeat && key.Code == Qt::Key_T) return true;
    mTitleOpenedByKey = false;
    // Tab is refused too, before the focus chain could take it.
    const QString& t = key.Text;
    const bool printable = t.size() == 1 && t[0].unicode() >= 0x20 && t[0].unicode() != 0x7f;
    if (t == QLatin1String("\t") || (printable && !titleCharacter(t[0]))) {
        low();
        return true;
    }
    if (key.Code == Qt::Key_Return && !key.Keypad) {
        MessageTitleField.hide();
        RecordingModule::SetMessageTitle(MessageTitleField.Text());
        MessageCanvas.show();
        return true;
    }
    return false;
}

void ZBWindow::MessageTitleField_LostFocus()
{
    // The field's own context menu takes the focus for a moment: the edit goes on.
    if (MessageTitleField.LostFocusReason() == Qt::PopupFocusReason) return;
    if (!MessageTitleField.isHidden()) dropTitling();
}
