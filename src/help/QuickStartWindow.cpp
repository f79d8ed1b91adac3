/*
 * Draws a mock of the recorder with labelled callouts around it. The constructor places a picture
 * of the recorder, lays localized captions over it and makes one text label for each row of the
 * callouts table; Overlay_Paint later walks the same table for the brackets and lines. Instance,
 * Exists and the two show methods share one window pointer, while GlobalModule::QuickStartOpen
 * tells the rest of the program whether the window is up. That flag is set at the end of
 * construction and cleared on closing, or on destruction if no close came first.
 */
#include "help/QuickStartWindow.h"

#include "core/GlobalModule.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/Windows.h"
#include "recorder/skin/InterfaceTables.h"
#include "recorder/window/ZBWindow.h"
#include "texts/LocalizationModule.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>

namespace {

constexpr int Width = 700, Height = 612;

// One row drives two places: the constructor makes the text label, Overlay_Paint the bracket and
// the line, all in window coordinates. In the row with index 11 the bracket starts at x 168 and is
// 2 wide, so its line starts at 170, on the bracket's right edge.
struct Callout {
    int index;
    QString (*text)();
    int tl, tt, tw, th;                 // the text
    int rl, rt, rw, rh;                 // the bracket
    int x1, y1, x2, y2;                 // the line
    platform::StaticText::Align align;
};

// Wrapped in a function so that it fits the table's text column, whose other entries are localized
// text functions.
QString modeCallout() { return QStringLiteral("Toggle playback slide bar and sound controls.\r"); }

using A = platform::StaticText::Align;
// The index column holds 0 to 12, each once, and HelpText has 13 places. A repeated index would
// replace the label made earlier, and a larger one would write past the array.
const Callout callouts[] = {
    {11, LocalizationModule::ksQSWIndicatorLight, 13, 110, 147, 57, 168, 116, 2, 44, 170, 141, 271, 155, A::Right},
    {10, LocalizationModule::ksQSWChannelCounter, 13, 179, 147, 64, 168, 184, 2, 37, 170, 204, 296, 222, A::Right},
    {9, LocalizationModule::ksQSWMessageCounter, 20, 255, 140, 49, 168, 259, 2, 37, 170, 280, 296, 247, A::Right},
    {8, LocalizationModule::ksQSWRewind, 20, 334, 140, 43, 168, 333, 2, 27, 170, 347, 282, 318, A::Right},
    {7, LocalizationModule::ksQSWDelete, 19, 389, 140, 31, 168, 386, 2, 27, 170, 399, 250, 378, A::Right},
    {1, LocalizationModule::ksQSWSend, 530, 125, 139, 52, 519, 131, 2, 37, 446, 159, 518, 147, A::Left},
    {2, LocalizationModule::ksQSWVolumeMeter, 530, 201, 139, 46, 519, 205, 2, 24, 448, 194, 520, 218, A::Left},
    {3, LocalizationModule::ksQSWForward, 530, 260, 150, 52, 519, 261, 2, 37, 406, 315, 519, 287, A::Left},
    {4, LocalizationModule::ksQSWRecord, 530, 336, 150, 66, 519, 340, 2, 37, 442, 372, 518, 360, A::Left},
    {12, LocalizationModule::ksQSWIncrement, 182, 20, 179, 31, 240, 56, 60, 2, 348, 159, 282, 58, A::Center},
    {0, modeCallout, 373, 20, 155, 31, 421, 56, 60, 2, 397, 164, 452, 58, A::Center},
    {6, LocalizationModule::ksQSWPlay, 231, 515, 108, 49, 255, 509, 60, 2, 283, 510, 330, 387, A::Center},
    {5, LocalizationModule::ksQSWTooltips, 373, 515, 102, 49, 394, 509, 60, 2, 419, 509, 405, 418, A::Center},
};
// The second line of the Mode callout: from the slide bar to the Mode button.
constexpr int SlideLine[4] = {432, 279, 397, 170};

void place(QWidget& w, int l, int t, int wd, int h) { platform::Controls::Place(&w, l, t, wd, h); }

void styleMock(platform::StaticText& t, const QString& font, double size, bool bold, QColor color, A align)
{
    t.SetTextFont(font, size, bold);
    t.SetTextColor(color);
    t.SetAlignment(align);
}

// A button caption mock lies in the middle of its button in the default interface's
// picture, clear of the button's rounded ends, as the recorder draws its own captions; a
// translation too wide for that is set smaller.
void placeCaption(platform::StaticText& t, int component)
{
    // The first two values repeat the place the constructor gives ImageCanvas, because the rects
    // count from the picture's corner; move the canvas and these must move with it.
    constexpr int kPictureLeft = 221, kPictureTop = 107, kRoundedEnd = 5, kSmallest = 7;
    QStringList r;
    for (const InterfaceTables::BuiltIn& b : InterfaceTables::kBuiltIns)
        if (qstrcmp(b.name, "ZA2") == 0) r = QString::fromLatin1(b.rects[component]).split(QLatin1Char(','));
    // The rect is text in the order left, top, width, height. A field that is absent reads as 0,
    // since value() gives an empty string for it instead of reading out of range.
    const QRect button(kPictureLeft + r.value(0).toInt(), kPictureTop + r.value(1).toInt(), r.value(2).toInt(),
                       r.value(3).toInt());
    // Five pixels come off each end, so a button 50 wide leaves 40 for the caption.
    const int left = button.left() + kRoundedEnd, width = button.width() - 2 * kRoundedEnd;
    t.Place(left, button.top(), width, button.height());
    t.ShrinkTextToFit(kSmallest);
    // Measured only after the shrinking, because the line height depends on the font size that
    // came out of it. A line of 12 in a button 20 high then starts 4 below the button's top.
    const int line = QFontMetrics(t.TextFont()).height();
    t.Place(left, button.top() + (button.height() - line) / 2, width, line);
}

// Shared by Instance and Exists. The QPointer turns null by itself when the window is destroyed.
QPointer<QuickStartWindow>& current()
{
    static QPointer<QuickStartWindow> w;
    return w;
}

}  // namespace

