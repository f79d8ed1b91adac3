#pragma once
// The save-file dialog: asks where to save, proposing a name, without a file-type filter.
// Returns the chosen path, or an empty text when the user cancelled. Tests inject the
// answer.

#include <QString>

#include <functional>

namespace platform::SaveFileDialog {

QString Ask(const QString& proposedName, const QString& startFolder = {});

using Answer = std::function<QString(const QString& proposedName, const QString& startFolder)>;
void SetAnswer(Answer answer);   // empty: the real dialog

}  // namespace platform::SaveFileDialog
