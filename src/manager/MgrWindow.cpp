/*
 * Shows one channel's recordings, or the queued reminders, in a table beside the channel list,
 * where they can be renamed, described, searched and played. Choosing a channel sets MMchannel and
 * refills the table from RecordingModule; choosing a row sets MMrecordingNumber, and
 * UpdateCounters fits the display and totals to both. These numbers count from 1 and list rows
 * from 0, so row + 1 is the channel or message. The constructor builds and fills the controls, the
 * first show takes over from the recorder window, and closing hands back to it. Timers delay edits
 * and searches until clicks and typing settle.
 */
#include "manager/MgrWindow.h"

#include "core/GlobalModule.h"
#include "manager/GetInfoWindow.h"
#include "manager/ManagerCalls.h"
#include "manager/ManagerDates.h"
#include "menus/Menu.h"
#include "platform/Date.h"
#include "platform/Fonts.h"
#include "platform/MovieFile.h"
#include "platform/RuntimeException.h"
#include "platform/Sound.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QMouseEvent>

namespace RM = RecordingModule;
using platform::Picture;

namespace {

// This label is also the mark by which RemindersShown and ChannelList_DoubleClick know the
// reminders row, so the row must be added with exactly this text.
const QString kReminders = QStringLiteral("Voice Reminders");
// The position in this list is the repeat number stored in a reminder's fields: 0 is No Repeat, 2
// is Weekly.
const QStringList kRepeats = {QStringLiteral("No Repeat"), QStringLiteral("Daily"), QStringLiteral("Weekly"),
                              QStringLiteral("Monthly"), QStringLiteral("Yearly")};
// kStripe tints the even rows of the message list and is also the plain background of the channel
// list; kGreyStripe takes its place in the message list for channel 11.
const QColor kSelectedRow(61, 128, 223), kStripe(237, 243, 254), kGreyStripe(230, 230, 230);

// Played when an edit refuses a typed character.
void low() { platform::Sound::Project(QStringLiteral("Low")).Play(); }

Picture picture(const char* name) { return Picture::Project(QString::fromLatin1(name)); }

Picture whiteTransparent(const char* name)
{
    Picture p = picture(name);
    if (p) p.SetTransparent(1);
    return p;
}

// Makes a button face by painting the caption onto the icon, centred across its width. The
// baseline lies a third of the text size below the middle: 6 pixels for size 18. An icon that did
// not load gives a null pixmap.
QPixmap drawCaptioned(const char* icon, const QString& caption, const char* font, int size, bool bold)
{
    const Picture face = picture(icon);
    if (!face) return {};
    // The caption goes onto a deep copy, because two buttons start from the same icon with
    // different captions.
    Picture p = Picture::FromImage(face.Image().copy());
    platform::Graphics g = p.NewGraphics();
    g.TextFont = QString::fromLatin1(font);
    g.TextSize = size;
    g.Bold = bold;
    g.ForeColor = QColor(40, 40, 44);
    const int x = int((p.Width() - g.StringWidth(caption)) / 2);
    g.DrawString(caption, x, p.Height() / 2 + size / 3);
    return QPixmap::fromImage(p.Image());
}

// A bevel button's face, made once a run: the icon engine keeps every pixmap it has drawn in
// the pixmap cache under that pixmap's own key, so a face made anew at each opening of the
// window would stay there after the window is gone.
QPixmap face(const QString& key, const std::function<QPixmap()>& make)
{
    // The cache lives until the program ends and keeps whatever make returned, a null pixmap
    // included, so a face is made at most once for each key.
    static QHash<QString, QPixmap> faces;
    auto it = faces.find(key);
    if (it == faces.end()) it = faces.insert(key, make());
    return *it;
}

// A plain icon uses its bare name as the key; a captioned one joins its parts with bars, so the
// two kinds do not share an entry.
QPixmap pixmap(const char* name)
{
    return face(QString::fromLatin1(name), [name] { return QPixmap::fromImage(picture(name).Image()); });
}

// A bevel button's face: its icon with the caption centred over it.
QPixmap captioned(const char* icon, const QString& caption, const char* font, int size, bool bold)
{
    // Everything that changes the drawing is part of the key. A setting left out here would hand
    // one button the face of another, for example BevelBackground at size 18 instead of 16.
    const QString key = QStringList{QString::fromLatin1(icon), caption, QString::fromLatin1(font),
                                    QString::number(size), QString::number(bold)}.join(QLatin1Char('|'));
    return face(key, [=] { return drawCaptioned(icon, caption, font, size, bold); });
}

// A text in the given font, size, colour and alignment, one line.
void styleText(platform::StaticText& t, const char* font, int size, QColor colour, platform::StaticText::Align a,
               bool bold = false)
{
    t.SetTextFont(QString::fromLatin1(font), size, bold);
    t.SetTextColor(colour);
    t.SetAlignment(a);
}

}  // namespace

// ---- Building

MgrWindow::MgrWindow() : QWidget(nullptr)
{
    // Qt deletes the window after an accepted close, so a pointer to it must not be kept beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    sInstance = this;
    Layout();
    // The controls must have their places and handlers before the openings below run, because
    // filling the channel list already calls ChannelList_Change, which fills the message list.
    CreateControls();
    Menus::AttachTo(this);
    // The controls' own openings, before the window's.
    DWCanvas_Open();
    DisplayToggle_Press(false);
    SliderBar_Open();
    ChannelHeaderCanvas_Open();
    // The message list opens before the channel list: its column offsets must be set by the time
    // the first fill measures whether a date fits its column.
    MessageList_Open();
    ChannelList_Open();
}

MgrWindow::~MgrWindow()
{
    // A window destroyed without its Close event (the end of the program) still gives
    // everything back.
    if (mOpened && !mClosed) Event_Close();
    // Cleared only while it still points here, so that a newer window that has registered itself
    // is not forgotten.
    if (sInstance == this) sInstance = nullptr;
}

