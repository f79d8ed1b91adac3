#include "platform/BevelButton.h"

namespace platform {

BevelButton::BevelButton(QWidget* parent, const QString& caption) : Control<QToolButton>(parent)
{
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QObject::connect(this, &QToolButton::clicked, this, [this] {
        if (Action) Action();
    });
}

void BevelButton::SetIcon(const QPixmap& icon)
{
    setIcon(QIcon(icon));
    setIconSize(icon.size());
    setToolButtonStyle(text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

}  // namespace platform
