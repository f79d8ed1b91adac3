#pragma once
// The framework's check box: Value is its checked state; Action runs whenever the value
// changes, by a click or by the program. A held Space turns it over once.

#include "platform/Control.h"

#include <QCheckBox>

#include <functional>

namespace platform {

class CheckBox : public Control<QCheckBox> {
public:
    explicit CheckBox(QWidget* parent, const QString& caption = {});

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Value() const { return isChecked(); }
    void SetValue(bool checked) { setChecked(checked); }

    std::function<void()> Action;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace platform
