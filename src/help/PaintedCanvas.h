#pragma once
// A canvas of a help window drawn by a handler of that window.

#include "platform/Canvas.h"

#include <functional>

class PaintedCanvas : public platform::Canvas {
public:
    using platform::Canvas::Canvas;
    std::function<void(platform::Graphics&)> Paint;

protected:
    void Event_Paint(platform::Graphics& g) override
    {
        if (Paint) Paint(g);
    }
};
