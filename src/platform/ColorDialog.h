#pragma once
// The desktop's colour picker: a prompt and a starting colour; it reports the colour and
// whether the user confirmed. Tests put a chooser in its place.

#include <QColor>
#include <QString>

#include <functional>

namespace platform::ColorDialog {

struct Choice {
    QColor color;
    bool confirmed = false;
};
// Modal. A cancelled dialog hands back the starting colour.
Choice SelectColor(const QString& prompt, const QColor& start);

using Chooser = std::function<Choice(const QString& prompt, const QColor& start)>;
void SetChooser(Chooser chooser);   // empty: the real dialog

}  // namespace platform::ColorDialog
