#include "platform/GroupBox.h"

namespace platform {

GroupBox::GroupBox(QWidget* parent, const QString& caption) : Control<QGroupBox>(caption, parent) {}

}  // namespace platform
