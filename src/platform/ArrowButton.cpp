/*
 * Sets up a flat arrow tool button that takes no keyboard focus and hands each click, whether by
 * mouse or through Press(), to Action if one is set.
 */
#include "platform/ArrowButton.h"

namespace platform {

ArrowButton::ArrowButton(QWidget* parent, Direction direction) : Control<QToolButton>(parent)
{
    setArrowType(direction == Direction::Left    ? Qt::LeftArrow
                 : direction == Direction::Right ? Qt::RightArrow
                 : direction == Direction::Up    ? Qt::UpArrow
                                                 : Qt::DownArrow);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    QObject::connect(this, &QToolButton::clicked, this, [this] {
        if (Action) Action();
    });
}

}  // namespace platform
