#pragma once
// cCanvas: a canvas showing one skin component's picture, with an optional caption drawn
// over it and a pointer-over flag.

#include <QImage>
#include <QMouseEvent>

#include <functional>
#include <QWidget>

class cCanvas : public QWidget {
public:
    explicit cCanvas(QWidget* parent = nullptr) : QWidget(parent) {}

    QImage Backdrop;
    QString CachedText;
    bool MouseOver = false;
    // The component and state last shown (ZBWindow::Blit).
    int Component = 0;
    int State = 0;

    void ReDraw() { update(); }

    // What a press on the canvas does (the window's handler).
    std::function<void(QMouseEvent*)> MouseDown;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override
    {
        if (MouseDown) MouseDown(e);
    }
};
