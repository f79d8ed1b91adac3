#pragma once
// A resizable window's controls that keep fixed distances to chosen edges of the window:
// kept to the left and the right a control widens with the window, to the right alone it
// moves with the right edge, to neither it stays where it is (the same for top and bottom).
// Distances are those the control has when it is given to Keep.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace platform {

class Anchors : public QObject {
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8, AllEdges = Left | Top | Right | Bottom };

    // Follows the window's size from now on.
    explicit Anchors(QWidget* window);

    // From the control's place (window coordinates) and the window's size at this moment.
    void Keep(QWidget* control, int edges);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Kept {
        QPointer<QWidget> control;
        int edges;
        QRect place;   // window coordinates
        QSize window;
    };
    void follow(const QSize& size);
    QWidget* mWindow;
    QList<Kept> mKept;
};

}  // namespace platform
