/*
 * A table of text cells whose owner draws, filters and reacts through optional callbacks, each
 * tested before it is called. Painting goes through a delegate that asks the owner first and falls
 * back on its own drawing. Cell items are made on first access, so reading or writing an existing
 * cell needs no preparation. Editing lays a single text field over a cell, and its closing always
 * passes through finishEdit. Hovering is tracked in one pointer shared by all lists, so a list
 * left during a drag is still told.
 */
#include "platform/ListBox.h"

#include "platform/Canvas.h"
#include "platform/EditField.h"
#include "platform/RuntimeException.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace platform {

namespace {
// Tags are kept in the cell's item under a role of their own, apart from the text that is shown.
constexpr int kTagRole = Qt::UserRole + 1;
}

// Draws a cell in two steps, background and then text. A callback that returns true has done its
// step; false, or no callback, brings in the delegate's drawing. Callbacks work in cell
// coordinates, clipped to the cell, and the save and restore around them keep their painter
// changes out of the next step.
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
            // A font sized in points reports a pixel size of -1, so the size is then taken from
            // the font actually resolved.
            g.TextSize = option.font.pixelSize() > 0 ? option.font.pixelSize() : QFontInfo(option.font).pixelSize();
            // Centres the text's height: a row of 20 with ascent 12 and descent 4 puts the
            // baseline at 14, so the text spans 2 to 18.
            const int baseline = (r.height() + option.fontMetrics.ascent() - option.fontMetrics.descent()) / 2;
            // Where the list's own drawing would start the text.
            const Align a = mList->ColumnAlignment(index.column());
            const int off = mList->ColumnOffset(index.column());
            const int tw = option.fontMetrics.horizontalAdvance(index.data().toString());
            // Right-aligned text ends 2 pixels inside the cell: width 100, offset 0 and a text of
            // 30 start at 68. A negative offset moves it further left.
            const int x = a == Align::Right ? r.width() - 2 + off - tw : a == Align::Center ? (r.width() - tw) / 2 : 2 + off;
            text = mList->CellTextPaint(g, index.row(), index.column(), x, baseline);
        }
        p->restore();
        if (!text) {
            p->save();
            p->setFont(option.font);
            p->setPen(option.palette.color(QPalette::Text));
            const Align a = mList->ColumnAlignment(index.column());
            const Qt::Alignment h = a == Align::Center ? Qt::AlignHCenter : a == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
            const int off = mList->ColumnOffset(index.column());
            // The offset moves the edge the text leans on: -10 on a right-aligned column ends the
            // text 12 pixels inside the cell.
            const QRect box = a == Align::Right ? r.adjusted(2, 0, -2 + off, 0) : r.adjusted(2 + off, 0, -2, 0);
            // Shortened to the box it is drawn in, so no letter is cut in half.
            p->drawText(box, h | Qt::AlignVCenter,
                        option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, box.width()));
            p->restore();
        }
    }

private:
    ListBox* mList;
};

ListBox::ListBox(QWidget* parent, int columns) : Control<QTableWidget>(parent)
{
    setColumnCount(columns);
    // A view does not own its delegate; this one is deleted as a child of the list.
    setItemDelegate(new Painter(this));
    verticalHeader()->hide();
    horizontalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    SetDefaultRowHeight(QFontMetrics(font()).height() + 4);
    setSortingEnabled(false);
    setDragEnabled(false);
    // Without tracking, Qt sends moves only while a button is down, and hovering would go
    // unnoticed.
    viewport()->setMouseTracking(true);
    QObject::connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        if (Change) Change();
    });
    QObject::connect(horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int column) {
        if (HeaderPressed && HeaderPressed(column)) return;
        // The framework sorts on a heading press unless SortColumn refuses.
        if (SortColumn && SortColumn(column)) return;
        // The constructor turns sorting off, so a press on the heading sorts here only if sorting
        // has been enabled since.
        if (isSortingEnabled()) sortItems(column);
    });
}

