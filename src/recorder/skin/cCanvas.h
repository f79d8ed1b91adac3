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
    // The widest the caption may be drawn (0: as wide as it is).
    int CaptionRoom = 0;
    // A caption's width in the caption font at that size.
    static double CaptionWidth(const QString& caption, int pixels = 10);
    // Draws a caption from x at baseline y in the graphics' font, no wider than room (0: as
    // wide as it is): smaller down to `smallest` pixels, then narrower.
    static void DrawCaption(platform::Graphics& g, const QString& text, int x, int y, double room, int smallest);

    virtual void Draw(platform::Graphics& g);
    // Shows the current picture and caption now.
    virtual void ReDraw() { update(); }

protected:
    void Event_Paint(platform::Graphics& g) override { Draw(g); }
};
