#pragma once
// cCanvas: a skin component that shows one picture (a state picture the recorder window cut
// for it) and, in the "ZA2" interface only, a caption. What a press does belongs to the
// window's handlers; the canvas only draws.

#include "platform/Canvas.h"
#include "platform/Picture.h"

class cCanvas : public platform::Canvas {
public:
    explicit cCanvas(QWidget* parent = nullptr) : platform::Canvas(parent) {}

    platform::Picture CachedImage;
    QString CachedText;
    bool MouseEnter = false;

    virtual void Draw(platform::Graphics& g);
    // Shows the current picture and caption now.
    virtual void ReDraw() { update(); }

protected:
    void Event_Paint(platform::Graphics& g) override { Draw(g); }
};
