#pragma once
// ConfirmDeleteWindow: asks before one message goes to the Trash. Shown modally; the caller
// reads DeleteConfirmed and, when it is true, closes the dialog for good (the next
// confirmation is a new one). Cancel only hides it, so the next showing keeps the check
// box as it was left. A quit request answers Cancel.

#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include <QCloseEvent>
#include <QDialog>

class ConfirmDeleteWindow : public QDialog {
public:
    ConfirmDeleteWindow();

    bool DeleteConfirmed = false;

    platform::Canvas Canvas1;
    platform::StaticText StaticText1;
    platform::PushButton Cancel, OK;
    platform::StaticText StaticText2;
    platform::CheckBox NoConDel;

    void OK_Action();
    void Cancel_Action() { hide(); }
    void NoConDel_Action();

    // The calling protocol in one: shows the dialog modally and answers whether to delete
    // (closing the dialog when it does).
    static bool Confirm();

protected:
    // Closing is never refused (the dialog's own close would otherwise ask reject()).
    void closeEvent(QCloseEvent* e) override { e->accept(); }
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override {}
};
