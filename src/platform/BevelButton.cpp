/*
 * Shows a caption, an icon or both on a tool button and passes its clicks to Action, while repeats
 * of a held key are swallowed.
 */
#include "platform/BevelButton.h"

#include "platform/Keyboard.h"

#include <QKeyEvent>

namespace platform {

BevelButton::BevelButton(QWidget* parent, const QString& caption) : Control<QToolButton>(parent)
{
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Keyboard::TrackHeldKeys();
    QObject::connect(this, &QToolButton::clicked, this, [this] {
        if (Action) Action();
    });
}

void BevelButton::SetIcon(const QPixmap& icon)
{
    setIcon(QIcon(icon));
    setIconSize(icon.size());
    // The caption is looked at only now, so it should be set before the icon.
    setToolButtonStyle(text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void BevelButton::keyPressEvent(QKeyEvent* e)
{
    // Accepting the event keeps it from travelling on to the parent widget.
    if (Keyboard::IsButtonKeyRepeat(*e)) return e->accept();
    QToolButton::keyPressEvent(e);
}

}  // namespace platform