// The controls inside ImageCanvas are members declared after it, so they are destroyed before it
// and their Qt parent never tries to delete them. Keep that order in the class.
QuickStartWindow::QuickStartWindow()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                           Qt::CustomizeWindowHint),
      ImageCanvas(this),
      StaticText_Menu(&ImageCanvas),
      StaticText_channel(&ImageCanvas, QStringLiteral("Channel 1")),
      StaticText_message(&ImageCanvas, QStringLiteral("Message 2")),
      RecordingTooltipRectangle(&ImageCanvas),
      Canvas1(&ImageCanvas),
      StaticText_ChannelButton(&ImageCanvas, QStringLiteral("Channel")),
      StaticText_ModeButton(&ImageCanvas, QStringLiteral("Mode")),
      StaticText_SendButton(&ImageCanvas, QStringLiteral("Send")),
      StaticTexts7(this),
      RecordTooltipText(this, LocalizationModule::ktRecordButton()),
      Overlay(this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Width, Height);
    setWindowTitle(LocalizationModule::ksQSWQuickStart());

    place(ImageCanvas, 221, 107, 251, 355);
    ImageCanvas.SetBackdrop(platform::Picture::Project(QStringLiteral("BuiltInZA2ASMacOS")));
    ImageCanvas.Paint = [this](platform::Graphics& g) { ImageCanvas_Paint(g); };
    StaticText_Menu.Place(322, 130, 146, 14);
    styleMock(StaticText_Menu, QStringLiteral("Microsoft Sans Serif"), 11, false, QColor(0xEB, 0xEB, 0xEB), A::Left);
    StaticText_channel.Place(294, 214, 100, 20);
    styleMock(StaticText_channel, QStringLiteral("Arial"), 20, false, Qt::white, A::Center);
    StaticText_message.Place(294, 236, 100, 22);
    styleMock(StaticText_message, QStringLiteral("Arial"), 20, false, Qt::white, A::Center);
    place(Canvas1, 388, 181, 80, 38);
    Canvas1.Paint = [this](platform::Graphics& g) { Canvas1_Paint(g); };
    for (platform::StaticText* t : {&StaticText_ChannelButton, &StaticText_ModeButton, &StaticText_SendButton})
        styleMock(*t, QStringLiteral("Microsoft Sans Serif"), 9, true, Qt::black, A::Center);

    for (const Callout& c : callouts) {
        auto t = std::make_unique<platform::StaticText>(this, c.text());
        t->Place(c.tl, c.tt, c.tw, c.th);
        t->SetTextFont(QStringLiteral("Arial"), 12);
        t->SetMultiline(true);
        t->SetAlignment(c.align);
        // The array owns the label although the window is its Qt parent: members go before the
        // QWidget base, so the label has left the parent's child list by the time the base deletes
        // what remains there.
        HelpText[size_t(c.index)] = std::move(t);
    }
    StaticTexts7.Place(77, 584, 546, 20);
    StaticTexts7.SetTextFont(QStringLiteral("Arial"), 11, true, true);
    StaticTexts7.SetAlignment(A::Center);
    StaticTexts7.SetText(LocalizationModule::ksQSWOptionClick());
    RecordTooltipText.Place(382, 405, 116, 16);
    styleMock(RecordTooltipText, QStringLiteral("System"), 10, false, QColor(0x31, 0x31, 0x31), A::Left);

    // The Open handlers.
    StaticText_Menu.SetText(LocalizationModule::kmFileFile() + QStringLiteral("    ") + LocalizationModule::kmEditEdit() +
                            QStringLiteral("    ") + LocalizationModule::kmToolsTools() + QStringLiteral("    ") +
                            LocalizationModule::kmHelpHelp());
    StaticText_Menu.hide();
    // The localized word replaces the English text given at construction; the number is the same
    // in both.
    StaticText_channel.SetText(LocalizationModule::ksChannel() + QStringLiteral(" 1"));
    StaticText_message.SetText(LocalizationModule::ksMessage() + QStringLiteral(" 2"));
    StaticText_ChannelButton.SetText(LocalizationModule::kmChannelChannel());
    StaticText_ModeButton.SetText(QStringLiteral("Mode"));
    StaticText_SendButton.SetText(LocalizationModule::kmSendSend());
    // The captions need their final text and font by now, since placeCaption shrinks the text to
    // the button's width.
    placeCaption(StaticText_ChannelButton, 5);
    placeCaption(StaticText_ModeButton, 9);
    placeCaption(StaticText_SendButton, 10);
    {
        // The tiny picture exists only to lend a Graphics for measuring. Font and size must match
        // those in Overlay_Paint, which draws the text at x 382: a text 100 wide gets a frame 105
        // wide from 379, leaving 3 pixels before it and 2 after.
        platform::Picture probe(1, 1);
        platform::Graphics g = probe.NewGraphics();
        g.TextFont = QStringLiteral("System");
        g.TextSize = 10;
        g.Bold = false;
        const int w = int(g.StringWidth(RecordTooltipText.Text()));
        place(RecordingTooltipRectangle, 379, 404, w + 5, 17);
    }
    // The help-tag mock (frame and text) is drawn by the overlay, above the recorder picture.
    RecordingTooltipRectangle.hide();
    // Both controls still serve while hidden: Overlay_Paint reads the rectangle's geometry and
    // this label's text.
    RecordTooltipText.hide();

    place(Overlay, 0, 0, Width, Height);
    Overlay.Paint = [this](platform::Graphics& g) { Overlay_Paint(g); };
    Overlay.setAttribute(Qt::WA_TransparentForMouseEvents);
    // The callout labels were created after Overlay and so stack above it; raising it puts the
    // brackets and lines on top again.
    Overlay.raise();

    const QRect screen = platform::Windows::MainScreen();
    // On a 1920 by 1080 screen at 0, 0 this gives 960 - 350 = 610 and 540 - 306 = 234.
    move(screen.x() + int(screen.width() / 2.0 - Width / 2.0), screen.y() + int(screen.height() / 2.0 - Height / 2.0));
    GlobalModule::QuickStartOpen = true;
}

