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
// The same with a shortcut label shown beside each entry (labels[i] beside texts[i]; empty
// for none). Only the labels are shown: no key is bound.
QString Show(const QStringList& texts, const QStringList& labels, const QPoint& screenPos);

// At the mouse pointer's position.
QString ShowAtPointer(const QStringList& texts);

using Chooser = std::function<QString(const QStringList& texts, const QPoint& screenPos)>;
void SetChooser(Chooser chooser);   // empty: the real menu

}  // namespace platform::MenuPopUp
