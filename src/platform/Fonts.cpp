#include "platform/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QtEndian>

#include <cmath>

namespace platform::Fonts {

namespace {

struct Alias {
    const char* name;
    const char* family;  // nullptr: the desktop's sans font
};

constexpr Alias kAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Times", "Liberation Serif"},
    {"Times New Roman", "Liberation Serif"},
    {"Lucida Grande", nullptr},
    {"Lucinda Grande", nullptr},
    {"Microsoft Sans Serif", nullptr},
    {"System", nullptr},
    {"Verdana", nullptr},
    {"Trebuchet MS", nullptr},
};

// A font whose 'gasp' table asks, for every size, to be drawn without grey-scale or
// symmetric smoothing is a pixel font: smoothing would only blur its whole-pixel strokes.
// Fonts that give their small sizes another rule than their large ones are left alone.
bool asksForNoSmoothing(const QFont& font)
{
    static QHash<QString, bool> known;
    // Keyed by the family actually drawn, so that a name looked up before its font was
    // activated is not taken for the fallback for good.
    const QString key = QFontInfo(font).family() + QLatin1Char('/') + QString::number(font.weight()) +
                        QLatin1Char('/') + QString::number(int(font.italic()));
    const auto it = known.constFind(key);
    if (it != known.constEnd()) return *it;
    constexpr quint16 kDoGray = 0x0002, kSymmetricSmoothing = 0x0008;
    const QByteArray gasp = QRawFont::fromFont(font).fontTable("gasp");
    const auto word = [&gasp](int at) { return qFromBigEndian<quint16>(gasp.constData() + at); };
    const bool pixel = gasp.size() >= 8 && word(2) == 1 && word(4) == 0xFFFF &&
                       (word(6) & (kDoGray | kSymmetricSmoothing)) == 0;
    known.insert(key, pixel);
    return pixel;
}

}  // namespace

QString DesktopSans()
{
    const QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (!general.isEmpty() && QFontDatabase::hasFamily(general)) return general;
    QFont probe(QStringLiteral("sans-serif"));
    probe.setStyleHint(QFont::SansSerif);
    return QFontInfo(probe).family();
}

QString Resolve(const QString& family)
{
    for (const Alias& a : kAliases) {
        if (family.compare(QLatin1String(a.name), Qt::CaseInsensitive) != 0) continue;
        return a.family ? QString::fromLatin1(a.family) : DesktopSans();
    }
    return family;
}

QFont Make(const QString& family, double size, bool bold, bool italic, Unit unit)
{
    QFont f = family.isEmpty() ? System() : QFont(Resolve(family));
    if (size > 0) {
        if (unit == Unit::Pixels) f.setPixelSize(int(std::lround(size)));
        else f.setPointSizeF(size);
    }
    f.setBold(bold);
    f.setItalic(italic);
    if (asksForNoSmoothing(f)) f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QFont System() { return QApplication::font(); }

namespace {
QStringList& familiesOverride()
{
    static QStringList families;
    return families;
}
}  // namespace

QStringList InstalledFamilies()
{
    return familiesOverride().isEmpty() ? QFontDatabase::families() : familiesOverride();
}

void OverrideInstalledFamilies(const QStringList& families) { familiesOverride() = families; }

int TextWidth(const QString& text, const QFont& font)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

int TextWidth(const QString& text, const QString& family, double size, bool bold, bool italic)
{
    return TextWidth(text, Make(family, size, bold, italic));
}

}  // namespace platform::Fonts
