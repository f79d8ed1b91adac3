// The manager's playback, display panel, deletion, moves and send-to commands.

#include "manager/MgrWindow.h"

#include "core/GlobalModule.h"
#include "manager/GetInfoWindow.h"
#include "platform/MovieFile.h"
#include "platform/Sound.h"
#include "recording/RecordingModule.h"

namespace RM = RecordingModule;

void MgrWindow::PlayMessage() {}
void MgrWindow::MgrPlayer_Play() {}
void MgrWindow::MgrPlayer_Stop() {}
void MgrWindow::DisplayTimer_Action() {}
void MgrWindow::UpdateEQMeters() {}
void MgrWindow::ZBVolume_ValueChanged() { MgrPlayer.SetVolume(ZBVolume.Value()); }
void MgrWindow::Balance_ValueChanged() { MgrPlayer.SetBalance(Balance.Value()); }
void MgrWindow::DeleteButton_Action() {}
void MgrWindow::DeleteReminders() {}
void MgrWindow::DeleteMessages() {}
void MgrWindow::MoveMessages() {}
void MgrWindow::MessageList_MouseMove(int, int) {}
void MgrWindow::DragTimer_Action() {}
void MgrWindow::Clearbutton_Action() {}

void MgrWindow::InfoButton_Action()
{
    const int row = MessageList.ListIndex();
    if (row < 0 || RemindersShown() || MMchannel < 1 || MMchannel > GlobalModule::MaxChannel) return;
    // The sheet works on the current message: the selected one becomes it for the while.
    const int channel = GlobalModule::Channel, number = RM::RecordingNumber;
    GlobalModule::Channel = MMchannel;
    RM::RecordingNumber = row + 1;
    RM::ActivateRecording();
    GetInfoWindow::ShowModalDialog();
    MessageList.SetCell(row, 5, RM::GetMessageDescription(RM::RecordingsArray(MMchannel, row + 1, 1)));
    GlobalModule::Channel = channel;
    RM::RecordingNumber = number;
    // The manager keeps no current recorder message while it is open.
    RM::ActiveRecording.reset();
    RM::ActiveRecordingFile = platform::FolderItem();
}
