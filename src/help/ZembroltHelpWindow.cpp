/*
 * Builds a four-page help window whose first three pages exist in two looks, plain and Control,
 * and swaps them while the key is held. The constructor creates and places everything, then calls
 * the Open handlers itself, the last of which starts a repeating timer. That timer compares the
 * key's state with what is shown: text visibility for the swap, and two flags that the paints
 * leave behind. The grid canvas and the B/T key cap choose their look when painted, so they need
 * an update() to follow the key. Opening the window also opens the recorder, because two pictures
 * are taken from its buttons.
 */
#include "help/ZembroltHelpWindow.h"

#include "core/GlobalModule.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/Picture.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "texts/LocalizationModule.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {

using A = platform::StaticText::Align;

// Joins the rows of a label column into one multi-line text. The number of returns between two
// labels is what lines them up with the key canvases beside them.
const QString CR = QStringLiteral("\r");

// The QPointer turns null by itself when the window is deleted, so no code has to reset it.
QPointer<ZembroltHelpWindow>& current()
{
    static QPointer<ZembroltHelpWindow> w;
    return w;
}

// A static text of the window: Arial 12, black, left-aligned unless told otherwise.
void text(platform::StaticText& t, int l, int tp, int w, int h, const QString& s, QColor color = Qt::black,
          bool multiline = true, bool bold = false, bool italic = false, double size = 12)
{
    t.Place(l, tp, w, h);
    t.SetTextFont(QStringLiteral("Arial"), size, bold, italic);
    t.SetTextColor(color);
    t.SetMultiline(multiline);
    t.SetText(s);
}

// Places a canvas that never takes the keyboard focus. A null backdrop leaves the picture unset,
// as for the two button canvases, which get theirs from the recorder later.
void canvas(PaintedCanvas& c, int l, int t, int w, int h, const char* backdrop)
{
    platform::Controls::Place(&c, l, t, w, h);
    c.setFocusPolicy(Qt::NoFocus);
    if (backdrop) c.SetBackdrop(platform::Picture::Project(QString::fromLatin1(backdrop)));
}

// A key cap's legend: bold, in the context's own font, black unless told, baseline 18. A
// legend too long for the cap's face is set smaller until it ends as far from the face's
// right edge as it starts from its left: the rims around the face are equally wide, so that
// leaves the canvas's width less twice the legend's left.
void legend(platform::Graphics& g, const QString& s, int points, int left, QColor color = Qt::black)
{
    // Weight and size are set before measuring, since the width depends on both. On a cap 54 wide
    // with the legend starting at 9, the text may take 54 - 18 = 36; the size stops falling at 7
    // even if the text is still wider.
    g.Bold = true;
    g.TextSize = points;
    while (g.TextSize > 7 && g.StringWidth(s) > g.Width() - 2 * left) --g.TextSize;
    g.ForeColor = color;
    g.DrawString(s, left, 18);
}

// The recorder, opened when it is closed: a window that never opened opens now; one the user
// closed loads its interface again, which shows it.
ZBWindow& openRecorder()
{
    ZBWindow& w = platform::Implicit<ZBWindow>();
    if (!GlobalModule::ZBWindowOpen) {
        if (w.Opened()) w.LoadPreferredInterface();
        else w.show();
    }
    return w;
}

// Blue marks what belongs to the Control look, Label the function column and Prose the
// explanations.
const QColor Blue(0, 0, 255), Label(0x19, 0x19, 0x19), Prose(0x33, 0x33, 0x33);

}  // namespace

