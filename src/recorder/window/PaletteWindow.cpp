/*
 * Lets the user browse, play, mail and drag out messages while the recorder is hidden. Picking a
 * channel writes the global channel and refills the message list; picking a message makes it
 * current and shows its details. Play and drag then find the file through those same globals, not
 * through the pop-ups. Event_Open therefore stores the channel and message number before it
 * touches the pop-ups, and Event_Close puts them back. Two labels double as state: the text under
 * the info button tells whether the window is expanded, and the text under the play button whether
 * the player is running.
 */
#include "recorder/window/PaletteWindow.h"

#include "core/GlobalModule.h"
#include "menus/MenuCalls.h"
#include "platform/Date.h"
#include "platform/FileDrag.h"
#include "platform/FolderItem.h"
#include "platform/MovieFile.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <QPixmap>

#include <exception>
#include <initializer_list>

namespace {

constexpr int kWidth = 333;
// The window and box heights change as pairs. The box starts at 47, so it ends at 159 inside the
// collapsed 170, and at 259 inside the expanded 275.
constexpr int kCollapsed = 170, kExpanded = 275;
constexpr int kBoxCollapsed = 112, kBoxExpanded = 212;

ZBWindow& recorder() { return platform::Implicit<ZBWindow>(); }

platform::Picture buttonPicture(const char* name)
{
    // A picture that could not be found is passed on as null, without the transparency setting.
    platform::Picture p = platform::Picture::Project(QString::fromLatin1(name));
    if (!p.IsNull()) p.SetTransparent(1);
    return p;
}

using Align = platform::StaticText::Align;

void text(platform::StaticText& t, int left, int top, int width, int height, const QString& s, const char* font,
          double size, bool bold, Align align, bool multiline = false)
{
    t.Place(left, top, width, height);
    t.SetTextFont(QString::fromLatin1(font), size, bold);
    t.SetAlignment(align);
    t.SetMultiline(multiline);
    t.SetText(s);
}

}  // namespace

PaletteWindow::PaletteWindow()
    : platform::FloatingWindow(true), PaletteBox(this), ChannelPopUp(&PaletteBox), MessagePopUp(&PaletteBox),
      StaticText2(&PaletteBox), SizeText(&PaletteBox), DragItemPicture(&PaletteBox), FileNameText(&PaletteBox),
      MessageSizeText(&PaletteBox), StaticText1(&PaletteBox), StaticText5(&PaletteBox), Line2(&PaletteBox),
      StaticText3(this), InfoButton(this), Separator1(this), MailButton(this), AttachMailText(this),
      PlayButton(this), PlayText(this), RecordingDate(this), RecordingTime(this), StaticText4(this),
      StaticText6(this), RecordingPath(this), MoreInfoText(this), MessageCounterText(this)
{
    SetTitle(QStringLiteral("Message Palette"));
    SetResizable(false);
    SetMinimizable(false);
    SetContentSize(kWidth, kCollapsed);
    layout();
}

// Binds member functions to this window as mouse callbacks. The lambdas hold a bare this, which
// works because the canvases are members and end with the window. A null up leaves MouseUp unset,
// as for the drag picture, which has nothing to do on release.
platform::Canvas::MouseHandlers PaletteWindow::pressHandlers(bool (PaletteWindow::*down)(int, int),
                                                             void (PaletteWindow::*drag)(int, int),
                                                             void (PaletteWindow::*up)(int, int))
{
    platform::Canvas::MouseHandlers h;
    h.MouseDown = [this, down](int x, int y) { return (this->*down)(x, y); };
    h.MouseDrag = [this, drag](int x, int y) { (this->*drag)(x, y); };
    if (up) h.MouseUp = [this, up](int x, int y) { (this->*up)(x, y); };
    return h;
}

