#pragma once
// The framework's rectangle control: a fill colour and a border of a given width whose
// top-left and bottom-right sides may differ in colour. It takes no mouse events.

#include "platform/Control.h"

#include <QColor>
#include <QWidget>

namespace platform {

class Rectangle : public Control<QWidget> {
public:
    explicit Rectangle(QWidget* parent);

    QColor FillColor = Qt::white;
    QColor TopLeftColor = Qt::black;
    QColor BottomRightColor = Qt::black;
    int BorderWidth = 1;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace platform
