#pragma once
// The framework's radio button: the buttons of one parent exclude each other; Action runs
// when a button becomes selected, by a click or by the program. A held Space presses once.

#include "platform/Control.h"

#include <QRadioButton>

#include <functional>

namespace platform {

class RadioButton : public Control<QRadioButton> {
public:
    explicit RadioButton(QWidget* parent, const QString& caption = {});

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Value() const { return isChecked(); }
    void SetValue(bool selected) { setChecked(selected); }

    std::function<void()> Action;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace platform
