#pragma once
// Dragging a file out of a window to the file manager. The desktop has no promised-file drag
// that reports where the file landed, so the drag carries the file's URL (text/uri-list) and
// offers only the copy action: the file manager makes the copy, and the file itself never
// moves.

#include <QMimeData>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace platform {

namespace FileDrag {

// The drag's data for the file at path.
std::unique_ptr<QMimeData> DataFor(const QString& path);
// Runs the drag from `source` until the drop, showing `image` (or the outline, in window
// coordinates, when there is none). True when a destination took the file.
bool Run(QWidget* source, const QString& path, const QRect& outline, const QPixmap& image = {});
// Tests: receives the data and the offered actions in place of a real drag; its answer is
// the drag's result.
void OverrideRun(std::function<bool(const QMimeData&, Qt::DropActions)> run);

}  // namespace FileDrag

}  // namespace platform
