#include "platform/SaveFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace platform::SaveFileDialog {

namespace {
Answer& answer()
{
    static Answer a;
    return a;
}
}  // namespace

void SetAnswer(Answer a) { answer() = std::move(a); }

QString Ask(const QString& proposedName, const QString& startFolder)
{
    if (answer()) return answer()(proposedName, startFolder);
    const QString folder = startFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : startFolder;
    // The caller confirms nothing further: the dialog asks before replacing a file.
    return QFileDialog::getSaveFileName(nullptr, QString(), QDir(folder).filePath(proposedName));
}

}  // namespace platform::SaveFileDialog
