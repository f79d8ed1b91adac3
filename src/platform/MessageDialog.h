#pragma once
// The framework's message dialog and its simple alert, on QMessageBox. Both are modal for
// the whole application. Every dialog is written to the trace. A presenter can stand in for
// the user (tests), and ZB_DIALOGS=auto answers every dialog by its default button (tests
// that drive the whole program in another process; "boxes" only the message boxes): either
// answers the real dialog from inside its running loop, as a click does.

#include <QString>

#include <functional>

namespace platform {

enum class DialogIcon { Note, Caution, Stop, Question };

struct AlertSpec {
    using Icon = DialogIcon;
    Icon icon = Icon::Caution;
    QString message;        // main text
    QString explanation;    // secondary text
    QString actionCaption = QStringLiteral("OK");
    bool simple = false;    // the framework's simple alert: one text, one dismiss button
};

enum class DialogButton { Action, Cancel, Alternate };

// The framework's message dialog with up to three buttons. The action button is always
// shown; the cancel and alternate buttons only when made visible.
struct DialogSpec {
    using Icon = DialogIcon;
    Icon icon = Icon::Note;
    QString title;          // the window title; empty for none
    QString message;        // main text
    QString explanation;    // secondary text
    QString actionCaption = QStringLiteral("OK");
    bool cancelVisible = false;
    QString cancelCaption = QStringLiteral("Cancel");
    bool alternateVisible = false;
    QString alternateCaption;
    DialogButton defaultButton = DialogButton::Action;  // a hidden one counts as Action
};

class MessageDialog {
public:
    using Presenter = std::function<void(const AlertSpec&)>;
    using DialogPresenter = std::function<DialogButton(const DialogSpec&)>;

    static void ShowModal(const AlertSpec& spec);
    static void SimpleAlert(const QString& text);
    // Returns the button the user pressed; Escape or the close box count as Cancel when
    // it is visible, else as the default button.
    static DialogButton ShowDialog(const DialogSpec& spec);

    // Stands in for the user: called from inside the shown dialog's loop, and the button
    // it answers is pressed there; an empty presenter restores the user. Without a dialog
    // presenter, a three-button dialog goes to the alert presenter (as its message and
    // explanation) and is answered by its default button.
    static void SetPresenter(Presenter presenter);
    static void SetDialogPresenter(DialogPresenter presenter);

    // On: closes every open dialog as by its default button, and from then on answers
    // every dialog by its default button at once without showing it (the program is
    // ending unattended). Dialogs are still traced.
    static void SetAnswerByDefault(bool on);
    static bool AnsweringByDefault();
    // Closes every open dialog as by its default button, and every modal window waited
    // for through ModalLoop as by the button that keeps the user's data.
    static void CloseOpenByDefault();
};

}  // namespace platform