// The initialisers run in the order the header declares the members, so TabPanel1 must stay
// declared before the controls that take one of its pages as parent, and sliderRectangle before
// the arrow inside it. Destruction runs the other way round: children go first and leave their
// parent, so Qt does not delete a member a second time.
ZembroltHelpWindow::ZembroltHelpWindow()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                           Qt::CustomizeWindowHint),
      Separators0(this),
      TabPanel1(this, {LocalizationModule::ksZHWRecordingMessages(), LocalizationModule::ksZHWPlayingMessages(),
                       LocalizationModule::ksZHWManagingMessages(), LocalizationModule::ksZHWVoiceStickies()}),
      RecordButtonCanvas(TabPanel1.Page(0)),
      ReturnKeyCanvas(TabPanel1.Page(0)),
      FunctionRecordText(TabPanel1.Page(0)),
      RSMText1(TabPanel1.Page(0)),
      RSMCtrlRecordingText(TabPanel1.Page(0)),
      SendButtonCanvas(TabPanel1.Page(0)),
      AtKeyCanvas(TabPanel1.Page(0)),
      FunctionSendText(TabPanel1.Page(0)),
      RSMText2(TabPanel1.Page(0)),
      PKeyCanvas(TabPanel1.Page(0)),
      FunctionPauseText(TabPanel1.Page(0)),
      RSMText3(TabPanel1.Page(0)),
      spacekKeyCanvas(TabPanel1.Page(1)),
      FunctionPlayText(TabPanel1.Page(1)),
      PMText1(TabPanel1.Page(1)),
      PMCtrlText1(TabPanel1.Page(1)),
      leftArrowKeyCanvas(TabPanel1.Page(1)),
      FunctionRewindText(TabPanel1.Page(1)),
      PMText2(TabPanel1.Page(1)),
      PMCtrlText2(TabPanel1.Page(1)),
      rightArrowKeyCanvas(TabPanel1.Page(1)),
      FunctionForwardText(TabPanel1.Page(1)),
      PMText3(TabPanel1.Page(1)),
      PMCtrlText3(TabPanel1.Page(1)),
      BTKeyCanvas(TabPanel1.Page(1)),
      FunctionSlidebarText(TabPanel1.Page(1)),
      sliderRectangle(TabPanel1.Page(1), Qt::white, Qt::black),
      SlidebarUpArrowText(&sliderRectangle),
      PMText4(TabPanel1.Page(1)),
      PMCtrlText4(TabPanel1.Page(1)),
      iKeyCanvas(TabPanel1.Page(1)),
      FunctionSoundControlText(TabPanel1.Page(1)),
      PMText5(TabPanel1.Page(1)),
      MMButtonText(TabPanel1.Page(2)),
      MMFunctionText(TabPanel1.Page(2)),
      MMText1(TabPanel1.Page(2)),
      MMCtrlText1(TabPanel1.Page(2)),
      CKeyCanvas(TabPanel1.Page(2)),
      MKeyCanvas(TabPanel1.Page(2)),
      deleteKeyCanvas(TabPanel1.Page(2)),
      DownArrowCanvas(TabPanel1.Page(2)),
      UpArrowCanvas(TabPanel1.Page(2)),
      MMText2(TabPanel1.Page(2)),
      MMCtrlText2(TabPanel1.Page(2)),
      MMText3(TabPanel1.Page(2)),
      MMText4(TabPanel1.Page(2)),
      StickyCanvas(TabPanel1.Page(3)),
      ControlHelpTimer(250, platform::Timer::ModeOff),
      HelpCanvas(this)
{
    // The window deletes itself after closing, so it must be created with new. The deletion comes
    // some time after the close event, and mClosed covers the time between.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(642, 455);
    setWindowTitle(LocalizationModule::ksZHWZBHelp());

    // Window-wide controls. The tab panel comes first: the pages' controls are placed in
    // window coordinates through it.
    TabPanel1.Place(13, 63, 617, 341);
    TabPanel1.SetTextFont(QStringLiteral("Arial"), 12);
    // Set before the Change handler is attached below, so choosing the first page does not call
    // it.
    TabPanel1.SetValue(0);
    // The array index is the text's fixed number, not a running count; slots without a text stay
    // null, and the loops below skip them.
    mStaticTexts[0] = std::make_unique<platform::StaticText>(this);
    text(*mStaticTexts[0], 31, 6, 580, 32, LocalizationModule::ksZHWEasyToUse(), Qt::black, true, false, true);
    Separators0.Place(0, 43, 642, 4);

    // Recording Messages.
    canvas(RecordButtonCanvas, 38, 139, 40, 34, nullptr);
    canvas(ReturnKeyCanvas, 109, 139, 54, 32, "keyboardkeylong");
    ReturnKeyCanvas.Paint = [](platform::Graphics& g) { legend(g, LocalizationModule::ksZHWReturn(), 11, 9); };
    text(FunctionRecordText, 184, 144, 65, 17, LocalizationModule::ksZHWRecord(), Label, false);
    text(RSMText1, 259, 144, 306, 63, LocalizationModule::ksZHWRecordMessage(), Prose);
    // Shares its top left corner with RSMText1. The pairs of plain and blue texts on these pages
    // overlap like this, so one of the two must be hidden at a time.
    text(RSMCtrlRecordingText, 259, 144, 313, 44,
         QStringLiteral("Alt-click Pauses recording. To resume click the record button or press the return/Enter "
                        "key again."),
         Blue);
    RSMCtrlRecordingText.hide();
    canvas(SendButtonCanvas, 36, 213, 46, 34, nullptr);
    // Painted from the recorder's button at every paint, unlike the record button, which is copied
    // once when the window opens.
    SendButtonCanvas.Paint = [this](platform::Graphics& g) { SendButtonCanvas_Paint(g); };
    canvas(AtKeyCanvas, 131, 213, 32, 34, "keyboardkey");
    AtKeyCanvas.Paint = [](platform::Graphics& g) { legend(g, QStringLiteral("@"), 12, 9); };
    text(FunctionSendText, 184, 216, 65, 17, LocalizationModule::ksZHWSend(), Label, false);
    text(RSMText2, 259, 216, 306, 78, LocalizationModule::ksZHWAttachMessage(), Prose);
    canvas(PKeyCanvas, 131, 306, 32, 34, "keyboardkey");
    PKeyCanvas.Paint = [](platform::Graphics& g) { legend(g, QStringLiteral("P"), 11, 9); };
    text(FunctionPauseText, 184, 309, 65, 17, LocalizationModule::ksZHWPause(), Label, false);
    text(RSMText3, 261, 309, 290, 17, LocalizationModule::ksZHWPauseRecording(), Prose);

    // Playing Messages: the Button column is one label, the same in every language.
    mStaticTexts[7] = std::make_unique<platform::StaticText>(TabPanel1.Page(1));
    // Three returns separate the rows, but four stand before the first "Mode": its key lies 52
    // below the one above it (231 to 283), where the step before was 45 (186 to 231). Moving a key
    // canvas on this page means counting the returns again.
    text(*mStaticTexts[7], 49, 144, 33, 221,
         QStringLiteral(">") + CR + CR + CR + QStringLiteral("<<") + CR + CR + CR + QStringLiteral(">>") + CR + CR + CR +
             CR + QStringLiteral("Mode") + CR + CR + CR + QStringLiteral("Mode"),
         Qt::black, true, true);
    mStaticTexts[7]->SetAlignment(A::Center);
    canvas(spacekKeyCanvas, 109, 139, 54, 32, "keyboardkeylong");
    spacekKeyCanvas.Paint = [](platform::Graphics& g) { legend(g, LocalizationModule::ksZHWSpace(), 11, 9); };
    text(FunctionPlayText, 184, 144, 62, 17, LocalizationModule::ksZHWPlay(), Label);
    text(PMText1, 259, 144, 298, 42, LocalizationModule::ksZHWPlayMessage(), Prose);
    text(PMCtrlText1, 259, 144, 341, 30, LocalizationModule::ksZHWOptionClickPlayThrough(), Blue);
    canvas(leftArrowKeyCanvas, 131, 186, 32, 34, "keyboardkey");
    leftArrowKeyCanvas.Paint = [](platform::Graphics& g) { legend(g, QStringLiteral("<--"), 12, 6); };
    text(FunctionRewindText, 184, 189, 62, 17, LocalizationModule::ksZHWRewind(), Label);
    text(PMText2, 259, 189, 298, 42, LocalizationModule::ksZHWGotoPrevious(), Prose);
    text(PMCtrlText2, 259, 189, 341, 30, LocalizationModule::ksZHWOptionClickGotoFirst(), Blue);
    canvas(rightArrowKeyCanvas, 131, 231, 32, 34, "keyboardkey");
    rightArrowKeyCanvas.Paint = [](platform::Graphics& g) { legend(g, QStringLiteral("-->"), 12, 6); };
    text(FunctionForwardText, 184, 234, 62, 17, LocalizationModule::ksZHWForward(), Label);
    text(PMText3, 259, 234, 298, 42, LocalizationModule::ksZHWGotoNext(), Prose);
    text(PMCtrlText3, 259, 234, 341, 30, LocalizationModule::ksZHWOptionClickGotoLast(), Blue);
    canvas(BTKeyCanvas, 131, 283, 32, 34, "keyboardkey");
    BTKeyCanvas.Paint = [this](platform::Graphics& g) { BTKeyCanvas_Paint(g); };
    text(FunctionSlidebarText, 184, 286, 69, 31, LocalizationModule::ksZHWSlidebar(), Label);
    sliderRectangle.Place(258, 288, 72, 12);
    sliderRectangle.SetCornerSize(16, 16);
    // A child of the rectangle, yet given in window coordinates like the rest: 272, 290 is 14 to
    // the right of and 2 below the rectangle's own corner at 258, 288.
    text(SlidebarUpArrowText, 272, 290, 15, 10, QStringLiteral("^"), Qt::black, false, false, false, 16);
    text(PMText4, 259, 286, 317, 44, LocalizationModule::ksZHWDragArrow(), Prose);
    text(PMCtrlText4, 259, 286, 352, 44, LocalizationModule::ksZHWOptionClickMessageTitle(), Blue);
    canvas(iKeyCanvas, 131, 336, 32, 34, "keyboardkey");
    iKeyCanvas.Paint = [](platform::Graphics& g) { legend(g, QStringLiteral("i"), 12, 9); };
    text(FunctionSoundControlText, 184, 339, 63, 31, LocalizationModule::ksZHWSoundControls(), Label);
    text(PMText5, 259, 339, 298, 42, LocalizationModule::ksZHWSoundSettings(), Prose);
    // The window starts in the plain look. ControlHelpTimer_Action reads the current look from
    // RSMText1 alone, so the texts must agree with it from the start.
    for (platform::StaticText* t : {&PMCtrlText1, &PMCtrlText2, &PMCtrlText3, &PMCtrlText4}) t->hide();

    // Managing Messages.
    text(MMButtonText, 20, 147, 65, 169, {}, Qt::black, true, true);
    // Text and function column are still empty here; MMButtonText_Open and MMFunctionText_Open
    // fill them at the end of the constructor.
    MMButtonText.SetAlignment(A::Right);
    text(MMFunctionText, 190, 144, 65, 179, {});
    text(MMText1, 259, 144, 300, 40, LocalizationModule::ksZHWIncrementChannel());
    text(MMCtrlText1, 259, 144, 346, 29, LocalizationModule::ksZHWOptionClickDecrementChannel(), Blue);
    MMCtrlText1.hide();
    canvas(CKeyCanvas, 131, 186, 32, 34, "keyboardkey");
    CKeyCanvas.Paint = [](platform::Graphics& g) { legend(g, QStringLiteral("C"), 12, 9); };
    canvas(MKeyCanvas, 131, 232, 32, 34, "keyboardkey");
    MKeyCanvas.Paint = [](platform::Graphics& g) { legend(g, QStringLiteral("M"), 12, 9); };
    canvas(deleteKeyCanvas, 108, 277, 54, 32, "keyboardkeylong");
    deleteKeyCanvas.Paint = [](platform::Graphics& g) { legend(g, LocalizationModule::ksZHWDelete2(), 11, 7); };
    canvas(DownArrowCanvas, 130, 139, 32, 34, "keyboardkey");
    // The arrow is put together from two characters on two baselines, 17 and 24, which legend()
    // with its single baseline cannot do. The up arrow is built the same way with the head first.
    DownArrowCanvas.Paint = [](platform::Graphics& g) {
        g.Bold = true;
        g.TextSize = 12;
        g.DrawString(QStringLiteral("|"), 12, 17);
        g.DrawString(QStringLiteral("v"), 12, 24);
    };
    canvas(UpArrowCanvas, 98, 139, 32, 34, "keyboardkey");
    UpArrowCanvas.Paint = [](platform::Graphics& g) {
        g.Bold = true;
        g.TextSize = 12;
        g.DrawString(QStringLiteral("^"), 12, 17);
        g.DrawString(QStringLiteral("|"), 13, 23);
    };
    text(MMText2, 259, 189, 306, 45, LocalizationModule::ksZHWToggleChannelName());
    // Despite its number this is the counterpart of MMText4, not of MMText2: it lies at 279, in
    // the row of the delete key.
    text(MMCtrlText2, 259, 279, 352, 66, LocalizationModule::ksZHWOptionClickDeleteAllMessages(), Blue);
    MMCtrlText2.hide();
    text(MMText3, 259, 234, 300, 34, LocalizationModule::ksZHWToggleMessageTitle());
    text(MMText4, 259, 279, 300, 75, LocalizationModule::ksZHWDeleteMessage());

    // Must come before the Open handlers, which reach for StaticTexts(18) and StickyLines(4) and
    // (5) made in here.
    createStickyPage();

    // Below the pages, then the timer and, last and on top, the grid.
    mStaticTexts[5] = std::make_unique<platform::StaticText>(this);
    text(*mStaticTexts[5], 16, 416, 609, 30, LocalizationModule::ksZHWPressControl(), Blue, false, true, true);
    mStaticTexts[5]->SetAlignment(A::Center);
    ControlHelpTimer.Action = [this] { ControlHelpTimer_Action(); };
    // Spans the pages' area and ends at 93 + 321 = 414, just above the line of text at 416.
    HelpCanvas.setGeometry(7, 93, 604, 321);
    HelpCanvas.setFocusPolicy(Qt::NoFocus);
    HelpCanvas.Paint = [this](platform::Graphics& g) { HelpCanvas_Paint(g); };
    // The texts 0 and 5 were created after this canvas and would otherwise be stacked above it.
    HelpCanvas.raise();
    TabPanel1.Change = [this] { TabPanel1_Change(); };

    // The Open handlers, in the order of creation, then the window's.
    for (size_t i = 0; i < mStaticTexts.size(); ++i)
        if (mStaticTexts[i]) StaticTexts_Open(int(i));
    for (size_t i = 0; i < mStickyLines.size(); ++i)
        if (mStickyLines[i]) StickyLines_Open(int(i));
    MMButtonText_Open();
    MMFunctionText_Open();
    // Opens the recorder if it is closed, so that there is a button to copy.
    RecordButtonCanvas_Open();
    SendButtonCanvas_Open();
    // Last, because it starts the timer, whose action touches controls on the first three pages.
    Event_Open();
}

