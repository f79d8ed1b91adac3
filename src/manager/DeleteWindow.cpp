/*
 * Offers three ways out of a frameless, application-modal dialog: delete the active channel's
 * messages, delete them all, or leave. Both deleting buttons follow one path: empty the recorder's
 * player, delete, then close. They reach the recorder window only through the functions in
 * Calls(), so the handlers hold no deletion logic of their own.
 */
#include "manager/DeleteWindow.h"

#include "platform/Picture.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "texts/LocalizationModule.h"

namespace LM = LocalizationModule;

namespace {

platform::Picture caution()
{
    platform::Picture p = platform::Picture::Project(QStringLiteral("CautionIcon"));
    if (p) p.SetTransparent(1);
    return p;
}

}  // namespace

DeleteWindow::Deletions& DeleteWindow::Calls()
{
    // Built on the first call and returned by reference, so a function replaced here stays
    // replaced for later clicks. Each lambda asks for the recorder window when it runs, not when
    // the table is built.
    static Deletions calls{
        [] { platform::Implicit<ZBWindow>().ZBQTPlayer.SetMovie(nullptr); },
        [] { platform::Implicit<ZBWindow>().DeleteChannelMessages(); },
        [] { platform::Implicit<ZBWindow>().DeleteAllMessages(); },
    };
    return calls;
}

DeleteWindow::DeleteWindow()
    : StaticText1(this, LM::ksDWDeleteMessages()),
      All(this, LM::kbAll()),
      Cancel(this, LM::kbCancel()),
      AllOnChannel(this, LM::kbActiveChannel()),
      StaticText2(this, LM::ksDWSelectActiveChannel()),
      Canvas1(this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(429, 156);
    StaticText1.Place(131, 8, 225, 20);
    StaticText1.SetTextFont(QStringLiteral("System"), 14, true);
    All.Place(190, 118, 80, 20);
    Cancel.Place(23, 118, 80, 20);
    Cancel.SetCancel(true);
    AllOnChannel.Place(286, 118, 119, 20);
    AllOnChannel.SetDefault(true);
    for (platform::PushButton* b : {&All, &Cancel, &AllOnChannel}) b->SetTextFont(QStringLiteral("System"), 12);
    StaticText2.Place(132, 31, 264, 82);
    StaticText2.SetTextFont(QStringLiteral("System"), 11);
    StaticText2.SetMultiline(true);
    Canvas1.setGeometry(19, 13, 74, 70);
    Canvas1.SetBackdrop(caution());
    All.Action = [this] { All_Action(); };
    Cancel.Action = [this] { Cancel_Action(); };
    AllOnChannel.Action = [this] { AllOnChannel_Action(); };
}

void DeleteWindow::ShowDialog() { platform::Windows::BringToFront(&platform::Implicit<DeleteWindow>()); }

void DeleteWindow::AllOnChannel_Action()
{
    // The deletion and its report run while the dialog is still shown.
    Calls().EmptyRecorderPlayer();
    Calls().DeleteChannelMessages();
    close();
}

void DeleteWindow::All_Action()
{
    // The player lets go of its movie first, so that it is not holding a message while the
    // messages are deleted.
    Calls().EmptyRecorderPlayer();
    Calls().DeleteAllMessages();
    close();
}
