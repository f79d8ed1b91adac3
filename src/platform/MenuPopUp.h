#pragma once
// A modal pop-up menu at a screen point, built from texts ("-" makes a separator). Returns
// the chosen item's text, or an empty text when the menu was dismissed. Tests inject the
// choice.

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform::MenuPopUp {

QString Show(const QStringList& texts, const QPoint& screenPos);

using Chooser = std::function<QString(const QStringList& texts, const QPoint& screenPos)>;
void SetChooser(Chooser chooser);   // empty: the real menu

}  // namespace platform::MenuPopUp