// Fills the fourth page: the picture first, then thin lines that lead from its parts to the texts
// around it. Lines and texts go into the numbered slots of the two arrays, and some of them are
// hidden again by the Open handlers.
void ZembroltHelpWindow::createStickyPage()
{
    QWidget* page = TabPanel1.Page(3);
    canvas(StickyCanvas, 212, 147, 247, 221, "ZBStickyHelp");
    StickyCanvas.Paint = [this](platform::Graphics& g) { StickyCanvas_Paint(g); };
    struct LineSpec {
        int index, x1, y1, x2, y2;
    };
    auto line = [&](const LineSpec& s) {
        auto l = std::make_unique<platform::Line>(page, QColor(0x80, 0, 0), 1);
        l->SetPoints(s.x1, s.y1, s.x2, s.y2);
        mStickyLines[size_t(s.index)] = std::move(l);
    };
    struct TextSpec {
        int index, l, t, w, h;
        // A function rather than a string, so the table names the text and label() fetches it when
        // the control is made.
        QString (*s)();
        QColor color;
        bool bold, multiline;
    };
    auto label = [&](const TextSpec& s) {
        auto t = std::make_unique<platform::StaticText>(page);
        text(*t, s.l, s.t, s.w, s.h, s.s(), s.color, s.multiline, s.bold);
        mStaticTexts[size_t(s.index)] = std::move(t);
    };
    const QColor heading(0x19, 0x19, 0x19);
    for (const LineSpec& s : {LineSpec{3, 262, 164, 288, 129}, LineSpec{5, 340, 380, 280, 348},
                              LineSpec{7, 397, 163, 402, 140}, LineSpec{1, 415, 165, 474, 213},
                              LineSpec{2, 424, 248, 473, 264}, LineSpec{4, 396, 343, 473, 324}})
        line(s);
    label({13, 38, 169, 169, 61, LocalizationModule::ksZHWSelectSend, Prose, false, true});
    label({12, 32, 131, 168, 29, LocalizationModule::ksZHWMakeSticky, heading, true, true});
    label({14, 32, 235, 171, 29, LocalizationModule::ksZHWNewSticky, heading, true, true});
    label({15, 242, 100, 265, 14, LocalizationModule::ksZHWStickyStatusLight, Qt::black, false, true});
    label({16, 405, 129, 153, 17, LocalizationModule::ksZHWPlayRecordButton, Prose, false, false});
    line({6, 242, 115, 223, 157});
    label({18, 342, 373, 139, 17, LocalizationModule::ksZHWTextEditMenus, Prose, false, false});
    line({8, 432, 163, 473, 171});
    label({20, 38, 274, 169, 74, LocalizationModule::ksZHWSelectMake, Prose, false, true});
    label({21, 291, 115, 216, 15, LocalizationModule::ksZHWStickyTitle, Qt::black, false, true});
    label({22, 480, 164, 131, 31, LocalizationModule::ksZHWDeleteSticky, Prose, false, true});
    label({23, 480, 207, 131, 31, LocalizationModule::ksZHWOpenCloseSticky, Prose, false, true});
    label({24, 480, 259, 131, 31, LocalizationModule::ksZHWTextArea, Prose, false, true});
    label({25, 480, 316, 131, 31, LocalizationModule::ksZHWStickyBackground, Prose, false, true});
}

