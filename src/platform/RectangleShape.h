#pragma once
// The framework's rectangle control: a fill and a border line, drawn behind the controls
// created after it; it takes no mouse.

#include "platform/Control.h"

namespace platform {

class RectangleShape : public Control<QWidget> {
public:
    explicit RectangleShape(QWidget* parent, QColor fill = Qt::white, QColor border = Qt::black);
    void SetFillColor(QColor c);
    void SetBorderColor(QColor c);   // an invalid colour: no border
    QColor FillColor() const { return mFill; }
    // Corner ovals of this width and height make it a round rectangle (0: square corners).
    void SetCornerSize(int width, int height);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor mFill;
    QColor mBorder;
    int mCornerW = 0, mCornerH = 0;
};

}  // namespace platform