// Places and wires the controls once, from the constructor. It ends in the collapsed state, which
// has to agree with the "More Info" caption set here, since InfoButton_Action reads that caption
// to learn the state.
void PaletteWindow::layout()
{
    PaletteBox.Place(13, 47, 307, kBoxCollapsed);
    PaletteBox.SetCaption(QStringLiteral("Select Message"));
    PaletteBox.SetTextFont(QStringLiteral("System"), 12, true);
    ChannelPopUp.Place(90, 74, 116, 20);
    ChannelPopUp.SetTextFont(QStringLiteral("Arial"), 12);
    ChannelPopUp.Change = [this] { ChannelPopUp_Change(); };
    MessagePopUp.Place(90, 103, 116, 20);
    MessagePopUp.SetTextFont(QStringLiteral("Arial"), 12);
    MessagePopUp.Change = [this] { MessagePopUp_Change(); };
    text(StaticText2, 25, 74, 61, 20, QStringLiteral("Channel:"), "System", 11, true, Align::Right);
    text(SizeText, 45, 132, 37, 20, QStringLiteral("Size:"), "System", 11, false, Align::Right);
    platform::Controls::Place(&DragItemPicture, 254, 83, 37, 49);
    DragItemPicture.SetBackdrop(platform::Picture::Project(QStringLiteral("QTiconPict")));
    DragItemPicture.SetMouseHandlers(
        pressHandlers(&PaletteWindow::DragItemPicture_MouseDown, &PaletteWindow::DragItemPicture_MouseDrag, nullptr));
    DragItemPicture.hide();
    text(FileNameText, 230, 129, 83, 24, QString(), "System", 9, false, Align::Center, true);
    FileNameText.SetShortenInMiddle(true);
    text(MessageSizeText, 92, 132, 100, 20, QStringLiteral("--"), "System", 11, false, Align::Left);
    text(StaticText1, 15, 107, 71, 16, QStringLiteral("Message:"), "System", 11, true, Align::Right);
    text(StaticText5, 234, 61, 79, 20, QStringLiteral("Drag Item"), "System", 11, true, Align::Center);
    Line2.Place(224, 71, 1, 73);
    Line2.SetFillColor(QColor(0xCC, 0xCC, 0xCC));
    Line2.SetBorderColor(QColor(0xCC, 0xCC, 0xCC));
    text(StaticText3, 15, 169, 93, 17, QStringLiteral("Creation Date:"), "System", 11, false, Align::Right, true);
    InfoButton.Place(169, 4, 19, 18);
    InfoButton.SetCaption(QStringLiteral("i"));
    InfoButton.SetTextFont(QStringLiteral("Arial"), 11, true);
    const platform::Picture header = platform::Picture::Project(QStringLiteral("ChannelHeader"));
    if (!header.IsNull()) InfoButton.SetIcon(QPixmap::fromImage(header.Image()));
    // Its caption below begins inside the button's last rows: the bevel stops short of it.
    InfoButton.setStyleSheet(QStringLiteral("QToolButton { margin-bottom: 2px; }"));
    InfoButton.Action = [this] { InfoButton_Action(); };
    Separator1.Place(-1, 35, 348, 4);
    platform::Controls::Place(&MailButton, 88, 1, 25, 23);
    MailButton.SetBackdrop(buttonPicture("SmallMailPict"));
    MailButton.SetMouseHandlers(pressHandlers(&PaletteWindow::MailButton_MouseDown, &PaletteWindow::MailButton_MouseDrag,
                                              &PaletteWindow::MailButton_MouseUp));
    text(AttachMailText, 63, 20, 74, 16, QStringLiteral("Send to Mail"), "Arial", 10, false, Align::Center);
    platform::Controls::Place(&PlayButton, 30, 3, 20, 20);
    PlayButton.SetBackdrop(buttonPicture("SmallPlayPict"));
    PlayButton.SetMouseHandlers(pressHandlers(&PaletteWindow::PlayButton_MouseDown, &PaletteWindow::PlayButton_MouseDrag,
                                              &PaletteWindow::PlayButton_MouseUp));
    text(PlayText, 24, 20, 28, 16, QStringLiteral("Play"), "Arial", 10, false, Align::Center);
    text(RecordingDate, 116, 166, 183, 20, QStringLiteral("Label:"), "System", 11, false, Align::Left);
    text(RecordingTime, 116, 189, 183, 20, QStringLiteral("Label:"), "System", 11, false, Align::Left);
    text(StaticText4, 8, 189, 100, 20, QStringLiteral("Time:"), "System", 11, false, Align::Right);
    text(StaticText6, 7, 211, 100, 20, QStringLiteral("Location:"), "System", 11, false, Align::Right);
    // The play label follows the player's own events rather than the button, so it also returns to
    // "Play" when the player reports a stop that no click caused.
    PalettePlayer.PlayEvent = [this] { PalettePlayer_Play(); };
    PalettePlayer.StopEvent = [this] { PalettePlayer_Stop(); };
    RecordingPath.Place(117, 215, 192, 18);
    RecordingPath.SetTextFont(QStringLiteral("System"), 11);
    RecordingPath.SetTextColor(Qt::black);
    text(MoreInfoText, 149, 20, 54, 16, QStringLiteral("More Info"), "Arial", 10, false, Align::Center);
    text(MessageCounterText, 244, 12, 55, 20, QStringLiteral("0 / 0"), "System", 10, true, Align::Center);
    MessageCounterText.SetTextColor(QColor(0x33, 0x33, 0x33));
    showLowerRows(false);
}