ZembroltHelpWindow::~ZembroltHelpWindow()
{
    // Covers a window destroyed without a close event. After a normal close it must not run again:
    // a new window may be open by then, and its MoreHelpOpen flag would be cleared by the old one.
    if (!mClosed) Event_Close();
}

ZembroltHelpWindow& ZembroltHelpWindow::Instance()
{
    // A closed window still waiting for its deletion counts as none. The pointer is set only after
    // the constructor has returned, so nothing called from the constructor may ask for Instance().
    if (!current() || current()->mClosed) {
        current() = new ZembroltHelpWindow;
        current()->show();
    }
    return *current();
}

bool ZembroltHelpWindow::Exists() { return current() && !current()->mClosed; }

void ZembroltHelpWindow::ShowWindow() { platform::Windows::BringToFront(&Instance()); }

// The timer and both paints that have a Control look ask here, so they judge the key by the same
// rule.
bool ZembroltHelpWindow::ControlHeld()
{
    return platform::Keyboard::ControlHeld() || platform::Canvas::ContextualClickHeld();
}

// The slot must be filled: at() checks only the range, and an index such as 1 lies inside it but
// holds a null pointer.
platform::StaticText& ZembroltHelpWindow::StaticTexts(int index) const { return *mStaticTexts.at(size_t(index)); }

