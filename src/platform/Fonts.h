#pragma once
// Font names the program was written for, mapped to the families this desktop has:
// "Arial", "Courier New" and "Times" to the metric-compatible Liberation fonts, the Mac
// and Windows interface faces to the desktop's sans font; every other name is used as
// given. Sizes are pixels unless asked for in points. A font that asks never to be smoothed
// (a pixel font) is drawn without anti-aliasing. Also the drawn width of a text.

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform::Fonts {

enum class Unit { Pixels, Points };

// The installed family that stands for `family`.
QString Resolve(const QString& family);
// The desktop's sans-serif family.
QString DesktopSans();
// A font of that family (resolved), size and style; size 0 keeps the default size.
QFont Make(const QString& family, double size, bool bold = false, bool italic = false,
           Unit unit = Unit::Pixels);
// The system font at its default size.
QFont System();
// Installed families in the order the font database lists them.
QStringList InstalledFamilies();
// Tests give the list; an empty list gives the font database's again.
void OverrideInstalledFamilies(const QStringList& families);
// The width a text takes when drawn in the font, in whole pixels rounded up.
int TextWidth(const QString& text, const QFont& font);
int TextWidth(const QString& text, const QString& family, double size, bool bold = false,
              bool italic = false);

}  // namespace platform::Fonts
