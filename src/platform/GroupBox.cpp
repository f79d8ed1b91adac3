/*
 * Keeps the caption as given and shows it as one line, line breaks and runs of spaces made single
 * spaces.
 */
#include "platform/GroupBox.h"

namespace platform {

GroupBox::GroupBox(QWidget* parent, const QString& caption) : Control<QGroupBox>(parent) { SetCaption(caption); }

void GroupBox::SetCaption(const QString& caption)
{
    mCaption = caption;
    QString shown = caption;
    shown.replace(QChar(13), QChar(' ')).replace(QChar(10), QChar(' '));
    setTitle(shown.simplified());
}

}  // namespace platform
