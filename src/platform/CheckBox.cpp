/*
 * Traces each change of state before running Action, so the trace keeps its order when Action
 * writes to it too, and swallows a held key's repeats before the button sees them.
 */
#include "platform/CheckBox.h"

#include "platform/Keyboard.h"
#include "platform/Trace.h"

#include <QKeyEvent>

namespace platform {

CheckBox::CheckBox(QWidget* parent, const QString& caption) : Control<QCheckBox>(caption, parent)
{
    Keyboard::TrackHeldKeys();
    QObject::connect(this, &QCheckBox::toggled, this, [this](bool on) {
        Trace::Write(QStringLiteral("checkbox"), {text(), on ? QStringLiteral("1") : QStringLiteral("0")});
        if (Action) Action();
    });
}

void CheckBox::keyPressEvent(QKeyEvent* e)
{
    if (Keyboard::IsButtonKeyRepeat(*e)) return e->accept();
    QCheckBox::keyPressEvent(e);
}

}  // namespace platform
