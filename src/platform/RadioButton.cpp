/*
 * Turns Qt's toggled signal into Action and drops a held key's repeats before Qt sees them.
 */
#include "platform/RadioButton.h"

#include "platform/Keyboard.h"

#include <QKeyEvent>

namespace platform {

RadioButton::RadioButton(QWidget* parent, const QString& caption) : Control<QRadioButton>(caption, parent)
{
    Keyboard::TrackHeldKeys();
    QObject::connect(this, &QRadioButton::toggled, this, [this](bool on) {
        // toggled also comes, with false, from the button that loses the selection.
        if (on && Action) Action();
    });
}

void RadioButton::keyPressEvent(QKeyEvent* e)
{
    if (Keyboard::IsButtonKeyRepeat(*e)) return e->accept();
    QRadioButton::keyPressEvent(e);
}

}  // namespace platform
