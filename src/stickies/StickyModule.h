#pragma once
// StickyModule: voice stickies, sticky-note windows that can hold a recording.

#include "platform/Array.h"
#include "platform/FolderItem.h"

#include <QColor>
#include <QString>

namespace StickyModule {

inline QString StickyDefaultFont;       // preferences field 29
inline int StickyDefaultFontSize = 0;   // 30
inline int StickyDefaultColorNumber = 0;  // 31
inline QColor StickyDefaultColor;
inline int StickyWidth = 0;
inline platform::Array<QColor> StickyColors(5);

void InitStickyGlobals();
void InitializeStickyMenus();
void MakeSticky(const platform::FolderItem& f);
bool StickyAlready(const QString& name);

}  // namespace StickyModule
