#include "platform/ListBox.h"

namespace platform {

ListBox::ListBox(QWidget* parent) : Control<QListWidget>(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);
}

void ListBox::AddRow(const QString& text)
{
    auto* item = new QListWidgetItem(text, this);
    if (mColumnWidth > 0) item->setSizeHint(QSize(mColumnWidth, fontMetrics().height() + 4));
}

QString ListBox::Cell(int row, int column) const
{
    if (column != 0 || row < 0 || row >= count()) return {};
    return item(row)->text();
}

void ListBox::SetColumnWidth(int pixels)
{
    mColumnWidth = pixels;
    for (int i = 0; i < count(); ++i) item(i)->setSizeHint(QSize(pixels, fontMetrics().height() + 4));
}

}  // namespace platform
