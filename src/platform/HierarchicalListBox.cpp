/*
 * Shows a tree of rows but lets callers address them by number, as if the tree were a flat list.
 * Opening a folder points mFilling at it while ExpandRow runs, so add() puts new rows beneath it;
 * otherwise they go to the top level. Closing deletes the children, so the next opening asks for
 * them again. No row numbers are stored: they are worked out from the tree when needed, and so
 * hold only until rows are added, opened or closed.
 */
#include "platform/HierarchicalListBox.h"

#include <QHeaderView>

namespace platform {

namespace {
constexpr int kFolderRole = Qt::UserRole + 1;
}  // namespace

HierarchicalListBox::HierarchicalListBox(QWidget* parent) : Control<QTreeWidget>(parent)
{
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(true);
    // ExpandRow must add the folder's rows before it returns: afterwards mFilling is null and
    // AddRow adds at the top level.
    QObject::connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!ExpandRow) return;
        mFilling = item;
        ExpandRow(rowOf(item));
        mFilling = nullptr;
    });
    QObject::connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        // takeChildren only detaches the items, so they are deleted here, with whatever lay
        // beneath them.
        qDeleteAll(item->takeChildren());
    });
    QObject::connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Runs for selections made by SetListIndex as well as by the user.
        if (Change) Change();
    });
}

void HierarchicalListBox::SetHeading(const QString& text)
{
    setHeaderLabel(text);
    setHeaderHidden(false);
}

QString HierarchicalListBox::Heading() const { return headerItem()->text(0); }

void HierarchicalListBox::SetScrollBars(bool horizontal, bool vertical)
{
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QTreeWidgetItem* HierarchicalListBox::add(const QString& text, bool folder)
{
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kFolderRole, folder);
    // An empty folder still shows its triangle: it is filled only when opened.
    item->setChildIndicatorPolicy(folder ? QTreeWidgetItem::ShowIndicator
                                         : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (mFilling) mFilling->addChild(item);
    else addTopLevelItem(item);
    return item;
}

void HierarchicalListBox::AddRow(const QString& text) { add(text, false); }

void HierarchicalListBox::AddFolder(const QString& text) { add(text, true); }

QList<QTreeWidgetItem*> HierarchicalListBox::shownItems() const
{
    // Walks depth first, going beneath open rows only: A, open with a1 and a2, then B gives A row
    // 0, a1 row 1, a2 row 2 and B row 3.
    QList<QTreeWidgetItem*> shown;
    const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        shown << item;
        if (!item->isExpanded()) return;
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i) walk(topLevelItem(i));
    return shown;
}

QTreeWidgetItem* HierarchicalListBox::itemAt(int row) const
{
    const QList<QTreeWidgetItem*> shown = shownItems();
    return row >= 0 && row < shown.size() ? shown[row] : nullptr;
}

int HierarchicalListBox::rowOf(QTreeWidgetItem* item) const { return int(shownItems().indexOf(item)); }

int HierarchicalListBox::ListCount() const { return int(shownItems().size()); }

QString HierarchicalListBox::List(int row) const
{
    const QTreeWidgetItem* item = itemAt(row);
    return item ? item->text(0) : QString();
}

bool HierarchicalListBox::RowIsFolder(int row) const
{
    const QTreeWidgetItem* item = itemAt(row);
    return item && item->data(0, kFolderRole).toBool();
}

bool HierarchicalListBox::Expanded(int row) const
{
    const QTreeWidgetItem* item = itemAt(row);
    return item && item->isExpanded();
}

void HierarchicalListBox::SetExpanded(int row, bool open)
{
    // A plain row or a number out of range is passed over.
    if (QTreeWidgetItem* item = itemAt(row); item && item->data(0, kFolderRole).toBool()) item->setExpanded(open);
}

int HierarchicalListBox::ListIndex() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : rowOf(selected.first());
}

void HierarchicalListBox::SetListIndex(int row)
{
    QTreeWidgetItem* item = itemAt(row);
    if (!item) {
        // A row out of range, such as -1, leaves nothing selected, and ListIndex then gives -1.
        clearSelection();
        return;
    }
    setCurrentItem(item);
}

}  // namespace platform
