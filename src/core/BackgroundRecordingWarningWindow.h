#pragma once
// Tells the user that the recorder is still recording while another program is in front.

#include <QLabel>
#include <QWidget>

class BackgroundRecordingWarningWindow : public QWidget {
public:
    BackgroundRecordingWarningWindow();
    QLabel* StaticTexts[2];

protected:
    void showEvent(QShowEvent*) override;

private:
    bool mOpened = false;
};