void PaletteWindow::ShowPalette() { platform::Implicit<PaletteWindow>().Show(); }

void PaletteWindow::ClosePalette()
{
    if (!GlobalModule::PaletteWindowOpen) return;
    PaletteWindow* w = &platform::Implicit<PaletteWindow>();
    // Gone at once, not later, so that a Show that follows makes a fresh one.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // With delete-on-close switched off, close() leaves the object alive and the delete below is
    // what frees it.
    w->close();
    delete w;
}

// ---- Window events

void PaletteWindow::Event_Open()
{
    const QRect screen = platform::Windows::MainScreen();
    move(screen.left() + int(screen.width() / 2.0 - width() / 2.0), 120);
    GlobalModule::PaletteWindowOpen = true;
    SetContentSize(kWidth, kCollapsed);
    if (GlobalModule::ZBMgrWindowOpen) Menus::Calls().CloseManager();
    if (GlobalModule::ZBWindowOpen) {
        ZBWindow& w = recorder();
        // A hidden channel canvas is taken as the sign that the sound controls are showing, so
        // they are toggled back before the recorder disappears.
        if (w.ChannelCanvas.isHidden()) w.ToggleSoundControls();
        w.ToggleControls(QStringLiteral("On"));
        w.setVisible(false);
    }
    // Both must be read before the pop-ups are set, because the Change handlers write the same
    // globals.
    StoredChannel = GlobalModule::Channel;
    StoredRecordingNumber = RecordingModule::RecordingNumber;

    QStringList channels;
    for (int c = 1; c <= GlobalModule::MaxChannel; ++c) {
        const QString name = GlobalModule::ChannelName[c];
        channels << (name.isEmpty() ? LocalizationModule::ksChannel() + QStringLiteral(" %1").arg(c) : name);
    }
    ChannelPopUp.DeleteAllRows();
    ChannelPopUp.AddRows(channels);
    // Channels count from 1 and rows from 0, so channel 3 selects row 2. A stored channel outside
    // the list selects nothing.
    if (StoredChannel >= 1 && StoredChannel <= ChannelPopUp.ListCount()) ChannelPopUp.SetListIndex(StoredChannel - 1);

    // Filled again here because a channel change may already have chosen the first message; the
    // stored one is to be selected instead.
    fillMessages();
    const int row = StoredRecordingNumber - 1;
    // A stored number of 0 gives row -1, no selection. A stored 5 in a channel of 3 messages gives
    // row 4, which is past the end and also becomes -1.
    MessagePopUp.SetListIndex(row >= -1 && row < MessagePopUp.ListCount() ? row : -1);
}

