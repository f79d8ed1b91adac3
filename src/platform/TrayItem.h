#pragma once
// The other desktop platform's notification-area item: registered with the application
// and removed at quit, never shown on this one.

#include <QImage>
#include <QList>
#include <QString>

namespace platform {

class TrayItem {
public:
    virtual ~TrayItem() = default;
    QImage Icon;
    QString HelpTag;

    static void AddTrayItem(TrayItem* item);
    static void RemoveTrayItem(TrayItem* item);
    static const QList<TrayItem*>& Registered();
};

}  // namespace platform
