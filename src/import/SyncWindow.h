#pragma once
// The import's progress window: it asks nothing, starts the import one second after it was
// made (unless Cancel closes it first), shows each step in its status line and bar, and
// ends with the run's summary and an OK button.

#include "import/SyncModule.h"
#include "platform/Canvas.h"
#include "platform/ModalWindow.h"
#include "platform/ProgressBar.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/Timer.h"

class SyncWindow : public platform::ModalWindow, public SyncModule::ProgressView {
public:
    SyncWindow();
    ~SyncWindow() override;

    platform::StaticText StatusText;
    platform::ProgressBar ProgressBar1;
    // Its backdrop is the project picture "folder" (nothing is drawn while there is none).
    platform::Canvas FolderImageCanvas;
    platform::PushButton CancelButton;
    platform::Timer SyncTimer;

    void StatusText_Open() {}
    void CancelButton_Action();
    void CancelButton_Open() {}
    void SyncTimer_Action();
    void Terminate();

    void ShowStatus(const QString& text) override;
    void SetProgressMaximum(int maximum) override;
    void SetProgressValue(int value) override;

private:
    void fail();
};
