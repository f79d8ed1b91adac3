#pragma once
// The framework's slider. With live scrolling off a drag changes the value once, when the
// thumb is released; arrow keys and page clicks change it at once. ValueChanged runs on
// every change of the value, unless the program sets it quietly.

#include "platform/Control.h"

#include <QSlider>

#include <functional>

namespace platform {

class Slider : public Control<QSlider> {
public:
    explicit Slider(QWidget* parent, int minimum = 0, int maximum = 100, int value = 0);

    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    void SetValueQuietly(int v);
    int Minimum() const { return minimum(); }
    int Maximum() const { return maximum(); }
    void SetRange(int minimum, int maximum) { setRange(minimum, maximum); }
    void SetLineStep(int step) { setSingleStep(step); }
    void SetPageStep(int step) { setPageStep(step); }
    bool LiveScroll() const { return hasTracking(); }
    void SetLiveScroll(bool on) { setTracking(on); }

    std::function<void()> ValueChanged;

private:
    bool mQuiet = false;
};

}  // namespace platform