void PaletteWindow::Event_Close()
{
    PalettePlayer.Stop();
    int stored = StoredRecordingNumber;
    // Messages deleted meanwhile may have taken the stored one away.
    if (stored > RecordingModule::MessagesInChannel[StoredChannel]) stored = 0;
    // Both globals are put back before ActivateRecording, which takes no arguments and so depends
    // on what is current at the time of the call.
    GlobalModule::Channel = StoredChannel;
    RecordingModule::RecordingNumber = stored;
    if (stored > 0) {
        RecordingModule::ActivateRecording();
        recorder().UpdateCounters();
    } else {
        // No message was current before: none chosen here stays current behind the recorder.
        RecordingModule::CommitPendingVolume();
        // The recorder's player lets go of the movie before the module releases it, and the active
        // file is emptied last, so that nothing still points at the palette's choice.
        recorder().ZBQTPlayer.SetMovie(nullptr);
        RecordingModule::ReleaseCurrentMovie();
        RecordingModule::ActiveRecordingFile = platform::FolderItem();
    }
    GlobalModule::PaletteWindowOpen = false;
    // The recorder comes back only if it was open; otherwise just the current message has been
    // restored.
    if (GlobalModule::ZBWindowOpen) {
        ZBWindow& w = recorder();
        w.ToggleControls(QStringLiteral("On"));
        w.setVisible(true);
        platform::Windows::BringToFront(&w);
    }
}

// ---- The pop-ups

void PaletteWindow::fillMessages()
{
    MessagePopUp.DeleteAllRows();
    const int channel = GlobalModule::Channel;
    // A channel outside 1 to MaxChannel counts as having no messages, which leaves the list empty
    // instead of reading past the array.
    const int count = channel >= 1 && channel <= GlobalModule::MaxChannel ? RecordingModule::MessagesInChannel[channel] : 0;
    for (int m = 1; m <= count; ++m) {
        // Column 2 holds the title and column 1 the file name. An untitled third message is listed
        // as "Message 3", in row 2.
        const QString title = RecordingModule::RecordingsArray(channel, m, 2);
        MessagePopUp.AddRow(title.isEmpty() ? QStringLiteral("Message %1").arg(m) : title);
    }
}

void PaletteWindow::ChannelPopUp_Change()
{
    // No selection is ignored: row -1 would otherwise make channel 0 current.
    if (ChannelPopUp.ListIndex() < 0) return;
    GlobalModule::Channel = ChannelPopUp.ListIndex() + 1;
    fillMessages();
    // A new channel starts at its first message. An empty one gets row -1, for which
    // MessagePopUp_Change clears the details and shows "0 / 0".
    if (MessagePopUp.ListCount() > 0) MessagePopUp.SetListIndex(0);
    else MessagePopUp.SetListIndex(-1);
}

// Empties the details and hides the drag picture, so that there is nothing to drag. The counter is
// left alone, as MessagePopUp_Change sets it afterwards in either case.
void PaletteWindow::clearDetails()
{
    DragItemPicture.hide();
    MessageSizeText.SetText(QStringLiteral("--"));
    FileNameText.SetText(QString());
    RecordingDate.SetText(QString());
    RecordingTime.SetText(QString());
    RecordingPath.SetText(QString());
}