QuickStartWindow::~QuickStartWindow()
{
    // A closed window has cleared the flag already, and by the time Qt deletes it a new window may
    // have set it again; clearing it here as well would report that new window as gone.
    if (!mClosed) GlobalModule::QuickStartOpen = false;
}

void QuickStartWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    platform::Graphics g(p, width(), height());
    const platform::Picture background = platform::Picture::Project(QStringLiteral("QuickStartBackground"));
    // The whole picture is scaled to the window's size; if it cannot be had, the window is plain
    // white.
    if (!background.IsNull())
        g.DrawPicture(background, 0, 0, width(), height(), 0, 0, background.Width(), background.Height());
    else {
        g.ForeColor = Qt::white;
        g.FillRect(0, 0, width(), height());
    }
}

void QuickStartWindow::ImageCanvas_Paint(platform::Graphics& g)
{
    g.ForeColor = Qt::white;
    // Coordinates here count from the canvas's corner. The bar runs from 12 to 239 and from 173 to
    // 184, so its middle is near 125, 178, and the thumb reaches 3 pixels from there each way.
    g.DrawRoundRect(12, 173, 227, 11, 6, 6);
    // The thumb: a small diamond centred on the bar.
    g.DrawLine(125, 175, 128, 178);
    g.DrawLine(128, 178, 125, 181);
    g.DrawLine(125, 181, 122, 178);
    g.DrawLine(122, 178, 125, 175);
}

