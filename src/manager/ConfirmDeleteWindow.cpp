#include "manager/ConfirmDeleteWindow.h"

#include "core/GlobalModule.h"
#include "platform/ModalLoop.h"
#include "platform/Picture.h"
#include "platform/Windows.h"
#include "texts/LocalizationModule.h"

#include <QKeyEvent>
#include <QPointer>

namespace LM = LocalizationModule;

ConfirmDeleteWindow::ConfirmDeleteWindow()
    : Canvas1(this),
      StaticText1(this, LM::ksDWDeleteMessage()),
      Cancel(this, LM::kbCancel()),
      OK(this, LM::kbOK()),
      StaticText2(this, LM::ksDWTrash()),
      NoConDel(this, LM::ksDWConfirmDeletion())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(428, 156);
    Canvas1.setGeometry(13, 11, 68, 72);
    platform::Picture icon = platform::Picture::Project(QStringLiteral("CautionIcon"));
    if (icon) icon.SetTransparent(1);
    Canvas1.SetBackdrop(icon);
    StaticText1.Place(132, 13, 263, 20);
    StaticText1.SetTextFont(QStringLiteral("System"), 14, true);
    Cancel.Place(235, 122, 72, 20);
    OK.Place(326, 122, 72, 20);
    OK.SetDefault(true);
    for (platform::PushButton* b : {&Cancel, &OK}) b->SetTextFont(QStringLiteral("System"), 12);
    StaticText2.Place(132, 47, 263, 34);
    StaticText2.SetTextFont(QStringLiteral("System"), 11);
    StaticText2.SetMultiline(true);
    NoConDel.Place(132, 75, 263, 35);
    NoConDel.SetTextFont(QStringLiteral("System"), 12);
    OK.Action = [this] { OK_Action(); };
    Cancel.Action = [this] { Cancel_Action(); };
    NoConDel.Action = [this] { NoConDel_Action(); };
}

void ConfirmDeleteWindow::OK_Action()
{
    DeleteConfirmed = true;
    hide();
}

void ConfirmDeleteWindow::NoConDel_Action()
{
    // Unchecking does not ask again: the preferences window sets it back. Saved at once, as
    // the preferences window saves: a crash must not bring the question back.
    if (NoConDel.Value() && GlobalModule::ConfirmMessageDeletion != 0) {
        GlobalModule::ConfirmMessageDeletion = 0;
        GlobalModule::PutPrefs();
    }
}

void ConfirmDeleteWindow::keyPressEvent(QKeyEvent* e)
{
    // Escape presses nothing here: Cancel is not the cancel button.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

bool ConfirmDeleteWindow::Confirm()
{
    QPointer<ConfirmDeleteWindow> w = &platform::Implicit<ConfirmDeleteWindow>();
    // Modal until OK or Cancel hides it (Cancel keeps the instance for the next time). A
    // quit request answers Cancel: nothing is deleted.
    platform::ModalLoop::Run(*w, [w] {
        if (w) w->Cancel_Action();
    });
    if (!w || !w->DeleteConfirmed) return false;
    // Gone now, not at the next turn of the loop: a confirmation asked for at once (the
    // next message is damaged too) gets a dialog of its own, never this one on its way out.
    delete w.data();
    return true;
}