void ListBox::SetColumnOffset(int column, int pixels)
{
    while (mOffset.size() <= column) mOffset.append(0);
    // The list was padded with zeros up to this column, so offsets can be set in any order.
    mOffset[column] = pixels;
    viewport()->update();
}

void ListBox::SetColumnResizable(int column, bool on)
{
    horizontalHeader()->setSectionResizeMode(column, on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

bool ListBox::ColumnResizable(int column) const
{
    return horizontalHeader()->sectionResizeMode(column) == QHeaderView::Interactive;
}

QString ListBox::Heading(int column) const
{
    const auto* h = horizontalHeaderItem(column);
    return h ? h->text() : QString();
}

// rowAt gives -1 when no row lies at the top edge, as in an empty list; that is reported as 0.
int ListBox::ScrollPosition() const { return std::max(0, rowAt(0)); }

void ListBox::SetScrollPosition(int row)
{
    // Must come before the clamp, whose upper bound would be -1, below its lower bound, in an
    // empty list.
    if (rowCount() == 0) return;
    row = std::clamp(row, 0, rowCount() - 1);
    verticalScrollBar()->setValue(row);
    scrollTo(model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

void ListBox::Refresh() { viewport()->update(); }

// The selection model promises no order, so the rows are sorted: callers get them ascending, or an
// empty list.
QList<int> ListBox::SelectedRows() const
{
    QList<int> rows;
    for (const auto& r : selectionModel()->selectedRows()) rows << r.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

int ListBox::RowFromXY(int x, int y) const
{
    // The point is relative to the whole list, heading included, while rowAt counts from the
    // viewport's top. Below the last row the result is -1.
    const QPoint v = viewport()->mapFrom(this, QPoint(x, y));
    return rowAt(v.y());
}

// Opens the field over a cell. An edit still open is kept first, because mEditor, mEditRow and
// mEditColumn describe one edit only. Reading the cell throws for a bad row or column before any
// field is made, and the scroll must precede visualRect, whose answer depends on it.
void ListBox::EditCell(int row, int column, int limit)
{
    finishEdit(true);
    const QString text = Cell(row, column);
    scrollTo(model()->index(row, column));
    mEditRow = row;
    mEditColumn = column;
    auto* ed = new EditField(viewport());
    mEditor = ed;
    ed->setFont(font());
    ed->SetBorder(false);
    ed->setGeometry(visualRect(model()->index(row, column)));
    ed->SetText(text);
    ed->SetLimitText(limit);
    ed->AcceptsCharacter = [this](QChar c) { return !EditAcceptsCharacter || EditAcceptsCharacter(c); };
    ed->Refused = [this](const QString& r) { if (EditRefused) EditRefused(r); };
    ed->KeyDown = [this](const Key& k) {
        const ushort c = k.Text.isEmpty() ? 0 : k.Text.at(0).unicode();
        if (c == 13 || c == 3 || k.Code == Qt::Key_Return || k.Code == Qt::Key_Enter) {
            finishEdit(true);
            return true;
        }
        if (c == 27 || k.Code == Qt::Key_Escape) {
            finishEdit(false);
            return true;
        }
        if (c == 9 || k.Code == Qt::Key_Tab) {
            // Tab ends the edit like Return, unless the owner refuses the character: then the
            // refusal is reported and the field stays open.
            if (EditAcceptsCharacter && !EditAcceptsCharacter(QChar(9))) {
                if (EditRefused) EditRefused(QStringLiteral("\t"));
            } else {
                finishEdit(true);
            }
            return true;
        }
        return false;
    };
    ed->LostFocus = [this, ed] {
        // The comparison keeps a field that is already closed from ending an edit opened after it.
        if (mEditor == ed) finishEdit(true);
    };
    ed->show();
    ed->SelectAll();
    ed->SetFocus();
}

void ListBox::EndEdit() { finishEdit(true); }

// Closes the field, storing its text if keep is true. mEditor and LostFocus are cleared before the
// field is hidden, since hiding takes its focus away and would otherwise start a second close.
// Without an open edit nothing happens.
void ListBox::finishEdit(bool keep)
{
    if (!mEditor) return;
    EditField* ed = mEditor;
    mEditor = nullptr;
    const QString text = ed->Text();
    ed->LostFocus = nullptr;
    ed->hide();
    // Deleted later, because the call may come from the field's own KeyDown, which is still
    // running.
    ed->deleteLater();
    // Copied before the reset, as the cell is still to be written, and CellAction may itself open
    // another edit.
    const int row = mEditRow, column = mEditColumn;
    mEditRow = mEditColumn = -1;
    // The list takes the focus only when no other widget has it, so a click that ended the edit
    // elsewhere keeps it there.
    if (hasFocus() || !QApplication::focusWidget()) setFocus();
    // The row count may have shrunk since the edit began, and SetCell would throw for a missing
    // row. A dropped edit also ends here, without CellAction.
    if (!keep || row >= rowCount()) return;
    SetCell(row, column, text);
    if (CellAction) CellAction(row, column);
}

// Finds the list under a global point by climbing from the widget there, which may be a list's
// viewport or another child. The list left hears of it before the new one gets its move; with no
// list under the point, only the leaving is reported.
void ListBox::RoutePointer(const QPoint& global)
{
    ListBox* found = nullptr;
    for (QWidget* w = QApplication::widgetAt(global); w && !found; w = w->parentWidget())
        found = dynamic_cast<ListBox*>(w);
    if (sRouted && sRouted != found) sRouted->pointerLeft();
    sRouted = found;
    if (found) found->pointerAt(global);
}

void ListBox::pointerAt(const QPoint& global)
{
    mHover = true;
    // Coordinates are the list's own, heading included, which is what RowFromXY takes.
    const QPoint at = mapFromGlobal(global);
    if (MouseMove) MouseMove(at.x(), at.y());
}

void ListBox::pointerLeft()
{
    // Leaving can be noticed by the viewport, the list or another list; the flag lets MouseExit
    // through once per stay.
    if (!mHover) return;
    mHover = false;
    if (MouseExit) MouseExit();
}

void ListBox::mouseMoveEvent(QMouseEvent* e)
{
    // While a button is held, Qt keeps sending moves to the widget that was pressed, so the list
    // really under the pointer must be looked up.
    if (e->buttons() != Qt::NoButton || Canvas::MouseButtonHeld()) {
        RoutePointer(e->globalPosition().toPoint());
        // A list that follows the pointer itself drags rows out instead of selecting more.
        if (MouseMove) return;
    } else {
        if (sRouted && sRouted != this) sRouted->pointerLeft();
        sRouted = this;
        pointerAt(e->globalPosition().toPoint());
    }
    QTableWidget::mouseMoveEvent(e);
}

void ListBox::mouseReleaseEvent(QMouseEvent* e)
{
    // Read and cleared together, so the flag counts for one release. mReleasingKept is true only
    // while the base class handles that release and asks selectionCommand what to do.
    const bool keep = std::exchange(mKeepSelection, false);
    const QScopedValueRollback<bool> releasing(mReleasingKept, keep);
    QTableWidget::mouseReleaseEvent(e);
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index, const QEvent* e) const
{
    // NoUpdate leaves the selection as it stands. The view may also ask without an event, hence
    // the null test.
    if (mReleasingKept && e && e->type() == QEvent::MouseButtonRelease) return QItemSelectionModel::NoUpdate;
    return QTableWidget::selectionCommand(index, e);
}

void ListBox::leaveEvent(QEvent* e)
{
    if (sRouted == this) sRouted = nullptr;
    pointerLeft();
    QTableWidget::leaveEvent(e);
}

bool ListBox::viewportEvent(QEvent* e)
{
    // Ignored while a button is down: during a drag RoutePointer decides which list the pointer is
    // in.
    if (e->type() == QEvent::Leave && !(QApplication::mouseButtons() != Qt::NoButton)) {
        if (sRouted == this) sRouted = nullptr;
        pointerLeft();
    }
    return QTableWidget::viewportEvent(e);
}

void ListBox::keyPressEvent(QKeyEvent* e)
{
    // A key the owner takes does not reach the table, so it neither moves nor changes the
    // selection there.
    if (KeyDown && KeyDown(Key::From(*e))) {
        e->accept();
        return;
    }
    QTableWidget::keyPressEvent(e);
}

void ListBox::SetColumnCount(int n)
{
    setColumnCount(n);
    // Shares and stretching depend on the number of columns, so the last spec is laid out again.
    if (!mWidths.isEmpty()) SetColumnWidths(mWidths);
}

// Takes pixel widths separated by commas; an entry that is missing or not a number marks an open
// column, and open columns share what is left. In a viewport of 300, "100,*,50" gives the middle
// one 150. The spec is stored for SetColumnCount.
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
    // A last column without a width takes what the others leave, also after a resize.
    const bool stretch = columnCount() > 0 && !parts.value(columnCount() - 1).trimmed().toInt();
    horizontalHeader()->setStretchLastSection(stretch);
    // A column that takes the rest may shrink to nothing: only the fixed columns make the
    // rows wider than the list.
    if (stretch) horizontalHeader()->setMinimumSectionSize(1);
    // Fixed widths beyond the viewport's make the share 0 rather than negative.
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
    // The minimum goes first, or the header would raise a smaller row height to its own minimum.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(pixels);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

int ListBox::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

void ListBox::SetGridLines(bool on) { setShowGrid(on); }

void ListBox::SetScrollBars(bool horizontal, bool vertical)
{
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Columns of different widths scroll by the pixel: by the column, the bar's range
    // would not follow the rows' width.
    if (horizontal) setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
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
    // Missing cells become empty and surplus ones are ignored: two texts in a list of three
    // columns leave the third blank.
    for (int c = 0; c < columnCount(); ++c) setItem(row, c, new QTableWidgetItem(cells.value(c)));
}

void ListBox::DeleteAllRows()
{
    // Dropped before the rows go, so no text is stored and CellAction is not called for a
    // vanishing row.
    finishEdit(false);
    setRowCount(0);
}

void ListBox::RemoveRow(int row)
{
    if (row < 0 || row >= rowCount()) throw OutOfBoundsException(QStringLiteral("no such row"));
    if (row == mEditRow) finishEdit(false);
    removeRow(row);
}

// The cell methods below all go through this check: a bad row or column throws, and a cell without
// an item gets an empty one, so the result is not null. The const_cast lets reading methods fill
// the cell too; the table owns the item.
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

// With several rows selected the topmost counts: rows 5 and 2 give 2. No selection gives -1.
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
    // -1 is allowed and clears the selection. A selection changed here calls Change just as the
    // user's does.
    if (row < -1 || row >= rowCount()) throw OutOfBoundsException(QStringLiteral("no such row"));
    if (row < 0) clearSelection();
    else selectRow(row);
}

bool ListBox::Selected(int row) const { return selectionModel()->isRowSelected(row, QModelIndex()); }

// Changes this row alone and leaves the others as they are, even in a single-selection list, since
// the selection model does not know the view's mode.
void ListBox::SetSelected(int row, bool on)
{
    const auto flag = on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    selectionModel()->select(model()->index(row, 0), flag | QItemSelectionModel::Rows);
}

void ListBox::RefreshCell(int row, int column)
{
    // Paints before returning, unlike Refresh, which waits for the event loop.
    viewport()->repaint(visualRect(model()->index(row, column)));
}

void ListBox::mousePressEvent(QMouseEvent* e)
{
    // A flag left from an earlier press must not affect this one's release.
    mKeepSelection = false;
    const QModelIndex at = indexAt(e->position().toPoint());
    if (at.isValid() && CellClick) {
        const QRect r = visualRect(at);
        // The owner gets the point inside the cell: a press at 55, 47 in a cell that starts at 50,
        // 40 gives 5, 7. Returning true keeps the press from the table, so the selection stays.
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
    // Also called for a double click below the last row, so a handler that needs a row must check
    // for one.
    if (DoubleClick) DoubleClick();
}

}  // namespace platform
