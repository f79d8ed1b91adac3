#pragma once
// The framework's spinning progress indicator ("chasing arrows"): twelve spokes whose
// brightest one turns while the indicator is visible.

#include <QTimer>
#include <QWidget>

namespace platform {

class ProgressWheel : public QWidget {
public:
    explicit ProgressWheel(QWidget* parent = nullptr);
    bool Spinning() const { return mTimer.isActive(); }
    int Step() const { return mStep; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QTimer mTimer;
    int mStep = 0;
};

}  // namespace platform