// The size of 830 by 410 is also the base from which resizeEvent measures growth, and the
// rectangles given to anchor are meant for it. Changing one means changing the others.
void MgrWindow::Layout()
{
    setWindowTitle(QStringLiteral("Zembrolt Message Manager"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    resize(830, 410);
    setMinimumSize(802, 368);
    setMaximumSize(892, 1536);
}

// Places a control and remembers its rectangle at the base size together with its locks. The
// letters L, T, R and B name the edges it keeps its distance to; resizeEvent reads them. A control
// without R and B, such as one with an empty string, stays where it is.
void MgrWindow::anchor(QWidget* w, int left, int top, int width, int height, const char* locks)
{
    platform::Controls::Place(w, left, top, width, height);
    const QString l = QString::fromLatin1(locks);
    mAnchored.append({w, QRect(left, top, width, height), l.contains('L'), l.contains('T'), l.contains('R'),
                      l.contains('B')});
}

// Sets the look and place of the controls first and connects the handlers last, so that the
// settings made on the way do not call handlers of a half-built window.
void MgrWindow::CreateControls()
{
    using Align = platform::StaticText::Align;
    const QColor white(255, 255, 255), nearBlack(25, 25, 25), darkGrey(51, 51, 51);

    DWCanvas.SetBackdrop(picture("DisplayWindow"));
    anchor(&DWCanvas, 234, 22, 336, 46, "LT");
    DWCanvas.CachedImage = picture("DisplayWindow");
    anchor(&DisplayText, 299, 33, 118, 13, "LT");
    styleText(DisplayText, "Lucida Grande", 11, white, Align::Center);
    DisplayText.SetVisible(false);
    anchor(&MgrSliderTime, 421, 33, 114, 13, "LT");
    styleText(MgrSliderTime, "Lucida Grande", 11, white, Align::Center);
    MgrSliderTime.SetVisible(false);
    anchor(&LogoText, 401, 31, 32, 28, "LT");
    // The layout's 42 would not fit the text's 28-pixel box: the letter at the box's height.
    styleText(LogoText, "Arial", 28, QColor(204, 204, 204), Align::Center);
    DisplayToggle.SetBackdrop(picture("ToggleButton"));
    anchor(&DisplayToggle, 252, 42, 9, 9, "");
    anchor(&EQ, 320, 38, 213, 19, "");
    EQ.setVisible(false);
    anchor(&VolumeMeter, 300, 38, 15, 19, "");
    VolumeMeter.setVisible(false);
    anchor(&SliderBar, 295, 50, 243, 7, "");

    // The channel list's border is two nested rectangles: the light one reaches one pixel further
    // left, right and down than the dark one, and the list lies inside both. The message list's
    // border is built in the same way.
    ChannelRectangle1.TopLeftColor = ChannelRectangle1.BottomRightColor = QColor(230, 230, 230);
    anchor(&ChannelRectangle1, 2, 82, 197, 291, "LTB");
    ChannelRectangle2.TopLeftColor = ChannelRectangle2.BottomRightColor = QColor(102, 102, 102);
    anchor(&ChannelRectangle2, 3, 82, 195, 290, "LTB");
    anchor(&ChannelList, 4, 103, 193, 268, "LTB");
    ChannelList.SetTextFont(QStringLiteral("Lucida Grande"), 13);
    ChannelList.SetColumnWidths(QStringLiteral("38"));
    ChannelList.SetHasHeading(false);
    ChannelList.SetDefaultRowHeight(23);
    ChannelList.SetMultipleSelection(false);
    // Twelve rows are taller than the list at the window's first height: it scrolls.
    ChannelList.SetScrollBars(false, true);
    ChannelList.SetGridLines(false);
    ChannelList.setFrameShape(QFrame::NoFrame);
    ChannelList.SetColumnResizable(0, false);
    ChannelList.SetColumnResizable(1, false);
    anchor(&ChannelHeaderCanvas, 4, 83, 193, 17, "");

    MessageRectangle1.TopLeftColor = MessageRectangle1.BottomRightColor = QColor(230, 230, 230);
    anchor(&MessageRectangle1, 200, 82, 628, 291, "LTRB");
    MessageRectangle2.TopLeftColor = MessageRectangle2.BottomRightColor = QColor(102, 102, 102);
    anchor(&MessageRectangle2, 201, 82, 626, 290, "LTRB");
    anchor(&MessageList, 202, 83, 624, 288, "LTRB");
    MessageList.SetTextFont(QStringLiteral("Lucida Grande"), 11);
    MessageList.SetHasHeading(true);
    const QStringList headings = {" ", "Recording Title", "Date Recorded", "Time", "Size", "Description       ", " "};
    for (int c = 0; c < 7; ++c) MessageList.SetHeading(c, headings[c]);
    // The six widths add up to 606 of the list's 624 pixels; the seventh column, with the blank
    // heading, gets no width here.
    MessageList.SetColumnWidths(QStringLiteral("38,112,110,65,65,216"));
    MessageList.SetDefaultRowHeight(19);
    MessageList.SetMultipleSelection(true);
    MessageList.SetScrollBars(false, true);
    MessageList.SetGridLines(false);
    MessageList.setFrameShape(QFrame::NoFrame);

    RewindButton.SetBackdrop(picture("MgrRewind"));
    anchor(&RewindButton, 45, 27, 32, 32, "");
    PlayButton.CachedImage = picture("MgrPlay");
    anchor(&PlayButton, 80, 23, 40, 40, "L");
    ForwardButton.SetBackdrop(picture("MgrForward"));
    anchor(&ForwardButton, 123, 27, 32, 32, "");
    SearchPopupMenu.SetTextFont(QStringLiteral("Wingdings"), 14, true);
    // Set quietly, so that giving the menu its first entry does not count as a choice of scope.
    SearchPopupMenu.SetListIndexQuietly(0);
    anchor(&SearchPopupMenu, 622, 4, 42, 18, "LT");
    // The menu is neither seen nor open to the user; ChooseSearchScope sets it from code.
    SearchPopupMenu.SetVisible(false);
    SearchPopupMenu.SetEnabled(false);
    searchCanvas.SetBackdrop(whiteTransparent("SearchBarBackground"));
    anchor(&searchCanvas, 633, 32, 113, 22, "");
    // Kept to its bar: stretched, the field would run past the bar's picture.
    anchor(&SearchEditField, 656, 35, 79, 17, "LT");
    SearchEditField.SetTextFont(QStringLiteral("Arial"), 12);
    SearchEditField.SetBorder(false);

    // The white text lies one pixel below the dark one, 386 against 385, which makes it look
    // engraved. Both need the same text, locks and visibility, so UpdateCounters changes them in
    // pairs.
    anchor(&TotalsTextShadow, 337, 386, 158, 14, "LRB");
    styleText(TotalsTextShadow, "Lucida Grande", 11, white, Align::Center);
    anchor(&TotalsText, 337, 385, 158, 14, "LRB");
    styleText(TotalsText, "Lucida Grande", 11, nearBlack, Align::Center);
    // The caption is read from the button here, so this has to come before the loop below, which
    // empties it.
    Clearbutton.SetIcon(captioned("BevelBackground", Clearbutton.Caption(), "Verdana", 18, false));
    anchor(&Clearbutton, 735, 380, 34, 23, "RB");
    InfoButton.SetIcon(captioned("BevelBackground", InfoButton.Caption(), "System", 16, true));
    anchor(&InfoButton, 694, 380, 34, 23, "RB");
    DeleteButton.SetIcon(pixmap("BevelDeleteBackground"));
    anchor(&DeleteButton, 776, 380, 34, 23, "RB");
    for (platform::BevelButton* b : {&Clearbutton, &InfoButton, &DeleteButton}) {
        // The caption is drawn over the icon, as the bevel button shows it.
        b->SetCaption(QString());
        // The buttons take no keyboard focus, so a click on one leaves the focus in the list or
        // field that had it.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(QSize(34, 23));
        b->setAutoRaise(true);
        b->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    }
    anchor(&SearchTextShadow, 657, 62, 69, 11, "LTR");
    styleText(SearchTextShadow, "Lucida Grande", 11, white, Align::Center);
    anchor(&SearchText, 657, 61, 69, 11, "LTR");
    styleText(SearchText, "Lucida Grande", 11, nearBlack, Align::Center);
    anchor(&DWCanvasCap, 570, 22, 26, 46, "");
    SendButton.CachedImage = picture("MgrSend");
    anchor(&SendButton, 769, 26, 32, 32, "R");
    anchor(&DragCanvas, 207, 380, 121, 14, "");
    DragCanvas.setVisible(false);
    anchor(&Balance, 43, 386, 112, 15, "LB");
    // The four labels keep to the bottom together, so each shadow stays under its letter.
    anchor(&WindowText6, 29, 386, 12, 12, "B");
    styleText(WindowText6, "System", 11, white, Align::Right);
    anchor(&WindowText7, 157, 386, 12, 12, "B");
    styleText(WindowText7, "System", 11, white, Align::Left);
    anchor(&ZBVolume, 44, 65, 104, 16, "");
    anchor(&WindowText1, 29, 385, 12, 12, "B");
    styleText(WindowText1, "System", 11, darkGrey, Align::Right);
    anchor(&WindowText2, 157, 385, 12, 12, "B");
    styleText(WindowText2, "System", 11, darkGrey, Align::Left);
    anchor(&SendTextShadow, 750, 62, 69, 11, "LTR");
    styleText(SendTextShadow, "Lucida Grande", 11, white, Align::Center);
    anchor(&SendText, 750, 61, 69, 11, "LTR");
    styleText(SendText, "Lucida Grande", 11, QColor(0, 0, 0), Align::Center);
    SpeakerSoftCanvas.SetBackdrop(whiteTransparent("speakersoft"));
    anchor(&SpeakerSoftCanvas, 29, 64, 9, 11, "");
    SpeakerLoudCanvas.SetBackdrop(whiteTransparent("speakerloud"));
    anchor(&SpeakerLoudCanvas, 155, 64, 13, 11, "");

    for (platform::Slider* s : {&ZBVolume, &Balance}) {
        s->setOrientation(Qt::Horizontal);
        s->SetLineStep(1);
        s->SetPageStep(20);
        s->SetLiveScroll(true);
        // As with the buttons, dragging a slider does not take the focus away.
        s->setFocusPolicy(Qt::NoFocus);
    }
    // The lists get the focus by a click but not by the Tab key.
    ChannelList.setFocusPolicy(Qt::ClickFocus);
    MessageList.setFocusPolicy(Qt::ClickFocus);

    // The layout's help tags; the window's opening replaces them.
    PlayButton.SetHelpTag(QStringLiteral("Play recording"));
    SearchPopupMenu.SetHelpTag(QStringLiteral("Select search scope"));
    SearchEditField.SetHelpTag(QStringLiteral("Search for message"));
    Clearbutton.SetHelpTag(QStringLiteral("Clear Zembrolt image from recording "));
    InfoButton.SetHelpTag(QStringLiteral("Display recording information"));
    DeleteButton.SetHelpTag(QStringLiteral("Delete recording"));

    // Events
    ChannelList.Change = [this] { ChannelList_Change(); };
    ChannelList.DoubleClick = [this] { ChannelList_DoubleClick(); };
    ChannelList.CellAction = [this](int r, int c) { ChannelList_CellAction(r, c); };
    ChannelList.KeyDown = [this](const platform::Key& k) { return ChannelList_KeyDown(k); };
    ChannelList.SortColumn = [this](int c) { return ChannelList_SortColumn(c); };
    ChannelList.CellBackgroundPaint = [this](platform::Graphics& g, int r, int c) {
        return ChannelList_CellBackgroundPaint(g, r, c);
    };
    ChannelList.CellTextPaint = [this](platform::Graphics& g, int r, int c, int x, int y) {
        return ChannelList_CellTextPaint(g, r, c, x, y);
    };
    ChannelList.MouseMove = [this](int x, int y) { ChannelList_MouseMove(x, y); };
    ChannelList.MouseExit = [this] { ChannelList_MouseExit(); };
    MessageList.Change = [this] { MessageList_Change(); };
    MessageList.DoubleClick = [this] { MessageList_DoubleClick(); };
    MessageList.CellClick = [this](int r, int c, int x, int y) { return MessageList_CellClick(r, c, x, y); };
    MessageList.CellAction = [this](int r, int c) { MessageList_CellAction(r, c); };
    MessageList.KeyDown = [this](const platform::Key& k) { return MessageList_KeyDown(k); };
    MessageList.SortColumn = [this](int c) { return MessageList_SortColumn(c); };
    MessageList.HeaderPressed = [this](int c) { return MessageList_HeaderPressed(c); };
    MessageList.CellBackgroundPaint = [this](platform::Graphics& g, int r, int c) {
        return MessageList_CellBackgroundPaint(g, r, c);
    };
    MessageList.CellTextPaint = [this](platform::Graphics& g, int r, int c, int x, int y) {
        return MessageList_CellTextPaint(g, r, c, x, y);
    };
    MessageList.MouseMove = [this](int x, int y) { MessageList_MouseMove(x, y); };
    SearchPopupMenu.Change = [this] { SearchPopupMenu_Change(); };
    SearchEditField.KeyDown = [this](const platform::Key& k) { return SearchEditField_KeyDown(k); };
    SearchTimer.Action = [this] { SearchTimer_Action(); };
    platform::Canvas::MouseHandlers noMenu;
    noMenu.ContextualMenu = [](const QPoint&) { return true; };   // no contextual menu at all
    searchCanvas.SetMouseHandlers(noMenu);
    InfoButton.Action = [this] { InfoButton_Action(); };
    DeleteButton.Action = [this] { DeleteButton_Action(); };
    Clearbutton.Action = [this] { Clearbutton_Action(); };
    DragTimer.Action = [this] { DragTimer_Action(); };
    DisplayTimer.Action = [this] { DisplayTimer_Action(); };
    MgrPlayer.PlayEvent = [this] { MgrPlayer_Play(); };
    MgrPlayer.StopEvent = [this] { MgrPlayer_Stop(); };
    ZBVolume.ValueChanged = [this] { ZBVolume_ValueChanged(); };
    Balance.ValueChanged = [this] { Balance_ValueChanged(); };
    // Gives a canvas the behaviour of a button: the press is accepted without doing anything and
    // the work is done on release. A drag handler is optional.
    const auto press = [](platform::Canvas& c, std::function<void(int, int)> up, std::function<void(int, int)> drag = {}) {
        platform::Canvas::MouseHandlers h;
        h.MouseDown = [](int, int) { return true; };
        h.MouseUp = std::move(up);
        h.MouseDrag = std::move(drag);
        c.SetMouseHandlers(h);
    };
    press(RewindButton, [this](int, int) { Step(false); });
    press(ForwardButton, [this](int, int) { Step(true); });
    press(PlayButton, [this](int x, int y) { PlayButton_MouseUp(x, y); }, [this](int, int) { PlayButton.ReDraw(); });
    press(SendButton, [this](int, int) { SendButton_MouseUp(); });
    // The slider bar is the other way round: its work is done during the drag and the release does
    // nothing.
    press(SliderBar, [](int, int) {}, [this](int x, int y) { SliderBar_MouseDrag(x, y); });
    {
        // The toggle is set up by hand because it also has to change its look on the press, for
        // which the helper above has no place.
        platform::Canvas::MouseHandlers h;
        h.MouseDown = [this](int, int) {
            DisplayToggle_Press(true);
            return true;
        };
        h.MouseUp = [this](int, int) { DisplayToggle_MouseUp(); };
        DisplayToggle.SetMouseHandlers(h);
    }
    // Opens the edit that MessageList_CellClick has put off. The row must have been selected at
    // the time of the click, must still be selected, and the mouse button must be up: a first
    // click only selects, and a press that turns into a drag does not start an edit.
    mEditWait.Action = [this] {
        try {
            if (mEditWasSelected && MessageList.Selected(mEditRow) && !platform::Canvas::MouseButtonHeld())
                editTitleOrDescription(mEditRow, mEditColumn);
        } catch (const platform::RuntimeException&) {
            // A row that went away while waiting: no edit.
        }
    };
}

void MgrWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Growth is measured from the base size and applied to the remembered rectangles, not to the
    // present ones, so repeated resizing adds up no errors. At 892 pixels wide, dw is 62 and the
    // message list becomes 624 + 62 = 686 wide; at 802, dw is -28 and it becomes 596.
    const int dw = width() - 830, dh = height() - 410;
    for (const Anchored& a : mAnchored) {
        QRect r = a.rect;
        // Locked to both sides, a control stretches; locked to the right alone, it moves. Top and
        // bottom work in the same way below.
        if (a.right && a.left) r.setWidth(r.width() + dw);
        else if (a.right) r.translate(dw, 0);
        if (a.bottom && a.top) r.setHeight(r.height() + dh);
        else if (a.bottom) r.translate(0, dh);
        platform::Controls::Place(a.widget, r.left(), r.top(), r.width(), r.height());
    }
}

// ---- Opening and closing

void MgrWindow::ShowManager()
{
    MgrWindow& w = platform::Implicit<MgrWindow>();
    platform::Windows::BringToFront(&w);
}

void MgrWindow::CloseManager()
{
    // The flag is asked first, so that nothing is fetched or closed when the manager is not open.
    if (GlobalModule::ZBMgrWindowOpen) platform::Implicit<MgrWindow>().close();
}

bool MgrWindow::IsOpen() { return GlobalModule::ZBMgrWindowOpen; }

// Gives -1 without a window, the same answer as for a list with nothing selected.
int MgrWindow::SelectedRow() { return sInstance ? sInstance->MessageList.ListIndex() : -1; }

void MgrWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Qt sends a show event at every showing, also when a minimised window comes back, but the
    // recorder must be taken over just once.
    if (mOpened) return;
    mOpened = true;
    Event_Open();
}

