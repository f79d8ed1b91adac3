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

    // A click on the item, with the platform's cause (100 left button, 101 right button).
    // Nothing raises it where the platform shows no such item.
    virtual void Event_Action(int cause) { (void)cause; }
    static constexpr int CauseLeftClick = 100;
    static constexpr int CauseRightClick = 101;

    static void AddTrayItem(TrayItem* item);
    static void RemoveTrayItem(TrayItem* item);
    static const QList<TrayItem*>& Registered();
};

}  // namespace platform
