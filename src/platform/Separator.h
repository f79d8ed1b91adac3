#pragma once
// The framework's separator: an etched line across its longer side.

#include "platform/Control.h"

#include <QFrame>

namespace platform {

class Separator : public Control<QFrame> {
public:
    explicit Separator(QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* e) override;
};

}  // namespace platform