void PaletteWindow::MessagePopUp_Change()
{
    const int channel = GlobalModule::Channel;
    const int row = MessagePopUp.ListIndex();
    const bool chosen = channel >= 1 && channel <= GlobalModule::MaxChannel &&
                        RecordingModule::MessagesInChannel[channel] > 0 && MessagePopUp.ListCount() > 0 && row >= 0;
    if (chosen) {
        // Has to come before RecordingNumber moves on, while the message that the pending volume
        // was set for is still the current one.
        RecordingModule::CommitPendingVolume();
        RecordingModule::RecordingNumber = row + 1;
        const QString name = RecordingModule::RecordingsArray(channel, row + 1, 1);
        RecordingModule::ActivateRecording();
        const platform::FolderItem& file = RecordingModule::ActiveRecordingFile;
        // Activation returns no result here, so success is judged by its effects: the active file
        // must exist and bear the name listed for this row, and a movie must be loaded. A file
        // left over from another message fails the name test.
        const auto movie = RecordingModule::CurrentMovie();
        // A failed activation has told the user already; the details then show nothing.
        if (!file.IsNil() && file.Exists() && file.Name() == name && movie) {
            DragItemPicture.show();
            MessageSizeText.SetText(GlobalModule::ConvertBytes(float(file.Length())));
            FileNameText.SetText(file.Name());
            const QDateTime made = RecordingModule::MessageDate(name);
            const platform::Date d = platform::Date::FromDateTime(made);
            RecordingDate.SetText(made.isValid() ? d.ShortDate() + QLatin1Char(' ') + d.ShortTime() : QString());
            RecordingTime.SetText(GlobalModule::ConvertTime(movie->Duration()));
            RecordingPath.SetText(file.NativePath());
            RecordingPath.SetSelection(0, 0);
        } else {
            clearDetails();
        }
    } else {
        clearDetails();
    }
    // Shown for the user counting from 1: row 2 of 5 reads "3 / 5", and no selection reads 0.
    MessageCounterText.SetText(QStringLiteral("%1 / %2").arg(row < 0 ? 0 : row + 1).arg(MessagePopUp.ListCount()));
}

// ---- More Info / Less Info

void PaletteWindow::showLowerRows(bool on)
{
    // Their tops lie just above the collapsed window's bottom edge: hidden, no cut-off text peeks out.
    for (QWidget* w : std::initializer_list<QWidget*>{&StaticText3, &RecordingDate, &RecordingTime, &StaticText4,
                                                      &StaticText6, &RecordingPath})
        w->setVisible(on);
}

void PaletteWindow::InfoButton_Action()
{
    // The caption is the only record of the state, so the strings compared and set here must stay
    // identical to the one in layout.
    if (MoreInfoText.Text() == QLatin1String("More Info")) {
        PaletteBox.SetHeight(kBoxExpanded);
        SetContentSize(kWidth, kExpanded);
        showLowerRows(true);
        MoreInfoText.SetText(QStringLiteral("Less Info"));
        repaint();
    } else {
        // Shrinks the window first and the box last, the reverse of expanding, so the box stays
        // within the window at each step.
        SetContentSize(kWidth, kCollapsed);
        showLowerRows(false);
        PaletteBox.SetHeight(kBoxCollapsed);
        MoreInfoText.SetText(QStringLiteral("More Info"));
    }
}

// ---- Play and Send to Mail

bool PaletteWindow::inside(const platform::Canvas& c, int x, int y)
{
    // The edges at 0 count as outside: a button 20 wide accepts x from 1 to 19.
    return x > 0 && x < c.width() && y > 0 && y < c.height();
}

void PaletteWindow::pressLook(platform::Canvas& button, platform::StaticText& label, bool pressed)
{
    // The button is recognised by its address, and any canvas other than PlayButton gets the mail
    // pictures. A third button would need its own case.
    const bool play = &button == &PlayButton;
    const char* name = play ? (pressed ? "SmallPlayPictDark" : "SmallPlayPict")
                            : (pressed ? "SmallMailPictDark" : "SmallMailPict");
    button.SetBackdrop(buttonPicture(name));
    label.SetBold(pressed);
    button.Refresh();
}

bool PaletteWindow::MailButton_MouseDown(int, int)
{
    pressLook(MailButton, AttachMailText, true);
    return true;
}

// The look follows the pointer: dragging off the button releases it and dragging back presses it
// again, which shows whether letting go there will act.
void PaletteWindow::MailButton_MouseDrag(int x, int y) { pressLook(MailButton, AttachMailText, inside(MailButton, x, y)); }

