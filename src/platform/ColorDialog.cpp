/*
 * Traces the question, then takes the answer from the first source that applies: the chooser that
 * was set, the default answer, or the real dialog run modally.
 */
#include "platform/ColorDialog.h"

#include "platform/MessageDialog.h"
#include "platform/ModalLoop.h"
#include "platform/Trace.h"

#include <QColorDialog>

namespace platform::ColorDialog {

namespace {
Chooser& chooser()
{
    static Chooser c;
    return c;
}
}  // namespace

Choice SelectColor(const QString& prompt, const QColor& start)
{
    Trace::Write(QStringLiteral("colordialog"), {prompt, start.name()});
    if (chooser()) return chooser()(prompt, start);
    // Answering by default counts as a cancel: the starting colour comes back, not confirmed.
    if (MessageDialog::AnsweringByDefault()) return {start, false};
    QColorDialog dialog(start);
    dialog.setWindowTitle(prompt);
    // A quit request cancels: the colour stays as it was.
    const bool ok = ModalLoop::Exec(dialog, [&dialog] { dialog.reject(); }) == QDialog::Accepted;
    return {ok ? dialog.currentColor() : start, ok};
}

void SetChooser(Chooser c) { chooser() = std::move(c); }

}  // namespace platform::ColorDialog
