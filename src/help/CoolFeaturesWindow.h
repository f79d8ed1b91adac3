#pragma once
// The tips window: twelve short tips in three groups, numbered in a bold column beside them.
// Reached as its implicit instance: platform::Implicit<CoolFeaturesWindow>().Show().

#include "platform/GroupBox.h"
#include "platform/StaticText.h"

#include <QWidget>

class CoolFeaturesWindow : public QWidget {
public:
    CoolFeaturesWindow();

    // Opens the window, or brings the open one to the front where it is.
    void Show();
    // The Help menu's command.
    static void ShowWindow();

    platform::GroupBox GroupBox1;
    platform::StaticText StaticText1;
    platform::StaticText StaticText3;

protected:
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Event_Open();
    void Event_Close();
    bool mOpened = false;
};
