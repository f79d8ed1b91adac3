#pragma once
// The framework's line control: a straight line between two end points given in window
// coordinates, of a colour and a width. It takes no mouse events.

#include "platform/Control.h"

#include <QColor>
#include <QWidget>

namespace platform {

class Line : public Control<QWidget> {
public:
    explicit Line(QWidget* parent, QColor color = Qt::black, int width = 1);

    void SetPoints(int x1, int y1, int x2, int y2);
    int X1() const { return mX1; }
    int Y1() const { return mY1; }
    int X2() const { return mX2; }
    int Y2() const { return mY2; }
    void SetColor(QColor c);
    QColor Color() const { return mColor; }
    void SetLineWidth(int w);
    int LineWidth() const { return mWidth; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void place();
    int mX1 = 0, mY1 = 0, mX2 = 0, mY2 = 0;
    QColor mColor;
    int mWidth;
};

}  // namespace platform
