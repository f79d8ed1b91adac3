#pragma once
// The framework's list box: rows of cells in columns, an optional heading row, a cell text
// and a tag per cell, and the framework's events. CellClick runs before the list acts on a
// press and may take it (the selection then stays as it was); the paint events draw a cell's
// background and text with a Graphics in the cell's own coordinates, and returning true
// replaces the list's own drawing.

#include "platform/Control.h"
#include "platform/Graphics.h"

#include <QList>
#include <QStringList>
#include <QTableWidget>

#include <functional>

namespace platform {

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

    std::function<bool(int row, int column, int x, int y)> CellClick;
    std::function<bool(Graphics& g, int row, int column)> CellBackgroundPaint;
    std::function<bool(Graphics& g, int row, int column, int x, int y)> CellTextPaint;
    std::function<void()> Change;
    std::function<void()> DoubleClick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    class Painter;
    QTableWidgetItem* item(int row, int column) const;
    QString mWidths;
    QList<Align> mAlign;
    bool mClickTaken = false;
};

}  // namespace platform