platform::Line& ZembroltHelpWindow::StickyLines(int index) const { return *mStickyLines.at(size_t(index)); }

// ---------------------------------------------------------------- opening and closing

void ZembroltHelpWindow::StaticTexts_Open(int) { StaticTexts(18).hide(); }

// Called once for each existing line and ignores which one, so the same two lines are hidden again
// every time, which changes nothing after the first call.
void ZembroltHelpWindow::StickyLines_Open(int)
{
    StickyLines(4).hide();
    StickyLines(5).hide();
}

void ZembroltHelpWindow::MMButtonText_Open()
{
    // Replaces the text where the following steps append to it, so a repeated call gives the same
    // column instead of a longer one.
    MMButtonText.SetText(LocalizationModule::ksChannel() + CR + CR + CR);
    MMButtonText.SetText(MMButtonText.Text() + LocalizationModule::ksZHWChannelCounter() + CR + CR);
    MMButtonText.SetText(MMButtonText.Text() + LocalizationModule::ksZHWMessageCounter() + CR + CR);
    MMButtonText.SetText(MMButtonText.Text() + QStringLiteral("X"));
}

void ZembroltHelpWindow::MMFunctionText_Open()
{
    MMFunctionText.SetText(LocalizationModule::ksChannel() + CR + CR + CR + LocalizationModule::ksZHWDisplay() + CR + CR +
                           CR + LocalizationModule::ksZHWDisplay() + CR + CR + CR + LocalizationModule::ksZHWDelete());
}

