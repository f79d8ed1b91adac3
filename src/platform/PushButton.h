#pragma once
// The framework's push button. The default button takes Return and keypad Enter, the
// cancel button Escape, when the key reaches the window unclaimed by the control that has
// the focus. A push button the user gave the focus to (Tab, a click) takes Return itself,
// as everywhere on the desktop. A held key presses a button once: its repeats press none
// (Return and Space alike).

#include "platform/Control.h"

#include <QPushButton>

#include <functional>

namespace platform {

class PushButton : public Control<QPushButton> {
public:
    explicit PushButton(QWidget* parent, const QString& caption = {});

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Default() const { return mDefault; }
    void SetDefault(bool on);
    bool Cancel() const { return mCancel; }
    void SetCancel(bool on);
    // As if the user had clicked it.
    void Push() { click(); }

    std::function<void()> Action;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void watchWindow();
    QWidget* mWatched = nullptr;
    // The focus came by the user's or the program's doing, not as the first control of a
    // window that opened.
    bool mFocusChosen = false;
    bool mDefault = false;
    bool mCancel = false;
};

}  // namespace platform
