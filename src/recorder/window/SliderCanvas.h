#pragma once
// SliderCanvas: the recorder's playback position bar. Its picture is as large as the whole
// window and is given a new one by every interface load.

#include "platform/Canvas.h"
#include "platform/Picture.h"

class SliderCanvas : public platform::Canvas {
public:
    explicit SliderCanvas(QWidget* parent = nullptr) : platform::Canvas(parent) {}

    int Inx = 0;
    double Slidex = 0;
    platform::Picture CachedImage;
    int mTestCounter = 0;
    double mLastPosition = 0;

    // Recomputes the bar's picture from the recorder's player.
    void Update() {}
    // Draws the bar's picture into the canvas.
    void ReDraw() {}
};