void ZembroltHelpWindow::RecordButtonCanvas_Open()
{
    // A copy of the button as it looks now: later changes of the recorder do not reach it.
    const cCanvas& button = openRecorder().RecordButton;
    // The size given in the constructor was provisional; the canvas takes that of the real button
    // so that the copy fits.
    RecordButtonCanvas.resize(button.width(), button.height());
    platform::Picture copy;
    // Stays an empty picture when the button has no cached image yet, and the canvas then gets
    // that as its backdrop.
    if (!button.CachedImage.IsNull()) {
        copy = platform::Picture::FromImage(button.CachedImage.Image());
        copy.SetTransparent(button.CachedImage.Transparent());
    }
    RecordButtonCanvas.SetBackdrop(copy);
}

void ZembroltHelpWindow::Event_Open()
{
    platform::Windows::CentreOnMainScreen(this);
    GlobalModule::MoreHelpOpen = true;
    ControlHelpTimer.SetMode(platform::Timer::ModeMultiple);
    // Replaces the localized title set at the start of the constructor.
    setWindowTitle(QStringLiteral("Zembrolt Help"));
}

// Undoes Event_Open. Both callers check mClosed first, so it runs once for a window.
void ZembroltHelpWindow::Event_Close()
{
    ControlHelpTimer.SetMode(platform::Timer::ModeOff);
    GlobalModule::MoreHelpOpen = false;
}