void MgrWindow::closeEvent(QCloseEvent* e)
{
    // A second close event must not hand back to the recorder again.
    if (!mClosed) Event_Close();
    e->accept();
}

// The place is the one Event_Close stored when the manager was last closed, or whatever the
// globals held before that.
void MgrWindow::InitWindow() { move(GlobalModule::MgrWindowLeft, GlobalModule::MgrWindowTop); }

// Takes over from the other windows: the palette closes, the recorder is hidden and lets go of its
// movie, and the current recording is released, so that the manager starts with no active file.
// The open flag is set last, so the steps before it still run as if the manager were closed.
void MgrWindow::Event_Open()
{
    InitWindow();
    if (GlobalModule::PaletteWindowOpen) ManagerCalls::Get().ClosePalette();
    if (GlobalModule::ZBWindowOpen) {
        ZBWindow& z = platform::Implicit<ZBWindow>();
        // isVisibleTo asks whether the canvas would show if the recorder did, so the answer is
        // right even when the recorder itself is not on screen. The recorder's sound controls are
        // switched away before it is hidden.
        if (!z.ChannelCanvas.isVisibleTo(&z)) z.ToggleSoundControls();
        z.hide();
        z.ZBQTPlayer.SetMovie(nullptr);
    }
    RM::ReleaseCurrentMovie();
    RM::ActiveRecordingFile = platform::FolderItem();
    SetToolTips();
    GlobalModule::ZBMgrWindowOpen = true;
}

