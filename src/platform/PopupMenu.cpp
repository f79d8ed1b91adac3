/*
 * Wraps a combo box so that editing its rows raises no Change. Adding, inserting and removing note
 * the selection, block the signals, let Qt edit, then set the selection again. SetListIndex calls
 * Change itself; a user's choice arrives through Qt's activated signal, which setCurrentIndex does
 * not raise.
 */
#include "platform/PopupMenu.h"

#include "platform/RuntimeException.h"

#include <QSignalBlocker>

namespace platform {

PopupMenu::PopupMenu(QWidget* parent, const QStringList& rows) : Control<QComboBox>(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    AddRows(rows);
    QObject::connect(this, &QComboBox::activated, this, [this] {
        if (Change) Change();
    });
}

void PopupMenu::AddRow(const QString& text)
{
    const int keep = currentIndex();
    const QSignalBlocker block(this);
    addItem(text);
    // Qt selects the first row added to an empty box; this puts -1 back.
    setCurrentIndex(keep);
}

void PopupMenu::AddRows(const QStringList& rows)
{
    for (const QString& r : rows) AddRow(r);
}

void PopupMenu::InsertRow(int index, const QString& text)
{
    if (index < 0 || index > count()) throw OutOfBoundsException(QStringLiteral("row %1").arg(index));
    const int keep = currentIndex();
    const QSignalBlocker block(this);
    insertItem(index, text);
    // With row 2 selected, an insert at 1 or 2 makes it row 3, an insert at 3 leaves it.
    setCurrentIndex(keep < 0 ? -1 : keep >= index ? keep + 1 : keep);
}

void PopupMenu::DeleteAllRows()
{
    const QSignalBlocker block(this);
    clear();
}

void PopupMenu::RemoveRow(int index)
{
    if (index < 0 || index >= count()) throw OutOfBoundsException(QStringLiteral("row %1").arg(index));
    const int keep = currentIndex();
    const QSignalBlocker block(this);
    removeItem(index);
    setCurrentIndex(keep == index ? -1 : keep > index ? keep - 1 : keep);
}

void PopupMenu::select(int index)
{
    if (index < -1 || index >= count()) throw OutOfBoundsException(QStringLiteral("row %1").arg(index));
    const QSignalBlocker block(this);
    setCurrentIndex(index);
}

void PopupMenu::SetListIndex(int index)
{
    select(index);
    if (Change) Change();
}

void PopupMenu::SetListIndexQuietly(int index) { select(index); }

void PopupMenu::Fill(const QStringList& rows, int index)
{
    DeleteAllRows();
    AddRows(rows);
    // A bad index throws here, after the rows have been replaced.
    select(index);
}

}  // namespace platform
