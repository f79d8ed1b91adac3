#include "platform/CheckBox.h"

namespace platform {

CheckBox::CheckBox(QWidget* parent, const QString& caption) : Control<QCheckBox>(caption, parent)
{
    QObject::connect(this, &QCheckBox::toggled, this, [this] {
        if (Action) Action();
    });
}

}  // namespace platform