// Undoes Event_Open and runs once, either from the close event or from the destructor. Timers and
// open edits end first, then the player lets go of its movie, and only then does the recorder get
// its message and window back.
void MgrWindow::Event_Close()
{
    mClosed = true;
    // A timer left running could act on the lists or the player while the window is being given
    // up.
    mEditWait.SetMode(platform::Timer::ModeOff);
    SearchTimer.SetMode(platform::Timer::ModeOff);
    DragTimer.SetMode(platform::Timer::ModeOff);
    DisplayTimer.SetMode(platform::Timer::ModeOff);
    MessageList.EndEdit();
    ChannelList.EndEdit();
    if (MgrPlayer.IsPlaying()) MgrPlayer.Stop();
    MgrPlayer.SetMovie(nullptr);
    RM::PlayingNow = false;
    // Kept for InitWindow, which puts the next manager window at the same place.
    GlobalModule::MgrWindowLeft = x();
    GlobalModule::MgrWindowTop = y();
    // Lowered before the recorder's message is activated and its counters are updated, so that
    // this code no longer finds the manager open.
    GlobalModule::ZBMgrWindowOpen = false;
    // The recorder's current message comes back, when it has one: an empty channel has no
    // message to open (that would report a missing message and reload the store).
    const int ch = GlobalModule::Channel;
    if (RM::RecordingNumber >= 1 && RM::RecordingNumber <= RM::MessagesInChannel[ch]) RM::ActivateRecording();
    if (GlobalModule::ZBWindowOpen) {
        ZBWindow& z = platform::Implicit<ZBWindow>();
        z.UpdateCounters();
        z.ToggleControls(QStringLiteral("On"));
        platform::Windows::BringToFront(&z);
    }
}

