// The send-to menu of the a button and the voice e-mail hand-off of the current message.

#include "recorder/window/ZBWindow.h"

#include "core/GlobalModule.h"
#include "mail/ScriptedSenders.h"
#include "mail/ZBMailWindow.h"
#include "platform/MenuPopUp.h"
#include "platform/Sound.h"
#include "platform/Windows.h"
#include "preferences/PreferencesWindow.h"
#include "recording/RecordingModule.h"
#include "stickies/StickyModule.h"
#include "texts/LocalizationModule.h"

#include <QVariantList>

namespace {

namespace rm = RecordingModule;
namespace lm = LocalizationModule;

void low() { platform::Sound::Project(QStringLiteral("Low")).Play(); }

// Compares without regard to case.
bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The voice e-mail methods that the preferences offer.
enum Method { NoMethod = 0, Mail = 1, AOL, Entourage, Eudora, OutlookExpress, Composer = 6 };

}  // namespace

// Offers the targets for the current message and runs the one chosen. The menu gives back the
// entry's text, not its position, so the same LocalizationModule functions both build the list and
// recognise the answer.
void ZBWindow::OpenAtMenu()
{
    const int ch = GlobalModule::Channel;
    if (rm::MessagesInChannel[ch] <= 0) {
        low();
        return;
    }
    // The nil test comes first, so Exists is asked only of a file that is set.
    if (rm::ActiveRecordingFile.IsNil() || !rm::ActiveRecordingFile.Exists()) {
        low();
        return;
    }
    QStringList items = {lm::kmSendMail(), lm::kmSendSticky(), lm::kmSendReminder()};
    // The editor brings its own dash with it, so two dashes never meet when it is left out.
    if (rm::RecordingEditorAvailable()) items << QStringLiteral("-") << lm::kmSendEditor();
    items << QStringLiteral("-") << lm::kmSendQuickTime() << lm::kmSendiTunes();

    // Set before the menu shows and cleared here only after a choice; on a dismissal it is still
    // true when this method returns.
    AtMenuOpen = true;
    // The button's lower left corner on the screen: with the window at (100, 200) and a button 16
    // high at (10, 20) in it, the menu is placed at (110, 236).
    const QPoint at(geometry().left() + aButton.x(), geometry().top() + aButton.y() + aButton.height());
    const QString chosen = platform::MenuPopUp::Show(items, at);
    if (chosen.isEmpty()) return;   // dismissed: the press that dismissed it opens nothing
    AtMenuOpen = false;

    // The first matching text wins, so the entries need different texts in each language.
    if (same(chosen, lm::kmSendMail())) {
        SendVoiceMail();
    } else if (same(chosen, lm::kmSendSticky())) {
        StickyModule::MakeSticky(rm::ActiveRecordingFile);
    } else if (same(chosen, lm::kmSendReminder())) {
        rm::SendToReminder();
    } else if (same(chosen, lm::kmSendEditor())) {
        rm::SendToEditor();
    } else if (same(chosen, lm::kmSendQuickTime())) {
        rm::SendToDefaultMediaPlayer();
    } else if (same(chosen, lm::kmSendiTunes())) {
        // Drawn before the hand-off starts; UpdateCounters is called once it returns.
        ChannelCanvas.CachedText = lm::ksSending() + QStringLiteral("...");
        ChannelCanvas.ReDraw();
        rm::SendToiTunes();
        UpdateCounters();
    }
}

// Checks the message and the chosen method, then opens the program's own mail window or hands the
// file's path to a mail client. Both refusals return before the channel display is changed.
void ZBWindow::SendVoiceMail()
{
    try {
        Blit(aButton, 10, GlobalModule::MouseEnter ? 2 : 1);
        const int ch = GlobalModule::Channel;
        const int n = rm::RecordingNumber;
        // The order matters: the number is known to lie between 1 and the channel's count before
        // RecordingsArray is read with it. With 3 messages, 0 and 4 stop at the first two tests.
        if (n < 1 || rm::MessagesInChannel[ch] < n || rm::RecordingsArray(ch, n, 1).isEmpty() ||
            rm::ActiveRecordingFile.IsNil()) {
            low();
            GlobalModule::ZBMsg(143, QString::number(n));
            return;
        }
        // A method the preferences do not offer is none chosen: the user is sent to pick one.
        const int v = GlobalModule::VoiceMail;
        // The enumerators run from 0 to 6, so a stored 7 or -1 becomes NoMethod and is treated
        // like 0.
        const int method = v >= NoMethod && v <= Composer ? v : NoMethod;
        if (method == NoMethod) {
            GlobalModule::ZBMsg(144);
            PreferencesWindow::ShowOnTab(2);
            return;
        }
        Blit(aButton, 10, 3);
        ChannelCanvas.CachedText = lm::ksPreparing() + QStringLiteral("...");
        ChannelCanvas.ReDraw();
        ChannelCanvas.CachedText = lm::ksSending() + QStringLiteral("...");
        ChannelCanvas.ReDraw();
        if (method == Composer) {
            platform::Implicit<ZBMailWindow>().Show();
        } else {
            const QString path = rm::ActiveRecordingFile.NativePath();
            // Set before the list is built, because the list takes a copy of its value.
            GlobalModule::URL_to_Use = QStringLiteral(" ");
            const QVariantList values = {path, GlobalModule::URL_to_Use};
            // The client is handed the message and watched: when it cannot start or fails,
            // the user is told why.
            const auto failed = [](const QString& reason) { GlobalModule::ZBMsg(145, reason); };
            switch (method) {
            case Mail: MailXSend(values, failed); break;
            case AOL: AOLXSend(values, failed); break;
            case Entourage: EntourageSend(values, failed); break;
            case Eudora: EudoraXSend(values, failed); break;
            case OutlookExpress: OESend(values, failed); break;
            // Not reached: NoMethod has returned above and Composer took the other branch.
            default: break;
            }
        }
        UpdateCounters();
    } catch (const platform::RuntimeException& e) {
        // Uses the same message number as a client's reported failure. The counters are updated on
        // this path too, so "Sending..." is not left standing after an exception.
        GlobalModule::ZBMsg(145, e);
        UpdateCounters();
    }
}
