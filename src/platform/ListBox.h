#pragma once
// The framework's list box: rows of text in columns, no heading, single selection; its
// scroll bars show only while they are needed.

#include "platform/Control.h"

#include <QListWidget>

namespace platform {

class ListBox : public Control<QListWidget> {
public:
    explicit ListBox(QWidget* parent);

    void AddRow(const QString& text);
    int ListCount() const { return count(); }
    QString Cell(int row, int column = 0) const;
    int ListIndex() const { return currentRow(); }   // -1: none selected
    void SetListIndex(int row) { setCurrentRow(row); }
    void DeleteAllRows() { clear(); }
    // The width of the (one) column in pixels.
    void SetColumnWidth(int pixels);
    int ColumnWidth() const { return mColumnWidth; }

private:
    int mColumnWidth = 0;
};

}  // namespace platform
