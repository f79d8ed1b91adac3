#pragma once
// SoundPrefsWindow: the wave-audio back end's sample size, rate and channels, with what the
// recording device reports now. Each choice is kept at once and applied to the devices
// whenever the window closes.

#include "platform/GroupBox.h"
#include "platform/ModalWindow.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/TabPanel.h"

class SoundPrefsWindow : public platform::ModalWindow {
public:
    SoundPrefsWindow();

    platform::TabPanel TabPanel1;
    platform::GroupBox GroupBoxes0;
    platform::StaticText StaticText1;
    platform::PopupMenu RatePop;
    platform::PopupMenu SizePop;
    platform::PopupMenu ChanPop;
    platform::GroupBox GroupBoxes1;
    platform::StaticText st;
    platform::PushButton OKButton;

    void StaticText1_Open();
    void RatePop_Change();
    void RatePop_Open();
    void SizePop_Change();
    void SizePop_Open();
    void ChanPop_Change();
    void ChanPop_Open();
    void st_Open();
    void OKButton_Action();
    void Event_Close();
    void Refresh_MCI_WAV_Characteristics();

protected:
    void closeEvent(QCloseEvent* e) override;
};
