#pragma once
// The framework's disclosure arrow: a small triangle pointing one way that acts once on
// each press.

#include "platform/Control.h"

#include <QToolButton>

#include <functional>

namespace platform {

class ArrowButton : public Control<QToolButton> {
public:
    enum class Direction { Left, Right, Up, Down };
    ArrowButton(QWidget* parent, Direction direction);
    void Press() { click(); }
    std::function<void()> Action;
};

}  // namespace platform
