#pragma once
// ccCanvas: a display showing a background picture, one line of text in the interface's
// display font (centred when it fits, else shortened with an ellipsis) and a small label in
// the pixel font before it.

#include "platform/Canvas.h"
#include "platform/Picture.h"

class ccCanvas : public platform::Canvas {
public:
    explicit ccCanvas(QWidget* parent = nullptr) : platform::Canvas(parent) {}

    platform::Picture CachedImage;
    bool MouseDown = false;
    QString CachedText;
    QString CachedCounter;

    virtual void Draw(platform::Graphics& g);
    // Whether the text, drawn as Draw draws CachedText, needs no shortening.
    bool TextFits(const QString& text) const;
    virtual void ReDraw() { update(); }

protected:
    void Event_Paint(platform::Graphics& g) override { Draw(g); }
};
