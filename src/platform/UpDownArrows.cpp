/*
 * Two stacked buttons pass their clicks, repeated while held, to Up and Down, if set.
 */
#include "platform/UpDownArrows.h"

namespace platform {

namespace {

QToolButton* arrow(QWidget* parent, Qt::ArrowType type)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(type);
    b->setAutoRepeat(true);
    // A click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

UpDownArrows::UpDownArrows(QWidget* parent)
    : Control<QWidget>(parent), mUp(arrow(this, Qt::UpArrow)), mDown(arrow(this, Qt::DownArrow))
{
    QObject::connect(mUp, &QToolButton::clicked, this, [this] {
        if (Up) Up();
    });
    QObject::connect(mDown, &QToolButton::clicked, this, [this] {
        if (Down) Down();
    });
}

void UpDownArrows::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    mUp->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 25 gives 12 and 13.
    mDown->setGeometry(0, half, width(), height() - half);
}

}  // namespace platform