void PaletteWindow::MailButton_MouseUp(int x, int y)
{
    // Sent before the look is reset, so the button stays dark until SendVoiceMail returns. Letting
    // go outside sends nothing.
    if (inside(MailButton, x, y)) recorder().SendVoiceMail();
    pressLook(MailButton, AttachMailText, false);
}

bool PaletteWindow::PlayButton_MouseDown(int, int)
{
    pressLook(PlayButton, PlayText, true);
    return true;
}

void PaletteWindow::PlayButton_MouseDrag(int x, int y) { pressLook(PlayButton, PlayText, inside(PlayButton, x, y)); }

void PaletteWindow::PlayButton_MouseUp(int x, int y)
{
    pressLook(PlayButton, PlayText, false);
    if (!inside(PlayButton, x, y)) return;
    const QString name = currentFileName();
    if (name.isEmpty()) return;
    const platform::FolderItem file = RecordingModule::RecordingsFolder.Child(name);
    if (file.IsNil() || !file.Exists()) {
        GlobalModule::ZBMsg(127);
        return;
    }
    // "Stop" is set by PalettePlayer_Play, so this click belongs to a running playback and ends it
    // rather than starting the file again.
    if (PlayText.Text() == QLatin1String("Stop")) {
        PalettePlayer.Stop();
        return;
    }
    PalettePlayer.SetMovie(platform::MovieFile::Open(file.NativePath()));
    // A file that could not be opened as a movie leaves the player without one, and Play is then
    // skipped.
    if (PalettePlayer.Movie()) PalettePlayer.Play();
}

void PaletteWindow::PalettePlayer_Play()
{
    PlayText.SetText(QStringLiteral("Stop"));
    // Painted at once instead of waiting for the event loop, so the label changes as playback
    // begins.
    PlayText.repaint();
}

void PaletteWindow::PalettePlayer_Stop()
{
    PlayText.SetText(QStringLiteral("Play"));
    update();
}

// Looks up the current channel and message number in the recordings table. Both count from 1, so a
// RecordingNumber of 0, meaning none, gives an empty name, as do values past the table's bounds.
// Callers take an empty name as nothing to act on.
QString PaletteWindow::currentFileName() const
{
    const int channel = GlobalModule::Channel, n = RecordingModule::RecordingNumber;
    if (channel < 1 || channel > RecordingModule::RecordingsArray.Ubound(1) || n < 1 ||
        n > RecordingModule::RecordingsArray.Ubound(2))
        return {};
    return RecordingModule::RecordingsArray(channel, n, 1);
}

// ---- Dragging the file out

bool PaletteWindow::DragItemPicture_MouseDown(int x, int)
{
    // Remembered so that the drag handler can tell a real move from a press held still.
    mouseDownX = x;
    return true;
}

void PaletteWindow::DragItemPicture_MouseDrag(int x, int)
{
    // Only sideways movement starts the drag: after a press at x 10, moving straight down does
    // nothing, while reaching 11 begins it.
    if (x == mouseDownX) return;
    try {
        const QString name = currentFileName();
        if (name.isEmpty()) return;
        const platform::FolderItem file = RecordingModule::RecordingsFolder.Child(name);
        if (file.IsNil() || !file.Exists()) return;
        const QPoint at = platform::Controls::WindowPosition(&DragItemPicture);
        // The outline is in window coordinates and 4 pixels shorter than the canvas: 37 by 45 for
        // the 37 by 49 picture.
        const QRect outline(at.x(), at.y(), DragItemPicture.width(), DragItemPicture.height() - 4);
        platform::FileDrag::Run(this, file.NativePath(), outline,
                                QPixmap::fromImage(DragItemPicture.Backdrop.DrawnImage()));
    } catch (const std::exception&) {
        // Failures thrown while the file is looked up or dragged end here as a message instead of
        // leaving the mouse handler.
        GlobalModule::ZBMsg(179);
    }
}
