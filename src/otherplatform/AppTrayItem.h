#pragma once
// AppTrayItem: the other desktop platform's notification-area item. A click pops up the
// recorder's main commands; here it is registered and removed, never shown.

#include "platform/TrayItem.h"

#include <QStringList>

#include <functional>

class AppTrayItem : public platform::TrayItem {
public:
    AppTrayItem();

    void Event_Action(int cause) override;
    void Constructor();
    void UpdateIcon();

    // The menu's entries as the state makes them now ("-" a separator).
    static QStringList MenuTexts();
    // "Channel 3 : Message 2", or the channel's name and the message's title.
    static QString Header();

    // The recorder window's minimised state, reached through its window (tests replace it).
    struct Outside {
        std::function<bool()> RecorderMinimized;
        std::function<void()> RestoreRecorder;
    };
    static Outside& Reach();
    static void ResetReach();

private:
    static void dispatch(const QString& chosen);
};
