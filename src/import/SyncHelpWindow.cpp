/*
 * Builds a help page of fixed English text in a floating window: a title, then three headings,
 * each with a body text below it. The constructor sizes the window and passes its seven text
 * fields one by one to setUp, which gives each its place, font, colour, line mode and words.
 * Event_Open then only positions the window. The boxes have absolute coordinates, so a text that
 * outgrows its box needs new numbers there and in the boxes below.
 */
#include "import/SyncHelpWindow.h"

#include "platform/Windows.h"

#include <cmath>

namespace {

const QString kOverview = QStringLiteral(
    "Zembrolt Sync brings the recordings you made with Zembrolt and Zembrolt Pro on an iPhone, iPad or iPod Touch "
    "to your desktop computer, using the backup that iTunes makes of the device.");

// The doubled \r leaves an empty line between the two steps; the single \r in kImportant only
// starts a new line.
const QString kHowTo = QStringLiteral(
    "1. Connect the device to your computer; iTunes backs it up automatically. If it does not, back it up by hand: "
    "in iTunes, right-click the device and choose Back Up from its menu. Zembrolt and Zembrolt Pro must be selected "
    "in the list of applications iTunes syncs before the backup is made.\r\r"
    "2. Choose Import Zembrolt Mobile Recordings\u2026 from the File menu to start the import. The recordings arrive "
    "in the iP Recordings channel, channel 11.");

const QString kImportant = QStringLiteral(
    "\u2022 iTunes makes a full sync of the device only when it is disconnected and connected again between syncs.\r"
    "\u2022 Zembrolt and Zembrolt Pro must be selected in the Apps tab's list of applications to sync before a backup "
    "is made.\r"
    "\u2022 If you have both editions, both must show in that list. An edition that is missing there can be "
    "downloaded again from the App Store, so that it shows in the list.");

const QColor kHeading(0x64, 0x7A, 0xA2);

// The page was laid out for a screen where a point is a pixel: its sizes are taken as pixels,
// so that every text fits its place.
void setUp(platform::StaticText& t, int left, int top, int width, int height, const QString& family, double size,
           bool bold, QColor color, const QString& text)
{
    t.Place(left, top, width, height);
    t.SetTextFont(family, size, bold);
    t.SetTextColor(color);
    // The height decides the line mode: the section headings, exactly 20 high, stay on one line,
    // while the title (55) and the bodies (40 and up) may wrap.
    t.SetMultiline(height > 20);
    t.SetText(text);
}

}  // namespace

SyncHelpWindow::SyncHelpWindow()
    : platform::FloatingWindow(true), StaticText1(this), StaticText2(this), StaticText3(this), StaticText4(this),
      StaticText5(this), StaticText6(this), StaticText7(this)
{
    SetTitle(QStringLiteral("Zembrolt Sync Help"));
    SetResizable(true);
    SetContentSize(600, 572);
    SetBackgroundColor(Qt::white);
    const QString sys = QStringLiteral("System"), arial = QStringLiteral("Arial");
    setUp(StaticText1, 32, 15, 535, 55, sys, 18, true, Qt::black, QStringLiteral("Importing Zembrolt Mobile Device Recordings"));
    setUp(StaticText2, 32, 67, 169, 20, sys, 12, true, kHeading, QStringLiteral("Overview"));
    setUp(StaticText3, 33, 88, 534, 40, arial, 11, false, Qt::black, kOverview);
    setUp(StaticText4, 32, 130, 87, 20, sys, 12, true, kHeading, QStringLiteral("How to Sync"));
    // This box ends at 151 + 249 = 400, just where the next heading starts, so it cannot grow
    // without moving what follows.
    setUp(StaticText5, 33, 151, 555, 249, arial, 11, false, Qt::black, kHowTo);
    setUp(StaticText6, 32, 400, 72, 20, sys, 12, true, kHeading, QStringLiteral("Important"));
    setUp(StaticText7, 33, 424, 543, 137, arial, 11, false, Qt::black, kImportant);
}

void SyncHelpWindow::Event_Open()
{
    // Centred across the main screen, at a fixed height.
    const QRect screen = platform::Windows::MainScreen();
    // Adding screen.x() keeps the result right when the main screen does not begin at 0. A 600
    // wide window on a 1920 wide screen lands 960 - 300 = 660 from its left edge; floor rounds
    // halves down, also below zero, where int() alone would round towards zero.
    move(screen.x() + int(std::floor(screen.width() / 2.0 - width() / 2.0)), screen.y() + 200);
}