// ---- Dragging the window by its background

void MgrWindow::mousePressEvent(QMouseEvent* e)
{
    // The recorder that carries the menus is hidden: a contextual click on the background
    // opens them here. The lists and fields take their own presses.
    if (platform::Canvas::ContextualPress(e->button(), e->modifiers())) {
        e->accept();
        Menus::PopUpAllMenusAt(e->globalPosition().toPoint());
        return;
    }
    // The pressed point inside the window; mouseMoveEvent moves the window so that this point
    // stays under the pointer.
    GlobalModule::InX = int(e->position().x());
    GlobalModule::InY = int(e->position().y());
    mPressGlobal = pos();
    e->accept();
}

void MgrWindow::mouseMoveEvent(QMouseEvent* e)
{
    // A repeating DragTimer marks that messages are being dragged; the pointer then moves the
    // label and not the window.
    if (DragTimer.Mode() == platform::Timer::ModeMultiple) {
        // The drag label follows the pointer.
        const QPoint at = e->position().toPoint();
        // Centres the label on the pointer: a label of 121 by 14 with the pointer at 300, 200 goes
        // to 239, 193.
        DragCanvas.move(int(at.x() - DragCanvas.width() / 2.0), int(at.y() - DragCanvas.height() / 2.0));
        return;
    }
    if (!(e->buttons() & Qt::LeftButton)) return;
    const int menuBar = platform::Windows::AvailableGeometry().top();
    // The window follows the pointer, so the pointer's place inside it shows just the part not yet
    // followed. Pressed at 40 and now at 47, a window at 100 goes to 107.
    int top = y() + (int(e->position().y()) - GlobalModule::InY);
    // The title bar must not slide under the menu bar: with the usable area starting at 25, a
    // computed top of 20 becomes 25.
    if (top < menuBar + 1) top = menuBar;
    const int left = x() + (int(e->position().x()) - GlobalModule::InX);
    move(left, top);
}

// ---- Counters and help tags

void MgrWindow::UpdateCounters()
{
    try {
        // MMchannel is 0 while no channel is selected; the clamp keeps the index within 0 to 21
        // whatever the value.
        const int count = RM::MessagesInChannel[std::clamp(MMchannel, 0, 21)];
        const bool current = MMrecordingNumber >= 1 && MMrecordingNumber <= count;
        // Tells apart three cases. With a current message that has a row, its title or the level
        // meters show; with none, the logo shows. When the store counts the message but the list
        // has no row for it yet, the display stays as it is.
        if (current && MMrecordingNumber <= MessageList.ListCount()) {
            LogoText.SetVisible(false);
            ClearMMicon();
            if (EQMode) {
                DisplayText.SetVisible(false);
                MgrSliderTime.SetVisible(false);
                SliderBar.setVisible(false);
                EQ.setVisible(true);
                VolumeMeter.setVisible(true);
            } else {
                // The meters and the title with its slider share the same place, so one group is
                // hidden before the other appears.
                EQ.setVisible(false);
                VolumeMeter.setVisible(false);
                DisplayText.SetText(MessageList.Cell(MMrecordingNumber - 1, 1));
                DisplayText.SetVisible(true);
                MgrSliderTime.SetVisible(true);
                SliderBar.setVisible(true);
            }
        } else if (!current) {
            if (EQMode) {
                EQ.setVisible(false);
                VolumeMeter.setVisible(false);
                // While they run, the meters are also drawn as the tray icon, so the program's own
                // icon has to be put back.
                ManagerCalls::Get().RestoreTrayImage();
            } else {
                DisplayText.SetText(QString());
                DisplayText.SetVisible(false);
                MgrSliderTime.SetVisible(false);
                SliderBar.setVisible(false);
            }
            LogoText.SetVisible(true);
        }
        if (RemindersShown()) {
            TotalsText.SetVisible(false);
            TotalsTextShadow.SetVisible(false);
        } else {
            // The number decides the wording: 1 gives "1 recording, " and 0 or 5 gives
            // "recordings", followed by TSize as the last fill or refresh of the list added it up.
            const QString text = QString::number(count) +
                                 (count == 1 ? QStringLiteral(" recording, ") : QStringLiteral(" recordings, ")) +
                                 GlobalModule::ConvertBytes(TSize);
            TotalsText.SetText(text);
            TotalsTextShadow.SetText(text);
            TotalsText.SetVisible(true);
            TotalsTextShadow.SetVisible(true);
        }
    } catch (const platform::RuntimeException& e) {
        GlobalModule::ZBMsg(171, e);
    }
}

// Switching the tags off means giving each control an empty text. This replaces the tags set in
// CreateControls and can be called again after the setting has changed.
void MgrWindow::SetToolTips()
{
    const bool on = GlobalModule::ToolTips != 0;
    // The parameter is auto because the controls are of different types that share just the
    // SetHelpTag call.
    const auto tag = [on](auto& control, const char* text) {
        control.SetHelpTag(on ? QString::fromLatin1(text) : QString());
    };
    tag(DeleteButton, "Delete recording");
    tag(PlayButton, "Play recording");
    tag(SendButton, "Send to Mail, iTunes or QuickTime");
    tag(InfoButton, "Recording information");
    tag(SearchPopupMenu, "Select search scope");
    tag(SearchEditField, "Search for message");
    tag(Clearbutton, "Clear Zembrolt image from recording");
}

// Puts the plain message number back into the first cell of the current row. Reminder rows are
// left alone, since their first cell is blank and its tag holds the file's name.
void MgrWindow::ClearMMicon()
{
    const int row = MMrecordingNumber - 1;
    if (row >= 0 && row < MessageList.ListCount() && !RemindersShown())
        MessageList.SetCell(row, 0, QString::number(MMrecordingNumber));
}

// ---- Channel list

bool MgrWindow::RemindersShown() const
{
    // With nothing selected the answer is false. The comparison relies on the row keeping its
    // label, which is why ChannelList_DoubleClick does not open an edit there.
    const int row = ChannelList.ListIndex();
    return row >= 0 && ChannelList.Cell(row, 1) == kReminders;
}

