#include "platform/ListBox.h"

#include "platform/RuntimeException.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace platform {

namespace {
constexpr int kTagRole = Qt::UserRole + 1;
}

class ListBox::Painter : public QStyledItemDelegate {
public:
    explicit Painter(ListBox* list) : QStyledItemDelegate(list), mList(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        bool background = false;
        bool text = false;
        p->save();
        p->translate(r.topLeft());
        p->setClipRect(QRect(0, 0, r.width(), r.height()));
        if (mList->CellBackgroundPaint) {
            Graphics g(*p, r.width(), r.height());
            background = mList->CellBackgroundPaint(g, index.row(), index.column());
        }
        p->restore();
        if (!background) {
            QStyleOptionViewItem bare = option;
            bare.text.clear();
            QStyledItemDelegate::paint(p, bare, index);
        }
        p->save();
        p->translate(r.topLeft());
        p->setClipRect(QRect(0, 0, r.width(), r.height()));
        if (mList->CellTextPaint) {
            Graphics g(*p, r.width(), r.height());
            g.TextFont = option.font.family();
            g.TextSize = option.font.pixelSize() > 0 ? option.font.pixelSize() : QFontInfo(option.font).pixelSize();
            const int baseline = (r.height() + option.fontMetrics.ascent() - option.fontMetrics.descent()) / 2;
            text = mList->CellTextPaint(g, index.row(), index.column(), 2, baseline);
        }
        p->restore();
        if (!text) {
            p->save();
            p->setFont(option.font);
            p->setPen(option.palette.color(QPalette::Text));
            const Align a = mList->ColumnAlignment(index.column());
            const Qt::Alignment h = a == Align::Center ? Qt::AlignHCenter : a == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
            p->drawText(r.adjusted(2, 0, -2, 0), h | Qt::AlignVCenter,
                        option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, r.width() - 4));
            p->restore();
        }
    }

private:
    ListBox* mList;
};

ListBox::ListBox(QWidget* parent, int columns) : Control<QTableWidget>(parent)
{
    setColumnCount(columns);
    setItemDelegate(new Painter(this));
    verticalHeader()->hide();
    horizontalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    SetDefaultRowHeight(QFontMetrics(font()).height() + 4);
    QObject::connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        if (Change) Change();
    });
}

void ListBox::SetColumnCount(int n)
{
    setColumnCount(n);
    if (!mWidths.isEmpty()) SetColumnWidths(mWidths);
}

void ListBox::SetColumnWidths(const QString& spec)
{
    mWidths = spec;
    const QStringList parts = spec.split(QLatin1Char(','));
    int used = 0, open = 0;
    for (int c = 0; c < columnCount(); ++c) {
        bool ok = false;
        const int w = parts.value(c).trimmed().toInt(&ok);
        if (ok) used += w;
        else ++open;
    }
    const int share = open > 0 ? std::max(0, (viewport()->width() - used) / open) : 0;
    for (int c = 0; c < columnCount(); ++c) {
        bool ok = false;
        const int w = parts.value(c).trimmed().toInt(&ok);
        setColumnWidth(c, ok ? w : share);
    }
}

void ListBox::SetColumnAlignment(int column, Align a)
{
    while (mAlign.size() <= column) mAlign.append(Align::Default);
    mAlign[column] = a;
    viewport()->update();
}

void ListBox::SetHasHeading(bool on) { horizontalHeader()->setVisible(on); }

void ListBox::SetHeading(int column, const QString& text)
{
    auto* h = horizontalHeaderItem(column);
    if (!h) setHorizontalHeaderItem(column, h = new QTableWidgetItem());
    h->setText(text);
}

void ListBox::SetDefaultRowHeight(int pixels)
{
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(pixels);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

int ListBox::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

void ListBox::SetGridLines(bool on) { setShowGrid(on); }

void ListBox::SetScrollBars(bool horizontal, bool vertical)
{
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ListBox::SetMultipleSelection(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListBox::AddRow(const QStringList& cells)
{
    const int row = rowCount();
    insertRow(row);
    for (int c = 0; c < columnCount(); ++c) setItem(row, c, new QTableWidgetItem(cells.value(c)));
}

void ListBox::DeleteAllRows() { setRowCount(0); }

void ListBox::RemoveRow(int row)
{
    if (row < 0 || row >= rowCount()) throw OutOfBoundsException(QStringLiteral("no such row"));
    removeRow(row);
}

QTableWidgetItem* ListBox::item(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        throw OutOfBoundsException(QStringLiteral("no such cell"));
    auto* it = QTableWidget::item(row, column);
    if (!it) const_cast<ListBox*>(this)->setItem(row, column, it = new QTableWidgetItem());
    return it;
}

QString ListBox::Cell(int row, int column) const { return item(row, column)->text(); }
void ListBox::SetCell(int row, int column, const QString& text) { item(row, column)->setText(text); }
QString ListBox::CellTag(int row, int column) const { return item(row, column)->data(kTagRole).toString(); }
void ListBox::SetCellTag(int row, int column, const QString& tag) { item(row, column)->setData(kTagRole, tag); }

int ListBox::ListIndex() const
{
    const auto rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    int first = rows.first().row();
    for (const auto& r : rows) first = std::min(first, r.row());
    return first;
}

void ListBox::SetListIndex(int row)
{
    if (row < -1 || row >= rowCount()) throw OutOfBoundsException(QStringLiteral("no such row"));
    if (row < 0) clearSelection();
    else selectRow(row);
}

bool ListBox::Selected(int row) const { return selectionModel()->isRowSelected(row, QModelIndex()); }

void ListBox::SetSelected(int row, bool on)
{
    const auto flag = on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    selectionModel()->select(model()->index(row, 0), flag | QItemSelectionModel::Rows);
}

void ListBox::RefreshCell(int row, int column)
{
    viewport()->repaint(visualRect(model()->index(row, column)));
}

void ListBox::mousePressEvent(QMouseEvent* e)
{
    const QModelIndex at = indexAt(e->position().toPoint());
    if (at.isValid() && CellClick) {
        const QRect r = visualRect(at);
        const QPoint in = e->position().toPoint() - r.topLeft();
        if (CellClick(at.row(), at.column(), in.x(), in.y())) {
            e->accept();
            return;
        }
    }
    QTableWidget::mousePressEvent(e);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableWidget::mouseDoubleClickEvent(e);
    if (DoubleClick) DoubleClick();
}

}  // namespace platform
