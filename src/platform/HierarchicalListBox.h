#pragma once
// The framework's hierarchical list box: one column under a heading, rows that are plain
// rows or folders with a disclosure triangle, and single selection. A folder is filled
// when it opens: ExpandRow runs for it, and the rows added while it runs go beneath it;
// closing a folder removes what was added beneath it. Rows are counted as shown, an open
// folder's rows after it.

#include "platform/Control.h"

#include <QTreeWidget>

#include <functional>

namespace platform {

class HierarchicalListBox : public Control<QTreeWidget> {
public:
    explicit HierarchicalListBox(QWidget* parent);

    void SetHeading(const QString& text);
    QString Heading() const;
    void SetScrollBars(bool horizontal, bool vertical);

    // At the end of the list, or beneath the folder whose ExpandRow is running.
    void AddRow(const QString& text);
    void AddFolder(const QString& text);

    int ListCount() const;
    QString List(int row) const;
    bool RowIsFolder(int row) const;
    bool Expanded(int row) const;
    // Opening a folder runs its ExpandRow.
    void SetExpanded(int row, bool open);
    int ListIndex() const;   // -1: none
    void SetListIndex(int row);

    std::function<void(int row)> ExpandRow;
    std::function<void()> Change;

private:
    QTreeWidgetItem* add(const QString& text, bool folder);
    QList<QTreeWidgetItem*> shownItems() const;
    QTreeWidgetItem* itemAt(int row) const;
    int rowOf(QTreeWidgetItem* item) const;
    QTreeWidgetItem* mFilling = nullptr;
};

}  // namespace platform