void MgrWindow::ChannelHeaderCanvas_Open()
{
    ChannelHeaderCanvas.CachedImage = picture("ChannelHeader");
    ChannelHeaderCanvas.ReDraw();
}

void MgrWindow::ChannelList_Open()
{
    // -1 means that no row is marked as the target of a drag.
    DragRow = -1;
    // Channel i lands in row i - 1 and the reminders come after the last channel; the rest of the
    // window counts on this order. A channel without a name shows the localized word for channel
    // and its number.
    for (int i = 1; i <= GlobalModule::MaxChannel; ++i) {
        const QString name = GlobalModule::ChannelName[i];
        ChannelList.AddRow({QString(), name.isEmpty() ? LocalizationModule::ksChannel() + QLatin1Char(' ') + QString::number(i) : name});
    }
    ChannelList.AddRow({QString(), kReminders});
    // The selection change fills the message list once; filling it again would report a
    // bad file twice.
    const int row = GlobalModule::Channel - 1;
    if (row >= 0 && row < ChannelList.ListCount()) ChannelList.SetListIndex(row);
    else UpdateMessageList();
}

void MgrWindow::ChannelList_Change()
{
    // An empty selection gives 0, at which UpdateMessageList returns without touching the list.
    // The reminders row gives MaxChannel + 1.
    MMchannel = ChannelList.ListIndex() + 1;
    UpdateMessageList();
}

void MgrWindow::ChannelList_DoubleClick()
{
    const int row = ChannelList.ListIndex();
    if (row < 0 || ChannelList.Cell(row, 1) == kReminders) return;
    // A channel name is a field of the preferences line: no Tab, CR or LF.
    ChannelList.EditAcceptsCharacter = [](QChar c) { return c != QChar(9) && c != QChar(13) && c != QChar(10); };
    ChannelList.EditRefused = [](const QString&) { low(); };
    ChannelList.EditCell(row, 1, 10);
}

void MgrWindow::ChannelList_CellAction(int row, int column)
{
    // The reminders row lies beyond MaxChannel and has no name to store.
    if (column != 1 || row + 1 > GlobalModule::MaxChannel) return;
    const QString name = ChannelList.Cell(row, column);
    // An edit that ends without a change does not write the preferences.
    if (GlobalModule::ChannelName[row + 1] == name) return;
    GlobalModule::ChannelName[row + 1] = name;
    // Saved at once, as the preferences window saves its channel names.
    GlobalModule::PutPrefs();
}

bool MgrWindow::ChannelList_CellBackgroundPaint(platform::Graphics& g, int row, int column)
{
    const int w = g.Width(), h = g.Height();
    const Picture back = picture("ChannelBackGround");
    if (row == MMchannel - 1 && back) {
        // A strip one pixel wide is stretched across the cell, so the picture fits a column of
        // whatever width. Without the picture, the row falls back to the plain colour.
        g.DrawPicture(back, 0, 0, w, h, 0, 0, 1, back.Height());
    } else {
        g.ForeColor = kStripe;
        g.FillRect(0, 0, w, h);
    }
    // During a drag the row under the pointer turns grey, except the channel shown, where the
    // messages already are.
    if (DragTimer.Mode() == platform::Timer::ModeMultiple && row == DragRow && row != MMchannel - 1) {
        g.ForeColor = QColor(180, 180, 180);
        g.FillRect(0, 0, w, h);
    }
    if (column == 0) {
        // The reminders row is the last one, as ChannelList_Open adds it after the channels.
        const bool reminders = row == ChannelList.ListCount() - 1;
        g.DrawPicture(picture(reminders ? "ReminderIcon" : "ChannelIcon"), 15, 2);
    }
    return true;
}

bool MgrWindow::ChannelList_CellTextPaint(platform::Graphics& g, int row, int column, int x, int y)
{
    g.ForeColor = ChannelList.Selected(row) ? QColor(255, 255, 255) : QColor(0, 0, 0);
    g.DrawString(ChannelList.Cell(row, column), x, y);
    return true;
}

void MgrWindow::ChannelList_MouseExit()
{
    // Leaving the list without a marked row needs no repaint.
    if (DragRow == -1) return;
    DragRow = -1;
    ChannelList.Refresh();
}

// ---- Message list

void MgrWindow::MessageList_Open()
{
    // Adds the horizontal bar that CreateControls left off.
    MessageList.SetScrollBars(true, true);
    // The text columns start 6 pixels in; Time and Size are set to the right and keep 2 pixels
    // from the edge. UpdateMessageList and MessageList_CellTextPaint subtract these offsets when
    // they work out the room for a text.
    for (int c : {0, 1, 2, 5}) MessageList.SetColumnOffset(c, 6);
    for (int c : {3, 4}) {
        MessageList.SetColumnAlignment(c, platform::ListBox::Align::Right);
        MessageList.SetColumnOffset(c, -2);
    }
    MessageList.SetColumnResizable(0, false);
    MessageList.SetColumnResizable(6, true);
}

QString MgrWindow::messageTitleCell(int message) const
{
    // An untitled message shows a made-up title such as "Message 3". It exists only in the cell,
    // so code that needs the true title must ask RecordingsArray.
    const QString title = RM::RecordingsArray(MMchannel, message, 2);
    return title.isEmpty() ? QStringLiteral("Message ") + QString::number(message) : title;
}

