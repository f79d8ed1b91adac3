#pragma once
// The framework's progress bar: Value of Maximum; a maximum of 0 shows an indeterminate bar.

#include "platform/Control.h"

#include <QProgressBar>

namespace platform {

class ProgressBar : public Control<QProgressBar> {
public:
    explicit ProgressBar(QWidget* parent, int maximum = 100);

    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    int Maximum() const { return maximum(); }
    void SetMaximum(int m) { setRange(0, m); }
};

}  // namespace platform
