#pragma once
// The framework's push button. The default button takes Return and keypad Enter, the
// cancel button Escape, when the key reaches the window unclaimed by the control that has
// the focus.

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

private:
    void watchWindow();
    QWidget* mWatched = nullptr;
    bool mDefault = false;
    bool mCancel = false;
};

}  // namespace platform
