#pragma once
// AppTrayItem: the other desktop platform's notification-area item.

#include "platform/TrayItem.h"

class AppTrayItem : public platform::TrayItem {
public:
    AppTrayItem();
};