// Empties the list and fills it again, either with the messages of MMchannel or with the
// reminders. TSize is added up on the way for the totals text, so UpdateCounters has to come after
// the loop.
void MgrWindow::UpdateMessageList()
{
    if (MMchannel < 1) return;
    // The date column's text as the list draws it: within the column's offset and margins.
    const ManagerDates::Fits dateFits = [this](const QString& s) {
        // At the first width of 110 and an offset of 6, a date has 110 - 4 - 6 = 100 pixels; a
        // wider one is given in a shorter form.
        return platform::Fonts::TextWidth(s, MessageList.font()) <=
               MessageList.ColumnWidth(2) - 4 - MessageList.ColumnOffset(2);
    };
    try {
        MessageList.DeleteAllRows();
        TSize = 0;
        if (!RemindersShown()) {
            const QStringList headings = {"Recording Title", "Date Recorded", "Time", "Size"};
            for (int c = 1; c <= 4; ++c) MessageList.SetHeading(c, headings[c - 1]);
            const int count = RM::MessagesInChannel[MMchannel];
            for (int n = 1; n <= count; ++n) {
                const QString name = RM::RecordingsArray(MMchannel, n, 1);
                // Row n - 1 must hold message n, because other methods find the message from the
                // row. A message without a name or file therefore ends the fill and is not
                // skipped, which would shift the rows after it.
                if (name.isEmpty()) return;
                const platform::FolderItem file = RM::RecordingsFolder.Child(name);
                if (file.IsNil() || !file.Exists()) {
                    GlobalModule::ZBMsg(166, QStringLiteral("File = %1 c= %2 r= %3").arg(name).arg(MMchannel).arg(n));
                    return;
                }
                const qint64 bytes = file.Length();
                MessageList.AddRow({QString::number(n), messageTitleCell(n), ManagerDates::Shown(ManagerDates::Recorded(file), dateFits),
                                    GlobalModule::ConvertTime(RM::MessageDuration(MMchannel, n).toDouble()),
                                    GlobalModule::ConvertBytes(float(bytes)), RM::MessageDescription(MMchannel, n)});
                TSize += float(bytes);
            }
        } else {
            const QStringList headings = {"Reminder Title", "Reminder Date", "Duration", "Repeat"};
            for (int c = 1; c <= 4; ++c) MessageList.SetHeading(c, headings[c - 1]);
            for (const QString& entry : RM::RemindersArray) {
                const QStringList f = RM::ReminderFields(entry);
                const platform::FolderItem file = RM::RecordingsFolder.Child(f[2]);
                const auto movie = file.IsNil() ? nullptr : platform::MovieFile::Open(file.NativePath());
                // Here an entry that cannot be opened may be skipped: a reminder is found by the
                // file name in its row's tag and not by its row number.
                if (!movie) continue;
                const int repeat = f[1].toInt();
                MessageList.AddRow({QString(), f[3], ManagerDates::Due(f[0].toLongLong(), dateFits),
                                    GlobalModule::ConvertTime(movie->Duration()),
                                    repeat >= 0 && repeat < kRepeats.size() ? kRepeats[repeat] : QString()});
                // SelectedFileNames reads this tag back.
                MessageList.SetCellTag(MessageList.ListCount() - 1, 0, f[2]);
            }
        }
        MessageList.SetScrollPosition(0);
        UpdateCounters();
    } catch (const platform::RuntimeException& e) {
        GlobalModule::ZBMsg(168, e);
    }
}

// Brings the existing rows back in step with the store without rebuilding them. If the old message
// 3 has become message 2, its row is numbered 2 and a made-up title changes to "Message 2". TSize
// is counted afresh from the files that exist, ready for the next UpdateCounters, and the
// selection is cleared.
void MgrWindow::RefreshMessageList()
{
    TSize = 0;
    const int count = RM::MessagesInChannel[MMchannel];
    for (int n = 1; n <= count && n <= MessageList.ListCount(); ++n) {
        MessageList.SetCell(n - 1, 0, QString::number(n));
        if (RM::RecordingsArray(MMchannel, n, 2).isEmpty()) MessageList.SetCell(n - 1, 1, messageTitleCell(n));
        const QString name = RM::RecordingsArray(MMchannel, n, 1);
        const platform::FolderItem file = name.isEmpty() ? platform::FolderItem() : RM::RecordingsFolder.Child(name);
        if (!file.IsNil() && file.Exists()) TSize += float(file.Length());
    }
    MessageList.SetListIndex(-1);
}

// Nothing selected is row -1 and so message 0, which UpdateCounters takes as no current message.
void MgrWindow::MessageList_Change() { MMrecordingNumber = MessageList.ListIndex() + 1; }

void MgrWindow::MessageList_DoubleClick()
{
    // The first click of the pair may have started the wait for an edit; without this the edit
    // would open during playback.
    mEditWait.SetMode(platform::Timer::ModeOff);
    MMrecordingNumber = MessageList.ListIndex() + 1;
    PlayMessage();
}

bool MgrWindow::MessageList_CellClick(int row, int column, int, int)
{
    // Only the recording channels' titles and descriptions are edited here.
    if (MMchannel < 1 || MMchannel >= 11 || RemindersShown()) return false;
    // The click is only noted here and the timer decides later, since a double click or a drag may
    // still follow. A further click starts the note afresh.
    mEditRow = row;
    mEditColumn = column;
    mEditWasSelected = MessageList.Selected(row);
    mEditWait.SetPeriod(EditWaitMs);
    mEditWait.SetMode(platform::Timer::ModeSingle);
    return false;
}

void MgrWindow::editTitleOrDescription(int row, int column)
{
    if (column == 1) {
        // The edit starts from the stored title, so an untitled message opens empty and the
        // made-up "Message 3" is not saved as a real title.
        MessageList.SetCell(row, 1, RM::RecordingsArray(MMchannel, row + 1, 2));
        MessageList.EditAcceptsCharacter = [](QChar c) {
            return c != QLatin1Char(':') && c != QLatin1Char('.') && c != QLatin1Char('_') && c != QChar(9) &&
                   RM::IsValidTitle(QString(c));
        };
        MessageList.EditRefused = [](const QString&) { low(); };
        MessageList.EditCell(row, 1, 12);
    } else if (column == 5) {
        // The rules for characters belong to the list and not to a cell, so those left by a title
        // edit must be cleared or they would limit the description too.
        MessageList.EditAcceptsCharacter = nullptr;
        MessageList.EditRefused = nullptr;
        MessageList.EditCell(row, 5, 0);
    }
}

// Takes over the text of a finished edit. Text equal to what is stored is not saved again.
void MgrWindow::MessageList_CellAction(int row, int column)
{
    const int message = row + 1;
    if (column == 1) {
        const QString t = MessageList.Cell(row, 1);
        const QString stored = RM::RecordingsArray(MMchannel, message, 2);
        if (t.isEmpty()) {
            // An emptied title is not stored; the cell goes back to the stored title or, without
            // one, to the made-up one.
            MessageList.SetCell(row, 1, messageTitleCell(message));
            return;
        }
        // A change of letter case only is no change of title.
        if (t.compare(stored, Qt::CaseInsensitive) == 0) return;
        RM::SaveMessageTitle(MMchannel, message, t);
    } else if (column == 5) {
        const QString text = MessageList.Cell(row, 5);
        if (text == RM::MessageDescription(MMchannel, message)) return;
        if (RM::RefuseWhileLoading()) return;
        RM::SaveMessageDesc(MMchannel, message, text);
    }
}

