#pragma once
// The framework's list box: rows of cells in columns, an optional heading row, a cell text
// and a tag per cell, and the framework's events. CellClick runs before the list acts on a
// press and may take it (the selection then stays as it was); the paint events draw a cell's
// background and text with a Graphics in the cell's own coordinates, and returning true
// replaces the list's own drawing.
//
// A cell can be edited in place (EditCell): the editor is the framework's edit field, so
// its key filter and its length limit on typed and pasted text apply, and a longer text
// already in the cell is never cut. Return, Enter or leaving the editor ends the edit and
// raises CellAction; Escape ends it with the cell as it was and no CellAction.
//
// While a mouse button is held, pointer moves go to the list under the pointer (Qt gives
// every move to the widget that took the press), so a drag begun in one list is followed
// by another list's MouseMove and MouseExit.

#include "platform/Control.h"
#include "platform/Graphics.h"
#include "platform/KeyEvent.h"

#include <QList>
#include <QStringList>
#include <QTableWidget>

#include <functional>

namespace platform {

class EditField;

class ListBox : public Control<QTableWidget> {
public:
    explicit ListBox(QWidget* parent, int columns = 1);

    int ColumnCount() const { return columnCount(); }
    void SetColumnCount(int n);
    // "38,112,110": pixels per column; a missing or empty entry shares what is left.
    void SetColumnWidths(const QString& spec);
    int ColumnWidth(int column) const { return columnWidth(column); }
    void SetHasHeading(bool on);
    void SetHeading(int column, const QString& text);
    void SetDefaultRowHeight(int pixels);
    int RowHeight() const;
    void SetGridLines(bool on);
    void SetScrollBars(bool horizontal, bool vertical);
    void SetMultipleSelection(bool on);
    enum class Align { Default, Left, Center, Right };
    void SetColumnAlignment(int column, Align a);
    Align ColumnAlignment(int column) const { return mAlign.value(column, Align::Default); }
    // Pixels the list's own text drawing moves a column's text by (right for left-aligned
    // text, left for a negative offset of right-aligned text).
    void SetColumnOffset(int column, int pixels);
    int ColumnOffset(int column) const { return mOffset.value(column, 0); }
    void SetColumnResizable(int column, bool on);
    bool ColumnResizable(int column) const;
    QString Heading(int column) const;
    // The first row shown at the top.
    int ScrollPosition() const;
    void SetScrollPosition(int row);

    // Adds a row whose first cells hold the texts.
    void AddRow(const QStringList& cells = {});
    void DeleteAllRows();
    void RemoveRow(int row);
    int ListCount() const { return rowCount(); }
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    QString CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const QString& tag);
    int ListIndex() const;   // -1: none
    void SetListIndex(int row);
    bool Selected(int row) const;
    void SetSelected(int row, bool on);
    // Draws the cell again now.
    void RefreshCell(int row, int column);
    void Refresh();
    // Every selected row, lowest first.
    QList<int> SelectedRows() const;
    // The row under a point of the list's own coordinates; -1 below the last row.
    int RowFromXY(int x, int y) const;

    // In-place editing. limit 0: no limit. The key filter and Refused apply to what is typed.
    void EditCell(int row, int column, int limit = 0);
    bool Editing() const { return mEditor != nullptr; }
    EditField* ActiveEditor() const { return mEditor; }
    // Ends an edit as Return does.
    void EndEdit();
    std::function<bool(QChar)> EditAcceptsCharacter;
    std::function<void(const QString& refused)> EditRefused;

    // The pointer while a button is held, for tests: routes a move at a global point.
    static void RoutePointer(const QPoint& global);

    std::function<bool(int row, int column, int x, int y)> CellClick;
    std::function<bool(Graphics& g, int row, int column)> CellBackgroundPaint;
    std::function<bool(Graphics& g, int row, int column, int x, int y)> CellTextPaint;
    std::function<void()> Change;
    std::function<void()> DoubleClick;
    std::function<void(int row, int column)> CellAction;
    // True takes the key (outside an edit).
    std::function<bool(const Key&)> KeyDown;
    // True refuses sorting by the column. The list only sorts when asked to by a heading
    // press that HeaderPressed does not take.
    std::function<bool(int column)> SortColumn;
    std::function<bool(int column)> HeaderPressed;
    std::function<void(int x, int y)> MouseMove;
    std::function<void()> MouseExit;
    // For a MouseMove that drags the selected rows out: the release of the press under way
    // leaves the selection as it stands. (A press on a selected row otherwise chooses the
    // row under the release, and none when it comes outside the list.)
    void KeepSelectionAtRelease() { mKeepSelection = true; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* e) const override;

private:
    class Painter;
    QTableWidgetItem* item(int row, int column) const;
    void finishEdit(bool keep);
    void pointerAt(const QPoint& global);
    void pointerLeft();
    QString mWidths;
    QList<Align> mAlign;
    QList<int> mOffset;
    bool mClickTaken = false;
    bool mKeepSelection = false;
    bool mReleasingKept = false;
    EditField* mEditor = nullptr;
    int mEditRow = -1, mEditColumn = -1;
    bool mHover = false;
    static inline ListBox* sRouted = nullptr;
};

}  // namespace platform