void ZembroltHelpWindow::closeEvent(QCloseEvent* e)
{
    if (!mClosed) Event_Close();
    // From here on Instance() makes a new window and the destructor leaves the shared flag alone.
    mClosed = true;
    e->accept();
}

// ---------------------------------------------------------------- pages and paints

void ZembroltHelpWindow::TabPanel1_Change()
{
    // The grid looks the same on the first three pages, so it is repainted only on entering or
    // leaving the fourth. Going from page 0 to 1 does nothing, 1 to 3 clears the grid and sets the
    // flag, and 3 to 0 draws it again and resets the flag.
    if (TabPanel1.Value() == 3) {
        HelpCanvas.update();
        HelpCanvasCleared = true;
    } else if (HelpCanvasCleared) {
        HelpCanvas.update();
        HelpCanvasCleared = false;
    }
}

void ZembroltHelpWindow::HelpCanvas_Paint(platform::Graphics& g)
{
    g.TextFont = QStringLiteral("Arial");
    g.TextSize = 12;
    g.Bold = true;
    // Reset before the early return, so that the flag tells the truth for a blank paint too.
    mHeadingDrawn = false;
    if (TabPanel1.Value() == 3) return;
    g.ForeColor = QColor(0x1E, 0x1E, 0x1E);
    g.DrawString(LocalizationModule::ksZHWButtonKeyFunction(), 29, 24);
    if (ControlHeld()) {
        mHeadingDrawn = true;
        g.ForeColor = Blue;
        g.DrawString(LocalizationModule::ksZHWControlKeyOptionKey(), 276, 34);
    }
    g.ForeColor = QColor(0xB4, 0xB4, 0xB4);
    g.DrawLine(18, 36, 620, 36);
    // The rules run in the canvas's own coordinates, which start at 7, 93 in the window. This one
    // stands at 86 + 7 = 93, left of the keys that begin at 98; the next stands at 177, between
    // the keys ending at 163 and the function texts at 184.
    g.DrawLine(86, 6, 86, 252);
    g.DrawLine(170, 6, 170, 252);
}

void ZembroltHelpWindow::BTKeyCanvas_Paint(platform::Graphics& g)
{
    // Remembers the look just drawn; the timer repaints the key when it no longer matches.
    mLegendDrawn = ControlHeld();
    if (mLegendDrawn) legend(g, QStringLiteral("T"), 12, 9, Blue);
    else legend(g, QStringLiteral("B"), 12, 9);
}

