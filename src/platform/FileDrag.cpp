/*
 * Packs a file path as URL data and runs a blocking, copy-only drag with it, unless a stored
 * function is set to answer instead.
 */
#include "platform/FileDrag.h"

#include <QCursor>
#include <QDrag>
#include <QPainter>
#include <QUrl>

namespace platform::FileDrag {

namespace {
std::function<bool(const QMimeData&, Qt::DropActions)>& override_()
{
    // Empty until OverrideRun sets it; passing an empty function brings the real drag back.
    static std::function<bool(const QMimeData&, Qt::DropActions)> f;
    return f;
}
}  // namespace

std::unique_ptr<QMimeData> DataFor(const QString& path)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(path)});
    return data;
}

bool Run(QWidget* source, const QString& path, const QRect& outline, const QPixmap& image)
{
    std::unique_ptr<QMimeData> data = DataFor(path);
    if (override_()) return override_()(*data, Qt::CopyAction);
    auto* drag = new QDrag(source);
    // The drag takes ownership of the data here, hence release().
    drag->setMimeData(data.release());
    QPixmap shown = image;
    if (shown.isNull() && outline.isValid()) {
        shown = QPixmap(outline.size());
        shown.fill(Qt::transparent);
        QPainter p(&shown);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        // A one-pixel pen draws one pixel beyond the rectangle's size, so 40 by 20 is drawn as 39
        // by 19 to keep the right and bottom edges visible.
        p.drawRect(shown.rect().adjusted(0, 0, -1, -1));
    }
    if (!shown.isNull()) {
        drag->setPixmap(shown);
        if (source) drag->setHotSpot(source->mapFromGlobal(QCursor::pos()) - outline.topLeft());
    }
    return drag->exec(Qt::CopyAction, Qt::CopyAction) == Qt::CopyAction;
}

void OverrideRun(std::function<bool(const QMimeData&, Qt::DropActions)> run) { override_() = std::move(run); }

}  // namespace platform::FileDrag
