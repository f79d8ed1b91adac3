#pragma once
// The FAQ window: four numbered questions in the user's language, styled as links; a click
// on one shows its answer in the answer dialog, modal to this window.

#include "platform/StaticText.h"

#include <QWidget>

class FAQWindow : public QWidget {
public:
    FAQWindow();

    platform::StaticText NumberText;
    platform::StaticText Question2Text;
    platform::StaticText Question3Text;
    platform::StaticText Question4Text;
    platform::StaticText Question5Text;

    // The one window: the open one, else a new one (centred, hidden).
    static FAQWindow& Instance();
    // The Help menu's command: shows it without moving an open one.
    static void ShowWindow();

    // The question labels' handlers.
    bool Question_MouseDown();
    void Question_MouseUp(platform::StaticText& question);
    void Question_MouseEnter(platform::StaticText& question);
    void Question_MouseExit(platform::StaticText& question);

    // The answer to a question label, in the user's language.
    QString AnswerFor(const platform::StaticText& question) const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Event_Open();
    bool mClosed = false;
};
