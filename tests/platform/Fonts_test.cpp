/*
 * Checks how a font name becomes a usable font: Resolve maps a name to a family, Make builds the
 * font from it at a size and style, and TextWidth measures with it. The expected families must be
 * installed on the machine that runs the tests. One test adds a font to the running process, where
 * it stays for the tests that follow, so that test has to see the family missing before it loads
 * it.
 */
#include "platform/Fonts.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace Fonts = platform::Fonts;

namespace {

struct Resolution {
    const char* asked;
    const char* family;  // nullptr: the desktop's sans font
};

// Without this googletest would print a failing parameter as raw bytes; the asked name tells which
// row it was.
void PrintTo(const Resolution& r, std::ostream* os) { *os << r.asked; }

class FontResolver : public ::testing::TestWithParam<Resolution> {};

TEST_P(FontResolver, ResolvesToAnInstalledFamily)
{
    const Resolution r = GetParam();
    // The desktop's sans font differs between machines, so it is asked for at run time instead of
    // being written in the table.
    const QString expected = r.family ? QString(r.family) : Fonts::DesktopSans();
    EXPECT_EQ(Fonts::Resolve(r.asked), expected);
    EXPECT_TRUE(QFontDatabase::hasFamily(expected)) << expected.toStdString();
    // QFontInfo tells the family that was really matched, where QFont would only repeat the name
    // it was given.
    EXPECT_EQ(QFontInfo(Fonts::Make(r.asked, 12)).family(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Aliases, FontResolver,
    ::testing::Values(Resolution{"Arial", "Liberation Sans"}, Resolution{"Courier New", "Liberation Mono"},
                      Resolution{"Times", "Liberation Serif"}, Resolution{"Lucida Grande", nullptr},
                      Resolution{"Lucinda Grande", nullptr}, Resolution{"Microsoft Sans Serif", nullptr},
                      Resolution{"System", nullptr}, Resolution{"Verdana", nullptr},
                      Resolution{"Trebuchet MS", nullptr}),
    [](const auto& info) {
        // A test name may hold only letters, digits and underscores, so "Courier New" becomes
        // "CourierNew".
        QString n = info.param.asked;
        return n.remove(' ').toStdString();
    });

TEST(Fonts, OtherNamesStayAsGiven)
{
    EXPECT_EQ(Fonts::Resolve("04b-08"), "04b-08");
    EXPECT_EQ(Fonts::Resolve("DejaVu Serif"), "DejaVu Serif");
}

TEST(Fonts, PixelAndPointSizes)
{
    const QFont px = Fonts::Make("Arial", 12);
    EXPECT_EQ(px.pixelSize(), 12);
    const QFont pt = Fonts::Make("Arial", 14, true, true, Fonts::Unit::Points);
    EXPECT_EQ(pt.pointSizeF(), 14.0);
    EXPECT_TRUE(pt.bold());
    EXPECT_TRUE(pt.italic());
    // An empty name with size 0 gives the family of the system font.
    EXPECT_EQ(Fonts::Make("", 0).family(), Fonts::System().family());
}

TEST(Fonts, TextWidthFollowsTextSizeAndBoldness)
{
    const int plain = Fonts::TextWidth("Interface Settings", "Arial", 12);
    EXPECT_GT(plain, 60);
    EXPECT_LT(plain, 140);
    EXPECT_GT(Fonts::TextWidth("Interface Settings", "Arial", 12, true), plain);
    // Twice the size should give about twice the width; one and a half times leaves room for
    // rounding and hinting.
    EXPECT_GT(Fonts::TextWidth("Interface Settings", "Arial", 24), plain * 3 / 2);
    EXPECT_EQ(Fonts::TextWidth("", "Arial", 12), 0);
}

}  // namespace

namespace {

// The program's pixel font, as the build makes it: 'gasp' asks for no smoothing at any size.
QString pixelFamily()
{
    // Being static, the font is registered at the first call and only once; a failure gives -1 and
    // so an empty name, which the test below asserts against.
    static const int id = QFontDatabase::addApplicationFont(QStringLiteral(ZB_SHARE_DIR "/fonts/04b-08.ttf"));
    return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
}

TEST(Fonts, AFontThatAsksNeverToBeSmoothedIsDrawnWithout)
{
    // Asked for before it is there, the name gets an ordinary fallback, smoothed; that answer
    // is not kept once the font has come.
    ASSERT_FALSE(QFontDatabase::hasFamily(QStringLiteral("04b-08")));
    EXPECT_EQ(Fonts::Make(QStringLiteral("04b-08"), 6).styleStrategy() & QFont::NoAntialias, 0);
    ASSERT_FALSE(pixelFamily().isEmpty());
    // The sizes are not in rising order and include 9, so the answer can't depend on a multiple of
    // 6.
    for (int size : {6, 12, 9})
        EXPECT_EQ(Fonts::Make(pixelFamily(), size).styleStrategy() & QFont::NoAntialias, QFont::NoAntialias) << size;
    // Ordinary fonts keep their smoothing.
    for (const char* family : {"Arial", "Courier New", "System"})
        EXPECT_EQ(Fonts::Make(family, 12).styleStrategy() & QFont::NoAntialias, 0) << family;
}

}  // namespace
