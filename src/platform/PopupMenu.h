#pragma once
// The framework's pop-up menu (a combo box). ListIndex is the selected row, -1 for none.
// Change runs when the user chooses a row and whenever the program sets ListIndex, also
// to -1 and to the row already selected. Adding rows selects nothing and raises nothing;
// removing every row leaves -1. The quiet calls fill and set it without Change.

#include "platform/Control.h"

#include <QComboBox>
#include <QStringList>

#include <functional>

namespace platform {

class PopupMenu : public Control<QComboBox> {
public:
    explicit PopupMenu(QWidget* parent, const QStringList& rows = {});

    void AddRow(const QString& text);
    void AddRows(const QStringList& rows);
    // Inserts a row before `index` (ListCount() appends); the selected row stays selected.
    void InsertRow(int index, const QString& text);
    void DeleteAllRows();
    void RemoveRow(int index);
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    // The selected row's text; empty when none is selected.
    QString Text() const { return currentIndex() < 0 ? QString() : currentText(); }
    int ListIndex() const { return currentIndex(); }
    // Throws OutOfBoundsException outside -1 .. ListCount() - 1.
    void SetListIndex(int index);
    void SetListIndexQuietly(int index);
    // Replaces the rows and selects `index`, without Change.
    void Fill(const QStringList& rows, int index = -1);

    std::function<void()> Change;

private:
    void select(int index);
};

}  // namespace platform