void QuickStartWindow::Canvas1_Paint(platform::Graphics& g)
{
    // Only a recorder that exists gives the meter's place; this paint never creates one.
    if (!GlobalModule::ZBWindowOpen) return;
    const platform::Picture pressed = platform::Picture::Project(QStringLiteral("BuiltinZA2CS"));
    if (pressed.IsNull()) return;
    // The meter's place in the real recorder is the part cut out of the picture, so the picture
    // must match the recorder's layout. It is scaled to 80 by 38, the size given to Canvas1.
    const QRect meter = platform::Implicit<ZBWindow>().VolumeMeter.geometry();
    g.DrawPicture(pressed, 0, 0, 80, 38, meter.x(), meter.y(), meter.width(), meter.height());
}

void QuickStartWindow::Overlay_Paint(platform::Graphics& g)
{
    // The help-tag mock's frame, under its text.
    const QRect tip = RecordingTooltipRectangle.geometry().translated(ImageCanvas.pos());
    // Fill, outline and text go in this order because each paints over the one before.
    g.ForeColor = QColor(0xFF, 0xFF, 0xE1);
    g.FillRect(tip.x(), tip.y(), tip.width(), tip.height());
    g.ForeColor = Qt::black;
    g.DrawRect(tip.x(), tip.y(), tip.width(), tip.height());
    g.ForeColor = QColor(0x31, 0x31, 0x31);
    g.TextFont = QStringLiteral("System");
    g.TextSize = 10;
    g.DrawString(RecordTooltipText.Text(), 382, 417);
    for (const Callout& c : callouts) {
        g.ForeColor = Qt::black;
        g.FillRect(c.rl, c.rt, c.rw, c.rh);
        g.ForeColor = QColor(0x80, 0, 0);
        g.DrawLine(c.x1, c.y1, c.x2, c.y2);
    }
    // Drawn in the dark red that the last pass of the loop left in ForeColor.
    g.DrawLine(SlideLine[0], SlideLine[1], SlideLine[2], SlideLine[3]);
}

QuickStartWindow& QuickStartWindow::Instance()
{
    // A closed window waiting for deletion counts as none, so the pointer moves on to a new one.
    if (!current() || current()->mClosed) {
        current() = new QuickStartWindow;
        current()->show();
    }
    return *current();
}

bool QuickStartWindow::Exists() { return current() && !current()->mClosed; }

void QuickStartWindow::ShowWindow() { platform::Windows::BringToFront(&Instance()); }

void QuickStartWindow::ShowFromRecorder()
{
    QuickStartWindow& w = Instance();
    const QRect screen = platform::Windows::MainScreen();
    // Unlike ShowWindow, this also moves a window that is already open, even one the user has
    // dragged elsewhere.
    w.move(screen.x() + int(screen.width() / 2.0 - Width / 2.0), screen.y() + 80);
    platform::Windows::BringToFront(&w);
}

void QuickStartWindow::closeEvent(QCloseEvent* e)
{
    mClosed = true;
    // Cleared here and not left to the destructor, which runs only when Qt gets round to the
    // deletion.
    GlobalModule::QuickStartOpen = false;
    e->accept();
}
