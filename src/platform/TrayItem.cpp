/*
 * Keeps the registered items without owning them, null and repeated ones left out; an item must be
 * removed before it is destroyed.
 */
#include "platform/TrayItem.h"

namespace platform {

namespace {
QList<TrayItem*>& items()
{
    static QList<TrayItem*> l;
    return l;
}
}  // namespace

void TrayItem::AddTrayItem(TrayItem* item)
{
    if (item && !items().contains(item)) items().append(item);
}

void TrayItem::RemoveTrayItem(TrayItem* item) { items().removeAll(item); }

const QList<TrayItem*>& TrayItem::Registered() { return items(); }

}  // namespace platform
