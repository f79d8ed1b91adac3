#pragma once
// The framework's group box: a framed, captioned parent. Its children are hidden with it
// and show again with their own visibility; a control can join it at run time and keeps
// its place in the window.

#include "platform/Control.h"

#include <QGroupBox>

namespace platform {

class GroupBox : public Control<QGroupBox> {
public:
    explicit GroupBox(QWidget* parent, const QString& caption = {});

    QString Caption() const { return mCaption; }
    // The caption is one line: a line break in it shows as a space.
    void SetCaption(const QString& caption);
    // Makes the group box the control's parent, keeping its window position.
    void Adopt(QWidget* control) { Controls::Reparent(control, this); }

private:
    QString mCaption;
};

}  // namespace platform
