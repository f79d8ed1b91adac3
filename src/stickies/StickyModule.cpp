#include "stickies/StickyModule.h"

namespace StickyModule {

void InitStickyGlobals()
{
    StickyColors[0] = QColor(255, 255, 128);  // yellow
    StickyColors[1] = QColor(196, 208, 255);  // blue
    StickyColors[2] = QColor(204, 228, 210);  // green
    StickyColors[3] = QColor(250, 206, 186);  // pink
    StickyColors[4] = QColor(183, 172, 243);  // purple
    StickyColors[5] = QColor(230, 230, 230);  // grey
    StickyDefaultFont = QStringLiteral("Arial");
    StickyDefaultFontSize = 12;
    StickyDefaultColorNumber = 0;
    StickyDefaultColor = StickyColors[0];
    StickyWidth = 200;
}

// The sticky windows come with their own subsystem; until then nothing is open.
void InitializeStickyMenus() {}
void MakeSticky(const platform::FolderItem&) {}
bool StickyAlready(const QString&) { return false; }

}  // namespace StickyModule
