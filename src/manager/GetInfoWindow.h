#pragma once
// GetInfoWindow: the recording information sheet of the current message: its title,
// channel, duration, size, date, place on disk, kind and sound format; its description can
// be changed and OK saves it.

#include "platform/EditField.h"
#include "platform/PushButton.h"
#include "platform/Separator.h"
#include "platform/StaticText.h"
#include "platform/TabPanel.h"

#include <QDialog>

class GetInfoWindow : public QDialog {
public:
    GetInfoWindow();

    bool InfoChanged = false;

    platform::StaticText MMTitle;
    platform::StaticText StaticText1;
    platform::EditField DescriptionField;
    platform::TabPanel TabPanel1;
    platform::StaticText GeneralInfoText;
    platform::StaticText MTitle, MChannelNumber, MChannelName, MTime, MSize, MCreated, MPath;
    platform::Separator Separator1;
    platform::StaticText RecordingInfoText;
    platform::StaticText MKind, MBitSize, MSampleRate, MChannels, MCompression, MVolume;
    platform::EditField ScratchEditField;
    platform::PushButton PreviousButton, NextButton, CancelButton, OKButton;

    void GetInfo();
    void OKButton_Action();
    void CancelButton_Action() { close(); }

    // The Messages menu's way: top 120, centred across the main screen.
    static void ShowFromMenu();
    // At the default position, without waiting.
    static void ShowDialog();
    // Waits until the sheet has closed.
    static void ShowModalDialog();

    // Formatting shared with the tests: the size from whole kilobytes, the rate in kHz, the
    // path wrapped at "/" for `limit` characters a line.
    static QString SizeText(qint64 bytes);
    static QString RateText(double hz);
    static QString WrapPath(const QString& path, int limit);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool mFilling = false;
    // The message shown: its channel and its file's name (empty when none is).
    int mChannel = 0;
    QString mShownName;
};
