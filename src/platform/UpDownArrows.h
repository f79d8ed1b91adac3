#pragma once
// The framework's up/down arrows: two small stacked buttons that repeat while held,
// raising Up and Down.

#include "platform/Control.h"

#include <QToolButton>

#include <functional>

namespace platform {

class UpDownArrows : public Control<QWidget> {
public:
    explicit UpDownArrows(QWidget* parent);

    void PressUp() { mUp->click(); }
    void PressDown() { mDown->click(); }

    std::function<void()> Up;
    std::function<void()> Down;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QToolButton* mUp;
    QToolButton* mDown;
};

}  // namespace platform