void ZembroltHelpWindow::SendButtonCanvas_Paint(platform::Graphics& g)
{
    // A paint never opens the recorder: it asks for it afterwards and draws once it exists.
    if (!GlobalModule::ZBWindowOpen) {
        // Runs after the paint has returned, and not at all if this window is deleted first.
        // Several paints may each have queued one, hence the second look at the flag.
        QTimer::singleShot(0, this, [this] {
            if (GlobalModule::ZBWindowOpen) return;
            openRecorder();
            SendButtonCanvas.update();
        });
        return;
    }
    const cCanvas& button = platform::Implicit<ZBWindow>().aButton;
    if (!button.CachedImage.IsNull()) g.DrawPicture(button.CachedImage, 0, 0);
    g.TextFont = QStringLiteral("Microsoft Sans Serif");
    g.TextSize = 9;
    g.ForeColor = QColor(0x1E, 0x1E, 0x1E);
    g.Bold = true;
    const QString caption = button.CachedText;
    // No wider than the English caption in this font, as on the recorder's pill.
    const double room = g.StringWidth(QStringLiteral("Send"));
    // Centres the caption by the width it will really take, at most room. With a button 46 wide, a
    // caption of 30 and room for 26, the left edge is 23 - 13 = 10. The font has to be set before
    // this, as both widths are measured with it.
    const int left = int(std::lround(button.width() / 2.0 - std::min(g.StringWidth(caption), room) / 2.0));
    cCanvas::DrawCaption(g, caption, left, button.height() - 8, room, 7);
}

void ZembroltHelpWindow::StickyCanvas_Paint(platform::Graphics& g)
{
    // The edit strip of the picture, covered in the paint's own colour.
    g.FillRect(8, 188, 218, 14);
}

// ---------------------------------------------------------------- the Control texts

void ZembroltHelpWindow::ControlHelpTimer_Action()
{
    // The fourth page has no Control look. If the key changes while it shows, the texts keep their
    // old state until the first tick after the page is left.
    if (TabPanel1.Value() == 3) return;
    const bool held = ControlHeld();
    // RSMText1 stands for all the swapped texts, on whichever page is in front. This relies on
    // Visible() giving the text's own setting even when its page is not showing.
    if (held && RSMText1.Visible()) {
        HelpCanvas.update();
        showControlTexts(true);
    } else if (!held && !RSMText1.Visible()) {
        showControlTexts(false);
        // The blue heading and key legend leave with the texts.
        HelpCanvas.update();
    }
    // A paint while Control was down for less than a tick (Ctrl+Tab turning the page) drew
    // the blue look without any swap: it goes at the tick after the key is up.
    if (mHeadingDrawn != held) HelpCanvas.update();
    // This is what turns the B into a T and back, since showControlTexts does not touch the key.
    // While its page is hidden the key is not painted and the flag can lag behind; update() on a
    // hidden widget does nothing, and the key is painted afresh when its page shows.
    if (mLegendDrawn != held) BTKeyCanvas.update();
}

// Swaps all three pages at once, so turning the page with the key held needs no further swap. Rows
// without a blue text, such as those of RSMText2, RSMText3 and PMText5, are left without an
// explanation while Control is down.
void ZembroltHelpWindow::showControlTexts(bool control)
{
    for (platform::StaticText* t : {&RSMText1, &RSMText2, &RSMText3}) t->SetVisible(!control);
    RSMCtrlRecordingText.SetVisible(control);
    // One label serves both looks here, changing its words together with the B/T key in its row.
    FunctionSlidebarText.SetText(control ? LocalizationModule::ksZHWTitleing() : LocalizationModule::ksZHWSlidebar());
    sliderRectangle.SetVisible(!control);
    SlidebarUpArrowText.SetVisible(!control);
    for (platform::StaticText* t : {&PMText1, &PMText2, &PMText3, &PMText4, &PMText5}) t->SetVisible(!control);
    for (platform::StaticText* t : {&PMCtrlText1, &PMCtrlText2, &PMCtrlText3, &PMCtrlText4}) t->SetVisible(control);
    for (platform::StaticText* t : {&MMText1, &MMText2, &MMText3, &MMText4}) t->SetVisible(!control);
    MMCtrlText1.SetVisible(control);
    MMCtrlText2.SetVisible(control);
}
