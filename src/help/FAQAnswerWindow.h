#pragma once
// The answer to one FAQ question, in a dialog modal to the FAQ window; OK (or Return)
// closes it for good.

#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include <QWidget>

class FAQAnswerWindow : public QWidget {
public:
    explicit FAQAnswerWindow(QWidget& within);

    platform::PushButton PushButton1;
    platform::StaticText AnswerText;
    platform::StaticText StaticText1;

    // The one answer window: the open one, else a new one (centred, hidden) within `within`.
    static FAQAnswerWindow& Instance(QWidget& within);
    // Shows it over the window it belongs to, which takes no input while it is up.
    void ShowWithin();

    void PushButton1_Action();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Event_Open();
    bool mClosed = false;
};