bool MgrWindow::MessageList_CellBackgroundPaint(platform::Graphics& g, int row, int column)
{
    (void)column;
    const bool selected = MessageList.Selected(row);
    const int w = g.Width(), h = g.Height();
    if (selected) g.ForeColor = kSelectedRow;
    else if (row % 2) g.ForeColor = QColor(255, 255, 255);
    else g.ForeColor = MMchannel == 11 ? kGreyStripe : kStripe;
    g.FillRect(0, 0, w, h);
    g.ForeColor = selected ? QColor(52, 109, 190) : QColor(217, 217, 217);
    // Draws the column's right edge, as the list's own grid lines are off. The length of 32 more
    // than covers a row of 19 pixels.
    g.DrawLine(w - 1, 0, w - 1, 32);
    return true;
}

bool MgrWindow::MessageList_CellTextPaint(platform::Graphics& g, int row, int column, int x, int y)
{
    // Unselected rows are left to the list's own drawing; this method exists for the white text on
    // the selection colour.
    if (!MessageList.Selected(row)) return false;
    g.ForeColor = QColor(255, 255, 255);
    // A text wider than its cell is shortened as the list's own drawing does, never cut
    // mid-letter: within the column's offset and margins.
    const QString text = MessageList.Cell(row, column);
    const int offset = MessageList.ColumnOffset(column);
    // The offset counts by its size, as it is negative in the right-hand columns. A cell 112 wide
    // with offset 6 leaves 102 pixels; one 65 wide with offset -2 leaves 61.
    const int room = g.Width() - 4 - std::abs(offset);
    if (g.StringWidth(text) <= room) {
        g.DrawString(text, x, y);
    } else {
        const bool right = MessageList.ColumnAlignment(column) == platform::ListBox::Align::Right;
        // A shortened text fills the room, so it starts at the left margin even in a right-aligned
        // column, and the x given for the full text is not used.
        g.DrawString(text, right ? 2 : 2 + offset, y, room, true);
    }
    return true;
}

QStringList MgrWindow::SelectedFileNames() const
{
    QStringList names;
    for (int row : MessageList.SelectedRows()) {
        // Reminders are named by the tag set at the fill, messages by their place in the store.
        if (RemindersShown()) names << MessageList.CellTag(row, 0);
        else names << RM::RecordingsArray(MMchannel, row + 1, 1);
    }
    return names;
}

// ---- Search

bool MgrWindow::SearchPopupMenu_MouseDown()
{
    // Swaps the single "$" of the closed menu for the two real choices, with the present scope
    // selected, and sets a readable font for them.
    SearchPopupMenu.Fill({QStringLiteral("Search Channel"), QStringLiteral("Search All")}, SearchScope);
    SearchPopupMenu.SetTextFont(QStringLiteral("Arial"), 14, true);
    return false;
}

void MgrWindow::ChooseSearchScope(int index)
{
    // The real choices must be in the menu before an index is set, because at rest it holds one
    // entry and index 1 would not exist.
    SearchPopupMenu_MouseDown();
    SearchPopupMenu.SetListIndex(index);
}

void MgrWindow::SearchPopupMenu_Change()
{
    // The face goes back at once; the scope is kept here until the next choice.
    SearchScope = SearchPopupMenu.ListIndex();
    if (!SearchEditField.Text().isEmpty()) SearchTimer.SetMode(platform::Timer::ModeSingle);
    SearchPopupMenu.Fill({QStringLiteral("$")}, 0);
    SearchPopupMenu.SetTextFont(QStringLiteral("Wingdings"), 14, true);
}

bool MgrWindow::SearchEditField_KeyDown(const platform::Key&)
{
    if (MMchannel >= 1 && MMchannel <= 21 && RM::MessagesInChannel[MMchannel] >= 1 && !SearchEditField.Text().isEmpty()) {
        // Switching off and on again restarts the wait, so a run of quick keystrokes leads to one
        // search after the last of them.
        SearchTimer.SetMode(platform::Timer::ModeOff);
        SearchTimer.SetMode(platform::Timer::ModeSingle);
    }
    return false;
}

void MgrWindow::SearchTimer_Action()
{
    const QString t = SearchEditField.Text();
    // A field emptied within the second searches for nothing.
    if (t.isEmpty()) return;
    // Channels count from 1, so a pointer that was not set yet starts at the first channel.
    if (channelPointer == 0) channelPointer = 1;
    // 1 is the place of "Search All" in the menu.
    if (SearchScope == 1) searchAllChannels(t);
    else searchShownChannel(t);
}

// Looks for the next match below the selected row, in titles and descriptions, so repeating a
// search steps through the matches. With 10 rows and row 4 selected it starts at row 5; with the
// last row, 9, selected it starts again at the top.
bool MgrWindow::searchShownChannel(const QString& t)
{
    int index = MessageList.ListIndex();
    const int count = MessageList.ListCount();
    if (index >= 0 && index == count - 1) {
        MessageList.SetListIndex(-1);
        index = -1;
    }
    for (int r = index + 1; r < count; ++r) {
        const QList<int> selected = MessageList.SelectedRows();
        // The list allows several selected rows, so the old match is deselected before the new one
        // is selected; otherwise both would stay marked.
        if (!selected.isEmpty()) MessageList.SetSelected(selected.first(), false);
        if (MessageList.Cell(r, 1).contains(t, Qt::CaseInsensitive) || MessageList.Cell(r, 5).contains(t, Qt::CaseInsensitive)) {
            MessageList.SetSelected(r, true);
            // Leaves five rows in view above the match: row 12 scrolls to 7, and row 3 to 0.
            MessageList.SetScrollPosition(std::max(0, r - 5));
            return true;
        }
    }
    platform::Sound::Beep();
    return false;
}

// Searches the titles of the channels in turn, from just after the last match: after message 4 of
// channel 2 come message 5 of that channel, then message 1 of channel 3. Untitled messages are
// passed over, as their shown title is not stored.
void MgrWindow::searchAllChannels(const QString& t)
{
    for (int c = channelPointer; c <= GlobalModule::MaxChannel; ++c) {
        const int first = c == channelPointer ? messagePointer + 1 : 1;
        for (int k = first; k <= RM::MessagesInChannel[c]; ++k) {
            const QString title = RM::RecordingsArray(c, k, 2);
            if (title.isEmpty() || !title.contains(t, Qt::CaseInsensitive)) continue;
            if (c != MMchannel) {
                MMchannel = c;
                UpdateMessageList();
            }
            // The list can hold fewer rows than the store counts when a missing file has ended its
            // fill early.
            if (k - 1 < MessageList.ListCount()) {
                MessageList.SetSelected(k - 1, true);
                MessageList.SetScrollPosition(std::max(0, k - 5));
            }
            // Remembered so that the next search goes on from here.
            messagePointer = k;
            channelPointer = c;
            return;
        }
    }
    // Nothing more was found, so the next search begins again with the first message of channel 1.
    channelPointer = 1;
    messagePointer = 0;
}
