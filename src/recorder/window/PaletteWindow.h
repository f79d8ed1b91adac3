#pragma once
// PaletteWindow: a small floating window that stands in for the recorder. The user picks a
// channel and a message, reads its details, plays it in the palette's own player, sends it by
// voice e-mail or drags its file out. While it is open the recorder is hidden and the chosen
// message is the program's current one; closing gives back the message current before.

#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/EditField.h"
#include "platform/FloatingWindow.h"
#include "platform/GroupBox.h"
#include "platform/MoviePlayer.h"
#include "platform/Picture.h"
#include "platform/PopupMenu.h"
#include "platform/RectangleShape.h"
#include "platform/Separator.h"
#include "platform/StaticText.h"

class PaletteWindow : public platform::FloatingWindow {
public:
    PaletteWindow();

    // Opens the palette, or brings the open one to the front.
    static void ShowPalette();
    // Closes the palette when it is open.
    static void ClosePalette();

    int StoredChannel = 0;
    int StoredRecordingNumber = 0;
    int mouseDownX = 0;

    // ---- Controls, in creation order
    platform::GroupBox PaletteBox;
    platform::PopupMenu ChannelPopUp;
    platform::PopupMenu MessagePopUp;
    platform::StaticText StaticText2;
    platform::StaticText SizeText;
    platform::Canvas DragItemPicture;
    platform::StaticText FileNameText;
    platform::StaticText MessageSizeText;
    platform::StaticText StaticText1;
    platform::StaticText StaticText5;
    platform::RectangleShape Line2;
    platform::StaticText StaticText3;
    platform::BevelButton InfoButton;
    platform::Separator Separator1;
    platform::Canvas MailButton;
    platform::StaticText AttachMailText;
    platform::Canvas PlayButton;
    platform::StaticText PlayText;
    platform::StaticText RecordingDate;
    platform::StaticText RecordingTime;
    platform::StaticText StaticText4;
    platform::StaticText StaticText6;
    platform::MoviePlayer PalettePlayer;
    platform::EditField RecordingPath;
    platform::StaticText MoreInfoText;
    platform::StaticText MessageCounterText;

    // ---- Handlers
    void ChannelPopUp_Change();
    void MessagePopUp_Change();
    bool DragItemPicture_MouseDown(int x, int y);
    void DragItemPicture_MouseDrag(int x, int y);
    void InfoButton_Action();
    void MailButton_MouseDrag(int x, int y);
    void MailButton_MouseUp(int x, int y);
    bool MailButton_MouseDown(int x, int y);
    void PlayButton_MouseDrag(int x, int y);
    bool PlayButton_MouseDown(int x, int y);
    void PlayButton_MouseUp(int x, int y);
    void PalettePlayer_Stop();
    void PalettePlayer_Play();

protected:
    void Event_Open() override;
    void Event_Close() override;

private:
    void layout();
    void clearDetails();
    void fillMessages();   // the current channel's messages, none selected
    platform::Canvas::MouseHandlers pressHandlers(bool (PaletteWindow::*down)(int, int),
                                                  void (PaletteWindow::*drag)(int, int),
                                                  void (PaletteWindow::*up)(int, int));
    void showLowerRows(bool on);
    // The pressed or normal look of a canvas button and its label.
    void pressLook(platform::Canvas& button, platform::StaticText& label, bool pressed);
    static bool inside(const platform::Canvas& c, int x, int y);
    // The current message's file in the recordings folder; nil when its slot is empty.
    QString currentFileName() const;
};
