#include "platform/RadioButton.h"

namespace platform {

RadioButton::RadioButton(QWidget* parent, const QString& caption) : Control<QRadioButton>(caption, parent)
{
    QObject::connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on && Action) Action();
    });
}

}  // namespace platform
