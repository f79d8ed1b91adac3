#pragma once
// Watches the mouse presses inside one window and reports those that land outside one of
// its widgets. A press on a widget that takes no focus moves no focus, so a field that
// ends its edit when the user clicks elsewhere learns of the click from here.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {

class PressWatcher : public QObject {
public:
    // Reports while `inside` is shown; the watcher lives as long as its owner.
    explicit PressWatcher(QWidget* inside);
    ~PressWatcher() override;

    // The widget that was pressed.
    std::function<void(QWidget* pressed)> PressOutside;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> mInside;
};

}  // namespace platform
