#pragma once
// DeleteWindow: the choice between deleting the current channel's messages, every
// message, or nothing. It only chooses; the recorder window deletes.

#include "platform/Canvas.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include <QCloseEvent>
#include <QDialog>

#include <functional>

class DeleteWindow : public QDialog {
public:
    DeleteWindow();

    platform::StaticText StaticText1;
    platform::PushButton All, Cancel, AllOnChannel;
    platform::StaticText StaticText2;
    platform::Canvas Canvas1;

    void AllOnChannel_Action();
    void All_Action();
    void Cancel_Action() { close(); }

    // Shows the implicit instance and returns at once.
    static void ShowDialog();

    // The recorder's deletions; tests put stand-ins in their place.
    struct Deletions {
        std::function<void()> EmptyRecorderPlayer, DeleteChannelMessages, DeleteAllMessages;
    };
    static Deletions& Calls();

protected:
    // Closing is never refused (the dialog's own close would otherwise ask reject()).
    void closeEvent(QCloseEvent* e) override { e->accept(); }
    void reject() override { Cancel_Action(); }
};
