// The manager's playback and display panel, deletion, moving messages between channels
// and the information button.

#include "manager/MgrWindow.h"

#include "core/GlobalModule.h"
#include "manager/GetInfoWindow.h"
#include "manager/ManagerCalls.h"
#include "manager/NameItWindow.h"
#include "platform/MenuPopUp.h"
#include "platform/Shell.h"
#include "texts/LocalizationModule.h"
#include "platform/MessageDialog.h"
#include "platform/MovieFile.h"
#include "platform/RuntimeException.h"
#include "platform/Sound.h"
#include "recording/RecordingModule.h"

#include <QCursor>
#include <QFileInfo>
#include <QPointer>

namespace RM = RecordingModule;
using platform::Picture;
using platform::Timer;

namespace {

Picture picture(const char* name) { return Picture::Project(QString::fromLatin1(name)); }

// MgrPlayer_Stop clears PlayingNow on a pause as well, so a paused message does not count as busy.
// Deleting, moving and sending messages ask this before they touch a file.
bool busy() { return RM::PlayingNow || RM::RecordingNow; }

}  // namespace

// ---- Playback

void MgrWindow::PlayMessage()
{
    // A channel outside 1 to MaxChannel counts as empty, so the store is not indexed out of range.
    // Each early return below redraws the button, since no playback follows to change its face.
    const int count = MMchannel >= 1 && MMchannel <= GlobalModule::MaxChannel ? RM::MessagesInChannel[MMchannel] : 0;
    if (count <= 0 || MessageList.ListCount() == 0) {
        PlayButton.ReDraw();
        return;
    }
    // Zero means that no message is chosen, as afterRemoval leaves it; playing then starts with
    // the channel's first message.
    if (MMrecordingNumber == 0) MMrecordingNumber = 1;
    // A pause belongs to the message before. Left set, it would make the next click resume instead
    // of pause.
    Paused = false;
    const QString name = RM::RecordingsArray(MMchannel, MMrecordingNumber, 1);
    if (name.isEmpty()) {
        PlayButton.ReDraw();
        return;
    }
    const platform::FolderItem file = RM::RecordingsFolder.Child(name);
    if (file.IsNil() || !file.Exists()) {
        PlayButton.ReDraw();
        GlobalModule::ZBMsg(172, name);
        return;
    }
    auto movie = platform::MovieFile::Open(file.NativePath());
    MgrPlayer.SetMovie(movie);
    if (movie) {
        // The slider's volume is applied again for each movie loaded, before it starts to sound.
        MgrPlayer.SetVolume(ZBVolume.Value());
        MgrPlayer.Play();
    } else {
        PlayButton.ReDraw();
    }
    UpdateCounters();
}

void MgrWindow::PlayButton_MouseUp(int x, int y)
{
    // The face is put back before the position is checked, so a release outside the button still
    // undoes the pressed look without doing anything else.
    PlayButton.CachedImage = picture(RM::PlayingNow && !Paused ? "MgrPause" : "MgrPlay");
    PlayButton.ReDraw();
    if (!(x > 0 && x < PlayButton.width() && y > 0 && y < PlayButton.height())) return;
    if (Paused) {
        if (MgrPlayer.Movie()) {
            MgrPlayer.Play();
            Paused = false;
        }
    } else if (RM::PlayingNow) {
        // Set before Stop, because MgrPlayer_Stop reads it: with Paused true it leaves the
        // position alone, otherwise it would rewind to the start and nothing could be resumed.
        Paused = true;
        MgrPlayer.Stop();
    } else {
        PlayMessage();
    }
}

// Moves to a neighbouring message and wraps at both ends: with 5 messages, next from 5 gives 1 and
// previous from 1 gives 5. With none chosen (0), next gives 1 and previous stays at 0. A channel
// with fewer than two messages has nowhere to step to.
void MgrWindow::Step(bool forward)
{
    const int n = MMchannel >= 1 && MMchannel <= GlobalModule::MaxChannel ? RM::MessagesInChannel[MMchannel] : 0;
    if (n < 2) return;
    ClearMMicon();
    const int before = MMrecordingNumber;
    if (forward) MMrecordingNumber = MMrecordingNumber >= n ? 1 : MMrecordingNumber + 1;
    else if (MMrecordingNumber == 1) MMrecordingNumber = n;
    else if (MMrecordingNumber > 1) --MMrecordingNumber;
    // The pause was for the message just left. Dropping it makes the next click on the play button
    // open the new message through PlayMessage, and the single timer tick redraws the time and the
    // thumb at the start.
    if (MMrecordingNumber != before && Paused) {
        Paused = false;
        MgrPlayer.SetPosition(0);
        DisplayTimer.SetMode(Timer::ModeSingle);
    }
    UpdateCounters();
    // While a message is playing, the step carries playback over to the new one. Otherwise only
    // the choice changes.
    if (RM::PlayingNow) PlayMessage();
}

void MgrWindow::MgrPlayer_Play()
{
    // The meter images are made afresh for each playback at the controls' current sizes, and only
    // when the equalizer started (result 0). UpdateEQMeters draws nothing while EQPict is null.
    if (EQMode && RM::InitializeEQ(MgrPlayer.Movie()) == 0) {
        GlobalModule::EQPict = QImage(EQ.size(), QImage::Format_ARGB32);
        GlobalModule::EQPict.fill(Qt::white);
        // The two images share their pixels until one is written to, when Qt gives it a copy of
        // its own. Bars and mask can therefore be painted separately later.
        GlobalModule::EQPictMask = GlobalModule::EQPict;
        GlobalModule::EQVolumePict = QImage(VolumeMeter.size(), QImage::Format_ARGB32);
        GlobalModule::EQVolumePict.fill(Qt::white);
    }
    mMeterFailed = false;
    // From here DisplayTimer_Action runs repeatedly, moving the slider or the meters until
    // MgrPlayer_Stop turns the timer off.
    DisplayTimer.SetMode(Timer::ModeMultiple);
    RM::PlayingNow = true;
    PlayButton.CachedImage = picture("MgrPause");
    PlayButton.ReDraw();
}

void MgrWindow::MgrPlayer_Stop()
{
    DisplayTimer.SetMode(Timer::ModeOff);
    PlayButton.CachedImage = picture("MgrPlay");
    PlayButton.ReDraw();
    RM::PlayingNow = false;
    // A full stop rewinds and asks for one last tick, which draws the thumb and the time at zero.
    // A pause skips this, so both stay where the sound stopped.
    if (!Paused) {
        MgrPlayer.SetPosition(0);
        DisplayTimer.SetMode(Timer::ModeSingle);
    }
    if (EQMode) {
        EQ.update();
        ManagerCalls::Get().RestoreTrayImage();
    }
}

void MgrWindow::ZBVolume_ValueChanged() { MgrPlayer.SetVolume(ZBVolume.Value()); }

void MgrWindow::Balance_ValueChanged()
{
    // The loaded movie's sound only: a movie loaded later plays centred.
    if (MgrPlayer.Movie()) MgrPlayer.SetBalance(Balance.Value());
}

// ---- The display panel

void MgrWindow::DWCanvas_Open()
{
    const Picture face = picture("DisplayWindow"), mask = picture("DisplayWindowMask");
    if (!face || !mask) return;
    // The face is treated as two halves: the left one, h pixels wide, starts the canvas, and the
    // right one becomes the separate cap. Heights follow the mask.
    const int dw = face.Width(), h = dw / 2, H = mask.Height();
    // The canvas and its cap are centred in the window as one piece, so the cap's width counts
    // too.
    DWCanvas.move(int(width() / 2.0 - (DWCanvas.width() + DWCanvasCap.width()) / 2.0), DWCanvas.y());
    DWCanvas.resize(DWCanvas.width(), H);
    // The picture is made as wide as the canvas can become when the window grows to its maximum
    // width, so widening the window uncovers more of it without a new drawing.
    const int W = DWCanvas.width() + maximumWidth() - width();
    const auto widened = [&](const Picture& src) {
        Picture p(W, H);
        platform::Graphics g = p.NewGraphics();
        g.DrawPicture(src, 0, 0, h, H, 0, 0, h, H);
        // One pixel column, at h, is stretched over the rest of the width. With h = 100 and W =
        // 500, columns 100 to 499 all repeat source column 100, so the end of the left half is not
        // distorted.
        g.DrawPicture(src, h, 0, W - h, H, h, 0, 1, H);
        return p;
    };
    // The mask is widened exactly like the face; otherwise its edges would no longer lie over
    // those of the picture.
    Picture p = widened(face);
    p.DrawIntoMask(widened(mask));
    DWCanvas.SetBackdrop(Picture());
    DWCanvas.CachedImage = p;
    DWCanvas.ReDraw();
    // The cap takes the right half of the face and of the mask, from column h on, and is placed
    // directly against the canvas's right edge.
    Picture cap(h, H), capMask(h, H);
    cap.NewGraphics().DrawPicture(face, 0, 0, h, H, h, 0, h, H);
    capMask.NewGraphics().DrawPicture(mask, 0, 0, h, H, h, 0, h, H);
    cap.DrawIntoMask(capMask);
    DWCanvasCap.setGeometry(DWCanvas.x() + DWCanvas.width(), DWCanvas.y(), h, H);
    DWCanvasCap.CachedImage = cap;
    DWCanvasCap.ReDraw();
}

void MgrWindow::SliderBar_Open()
{
    Picture track(SliderBar.width(), SliderBar.height());
    platform::Graphics g = track.NewGraphics();
    g.ForeColor = QColor(34, 34, 34);
    g.FillRect(0, 0, track.Width(), track.Height());
    g.ForeColor = QColor(126, 126, 126);
    g.DrawRect(0, 0, track.Width(), track.Height());
    g.ForeColor = QColor(104, 104, 104);
    g.DrawLine(0, 0, track.Width() - 1, 0);
    // The bare track is kept without a thumb, as the ground that drawThumb starts from each time.
    // It must exist before the first call.
    mTrack = track;
    drawThumb(0);
}

void MgrWindow::drawThumb(int x)
{
    // The thumb goes onto a deep copy. Drawn on mTrack itself, it would leave a trail of diamonds
    // at all its earlier places.
    Picture bar = Picture::FromImage(mTrack.Image().copy());
    bar.NewGraphics().DrawPicture(picture("Audiodiamond"), x, 1);
    SliderBar.CachedImage = bar;
    SliderBar.ReDraw();
}

void MgrWindow::DisplayTimer_Action()
{
    // One timer serves both displays: while the meters are visible the time and the slider are not
    // updated.
    if (EQ.isVisible()) {
        UpdateEQMeters();
        return;
    }
    const auto& movie = MgrPlayer.Movie();
    if (!movie) return;
    const double position = MgrPlayer.Position();
    MgrSliderTime.SetText(GlobalModule::ConvertTime(position));
    const double duration = movie->Duration();
    const int thumb = picture("Audiodiamond").Width();
    // x is the thumb's left edge, so at the end half of the thumb runs past the bar. With a bar of
    // 300, a thumb of 10 and 30 of 60 seconds played, this gives 30 * 295 / 60 = 147.5, drawn at
    // 147. A movie without length stays at 0.
    SliderPosition = duration > 0 ? position * (SliderBar.width() - thumb / 2.0) / duration : 0;
    drawThumb(int(SliderPosition));
}

void MgrWindow::SliderBar_MouseDrag(int x, int)
{
    if (!MgrPlayer.Movie()) return;
    // The player is sent far ahead and its position read back, and that value serves as the length
    // for scaling. If it is 60 and the bar is 300 wide, a drag to x = 150 sets the position to 30.
    MgrPlayer.SetPosition(999999);
    const double d = MgrPlayer.Position();
    MgrPlayer.SetPosition(x * d / SliderBar.width());
    const int thumb = picture("Audiodiamond").Width();
    // The thumb is held inside the bar: with a bar of 300 and a thumb of 10 it is drawn between 1
    // and 291, however far the pointer goes.
    drawThumb(std::clamp(x, 0, SliderBar.width() - thumb) + 1);
}

void MgrWindow::DisplayToggle_Press(bool pressed)
{
    Picture toggle = picture("ToggleButton");
    if (toggle) toggle.DrawIntoMask(picture(pressed ? "ToggleButtonMask3" : "ToggleButtonMask2"));
    DisplayToggle.SetBackdrop(toggle);
    DisplayToggle.update();
}

void MgrWindow::DisplayToggle_MouseUp()
{
    DisplayToggle_Press(false);
    EQMode = !EQMode;
    UpdateCounters();
}

void MgrWindow::UpdateEQMeters()
{
    // The timer may tick once more after playback has ended, and after an error the meters rest
    // until MgrPlayer_Play clears the flag.
    if (!RM::PlayingNow || mMeterFailed) return;
    try {
        const QByteArray levels = RM::GetEQLevels(MgrPlayer.Movie(), 8);
        QImage& pict = GlobalModule::EQPict;
        QImage& mask = GlobalModule::EQPictMask;
        if (levels.size() < 8 || pict.isNull()) return;
        pict.fill(Qt::white);
        mask.fill(Qt::white);
        const int b = pict.width() / 8;
        for (int i = 0; i < 8; ++i) {
            // The blue brightens from band to band: 128 for the first, 182 for the fourth, and the
            // last would be 256, so it is capped at 255.
            const QColor colour(0, 0, std::min(255, int(128 + 128.0 * i / 7)));
            // A level is one unsigned byte; without the cast, values above 127 could come out
            // negative. Level 128 in a picture 64 high gives a bar of 32, and even 255 gives only
            // 63.
            const int bar = int(quint8(levels[i]) * pict.height() / 256);
            // Bars stand on the bottom edge, and the three pixels taken from each width leave a
            // gap to the next one.
            const QRect r(i * b, pict.height() - bar, b - 3, bar);
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    pict.setPixelColor(x, y, colour);
                    mask.setPixelColor(x, y, Qt::black);
                }
        }
        Picture shown = Picture::FromImage(pict);
        shown.SetTransparent(1);
        EQ.SetBackdrop(shown);
        EQ.update();
        if (GlobalModule::DockEQ == 1) {
            QImage image = pict.convertToFormat(QImage::Format_ARGB32);
            // The mask, not the colour, decides what shows in the tray: only pixels painted as
            // part of a bar are black in it, and the others become transparent.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (mask.pixelColor(x, y) != QColor(Qt::black)) image.setPixelColor(x, y, Qt::transparent);
            ManagerCalls::Get().ShowTrayImage(image);
        }
    } catch (const platform::RuntimeException& e) {
        // Once per playback: the meters stop instead of a new box every 100 ms.
        mMeterFailed = true;
        GlobalModule::ZBMsg(130, e);
    }
}

// ---- Deletion

void MgrWindow::DeleteButton_Action()
{
    // The import channel's messages are not deleted here: no dialog and no sound.
    if (RemindersShown()) DeleteReminders();
    else if (MMchannel <= 10) DeleteMessages();
}

void MgrWindow::DeleteMessages()
{
    if (busy() || MMchannel > 10) {
        platform::Sound::Beep();
        return;
    }
    if (MMchannel < 1 || MessageList.SelectedRows().isEmpty()) return;
    // Store and list must agree while rows are removed, so nothing is deleted while messages are
    // still loading.
    if (RM::RefuseWhileLoading()) return;
    platform::DialogSpec spec;
    spec.icon = platform::DialogIcon::Caution;
    spec.message = QStringLiteral("Are you sure you want to move the selected recording(s) to the Trash?");
    spec.actionCaption = QStringLiteral("Yes");
    spec.alternateVisible = true;
    spec.alternateCaption = QStringLiteral("No");
    spec.cancelVisible = true;
    // The preset answer is No, so that a hasty Return key deletes nothing.
    spec.defaultButton = platform::DialogButton::Alternate;
    // The question runs the event loop: whatever closed the manager meanwhile took its
    // selection with it.
    const QPointer<MgrWindow> self = this;
    if (platform::MessageDialog::ShowDialog(spec) != platform::DialogButton::Action || !self) return;
    // Why files stayed out of the Trash, each reason once.
    QStringList reasons;
    const auto failed = [&](const platform::FolderItem& f) {
        if (!reasons.contains(f.LastErrorText())) reasons << f.LastErrorText();
    };
    // The selection is read here, after the question, because it may have changed while the dialog
    // was open.
    visitFiles(MessageList.SelectedRows(), [&](int r, int n, const QString& name, platform::FolderItem& file) {
        // A message whose file did not reach the Trash stays in the store and the list.
        if (!file.MoveToTrash()) {
            failed(file);
            return;
        }
        // A message can have a companion with the same base name: 004a.mov goes with 004a.dat. If
        // only the companion fails to move, the reason is reported but the message still leaves
        // the store.
        platform::FolderItem side = RM::RecordingsFolder.Child(QFileInfo(name).completeBaseName() + QStringLiteral(".dat"));
        if (!side.IsNil() && side.Exists() && !side.MoveToTrash()) failed(side);
        // Store entry and row go together, which keeps row r standing for message r + 1 in the
        // rest of the loop.
        RM::RemoveFromStore(MMchannel, n);
        MessageList.RemoveRow(r);
    });
    afterRemoval(MMchannel);
    if (!reasons.isEmpty()) GlobalModule::ZBMsg(146, reasons.join(QLatin1Char('\r')));
}

void MgrWindow::visitFiles(const QList<int>& rows,
                           const std::function<void(int, int, const QString&, platform::FolderItem&)>& visit)
{
    // From the last row to the first, so that removing one moves none still to come.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // Rows count from 0 and messages from 1. With rows 2 and 5 given in rising order, message
        // 6 is visited first, so its removal leaves message 3 with its number.
        const int r = *it, n = r + 1;
        const QString name = RM::RecordingsArray(MMchannel, n, 1);
        if (name.isEmpty()) continue;
        platform::FolderItem file = RM::RecordingsFolder.Child(name);
        // A row without a name or with its file gone is passed over silently: visit is not called,
        // and the message keeps its place in store and list.
        if (file.IsNil() || !file.Exists()) continue;
        visit(r, n, name, file);
    }
}

void MgrWindow::afterRemoval(int channel)
{
    RefreshMessageList();
    // The old number may now belong to another message or to none, so the choice is cleared before
    // the counters are drawn.
    MMrecordingNumber = 0;
    UpdateCounters();
    GlobalModule::BuildMessageMenus(channel);
    // The recorder's message number stays inside its channel.
    const int count = RM::MessagesInChannel[GlobalModule::Channel];
    // If the recorder stood at message 7 and its channel now holds 5, it goes to 5; an emptied
    // channel gives 0.
    if (RM::RecordingNumber > count) RM::RecordingNumber = count;
}

void MgrWindow::DeleteReminders()
{
    if (MessageList.SelectedRows().isEmpty()) return;
    platform::DialogSpec spec;
    spec.icon = platform::DialogIcon::Caution;
    spec.message = QStringLiteral("Delete selected voice reminder(s)?");
    spec.cancelVisible = true;
    const QPointer<MgrWindow> self = this;
    if (platform::MessageDialog::ShowDialog(spec) != platform::DialogButton::Action || !self) return;
    // Taken after the question and walked backwards, so that removing a row does not shift those
    // still to be handled.
    const QList<int> rows = MessageList.SelectedRows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int r = *it;
        // The row carries its file name as a tag on the first cell, which identifies the reminder
        // whatever its position in the queue.
        const QString name = MessageList.CellTag(r, 0);
        platform::FolderItem file = RM::RecordingsFolder.Child(name);
        // The last test does the deleting. It is reached only when the file exists, and if it
        // fails, both the row and the queued entry stay. Unlike messages, reminders do not go to
        // the Trash.
        if (name.isEmpty() || file.IsNil() || !file.Exists() || !file.Delete()) continue;
        // The queued entry is found by its file: rows and entries part when one has no row.
        for (int e = 0; e < RM::RemindersArray.size(); ++e)
            if (RM::ReminderFields(RM::RemindersArray[e]).value(2) == name) {
                RM::RemindersArray.removeAt(e);
                // One entry is removed for each file; the loop must end here because the indexes
                // behind it have shifted.
                break;
            }
        MessageList.RemoveRow(r);
    }
}

// ---- Moving messages between channels

void MgrWindow::MessageList_MouseMove(int, int y)
{
    if (MMchannel < 1 || MMchannel > 10 || MessageList.ListCount() == 0) return;
    if (y / std::max(1, MessageList.RowHeight()) > RM::MessagesInChannel[MMchannel]) return;
    // The running drag timer is the sign that a drag is under way, so later moves with the button
    // held do not start it again.
    if (!platform::Canvas::MouseButtonHeld() || DragTimer.Mode() == Timer::ModeMultiple) return;
    const QList<int> rows = MessageList.SelectedRows();
    if (rows.isEmpty()) return;
    // The press may have started the wait for an in-place edit; without this the editor would open
    // in the middle of the drag.
    mEditWait.SetMode(Timer::ModeOff);
    Picture label(DragCanvas.width(), DragCanvas.height());
    platform::Graphics g = label.NewGraphics();
    g.TextFont = MessageList.TextFont().family();
    g.TextSize = 11;
    g.ForeColor = Qt::black;
    g.DrawRect(0, 0, label.Width(), label.Height());
    // One message shows its text from column 1, several show their number, such as "3 Messages".
    g.DrawString(rows.size() == 1 ? MessageList.Cell(rows.first(), 1) : QString::number(rows.size()) + QStringLiteral(" Messages"),
                 10, 10);
    // A uniform grey mask makes the whole label translucent.
    QImage img = label.Image().convertToFormat(QImage::Format_ARGB32);
    for (int yy = 0; yy < img.height(); ++yy)
        for (int xx = 0; xx < img.width(); ++xx) {
            QColor c = img.pixelColor(xx, yy);
            c.setAlpha(255 - 140);
            img.setPixelColor(xx, yy, c);
        }
    DragCanvas.SetBackdrop(Picture::FromImage(img));
    DragCanvas.setVisible(true);
    DragCanvas.raise();
    DragRow = -1;
    // These rows are what moves; the release that drops them leaves them selected.
    DragRows = rows;
    MessageList.KeepSelectionAtRelease();
    DragTimer.SetMode(Timer::ModeMultiple);
}

void MgrWindow::ChannelList_MouseMove(int x, int y)
{
    if (DragTimer.Mode() != Timer::ModeMultiple) return;
    const QPoint inList(x, y);
    // The label follows the pointer over the channel list too.
    const QPoint at = ChannelList.mapTo(this, inList);
    DragCanvas.move(int(at.x() - DragCanvas.width() / 2.0), int(at.y() - DragCanvas.height() / 2.0));
    const int row = ChannelList.RowFromXY(x, y);
    const int selected = int(DragRows.size());
    // Row n stands for channel n + 1. Refused are places outside the list, the channel the
    // messages are in, and a channel that would overflow: if the limit were 99, 97 messages there
    // plus 3 dragged would be too many. The range tests come first, so that the store is asked
    // only about a real channel.
    const bool refused = row < 0 || row == MMchannel - 1 || row >= ChannelList.ListCount() ||
                         row == GlobalModule::MaxChannel ||
                         RM::MessagesInChannel[row + 1] + selected > GlobalModule::MaxRecording;
    const int target = refused ? -1 : row;
    // The list is redrawn only when the target changes, not at each move of the pointer.
    if (target != DragRow) {
        DragRow = target;
        ChannelList.Refresh();
    }
    ChannelHeaderCanvas.ReDraw();
}

void MgrWindow::DragTimer_Action()
{
    // The end of a drag is found by polling: each tick returns while the button is down, and the
    // first one after the release performs the drop.
    if (platform::Canvas::MouseButtonHeld()) return;
    DragTimer.SetMode(Timer::ModeOff);
    DragCanvas.setVisible(false);
    // The target and the rows are cleared only afterwards, since MoveMessages reads both. With no
    // accepted target DragRow is -1 and nothing moves.
    MoveMessages();
    DragRow = -1;
    DragRows.clear();
    ChannelList.Refresh();
}

void MgrWindow::MoveMessages()
{
    if (busy() || MMchannel > 10) {
        platform::Sound::Beep();
        return;
    }
    const QList<int> rows = DragRows;
    if (rows.isEmpty() || DragRow < 0 || DragRow >= ChannelList.ListCount() || MMchannel < 1) return;
    if (RM::RefuseWhileLoading()) return;
    const int t = DragRow + 1;
    if (t > GlobalModule::MaxChannel) return;
    // The channel number is written with three digits, so channel 7 gives "007". It replaces the
    // first three characters of the file name: 002abc becomes 007abc.
    const QString prefix = QStringLiteral("%1").arg(t, 3, 10, QLatin1Char('0'));
    bool failed = false;
    visitFiles(rows, [&](int r, int n, const QString& name, platform::FolderItem& file) {
        const QString moved = prefix + name.mid(3);
        const QString sideName = QFileInfo(name).completeBaseName() + QStringLiteral(".dat");
        platform::FolderItem side = RM::RecordingsFolder.Child(sideName);
        // Never over another file, the side file included.
        const platform::FolderItem sideTarget = RM::RecordingsFolder.Child(prefix + sideName.mid(3));
        // Checked before either file is renamed, so that a clash leaves the pair as it was.
        if (side.Exists() && sideTarget.Exists()) {
            failed = true;
            return;
        }
        if (!file.Rename(moved)) {
            failed = true;
            return;
        }
        if (side.Exists() && !side.Rename(sideTarget.Name())) {
            // The recording has already been renamed, so it gets its old name back. Otherwise it
            // would be parted from its side file and the store would name a file that no longer
            // exists.
            RM::RecordingsFolder.Child(moved).Rename(name);
            failed = true;
            return;
        }
        // The fields are copied out before RemoveFromStore takes the entry away; after that, index
        // n may hold another message.
        QStringList fields;
        for (int f = 0; f <= 5 && f <= RM::RecordingsArray.Ubound(3); ++f) fields << RM::RecordingsArray(MMchannel, n, f);
        fields[1] = moved;
        RM::RemoveFromStore(MMchannel, n);
        insertInNameOrder(t, fields);
        MessageList.RemoveRow(r);
    });
    // This rebuilds the menus of the channel the messages left; the next line does the same for
    // the one that received them.
    afterRemoval(MMchannel);
    GlobalModule::BuildMessageMenus(t);
    if (failed) GlobalModule::ZBMsg(175);
}

void MgrWindow::insertInNameOrder(int channel, const QStringList& fields)
{
    // Where the next load would put it: the channel's messages come in name order.
    const int count = RM::MessagesInChannel[channel];
    // The new message goes before the first name greater than its own, ignoring case, and to the
    // end if there is none. An equal name stays ahead of it. The channel must have room for one
    // more, which ChannelList_MouseMove checks before it accepts a target.
    int at = count + 1;
    for (int m = 1; m <= count; ++m)
        if (RM::RecordingsArray(channel, m, 1).compare(fields[1], Qt::CaseInsensitive) > 0) {
            at = m;
            break;
        }
    // Shifting starts at the last message, so none is overwritten before it is copied. Inserting B
    // into A, C gives at = 2: C moves to 3, B is written to 2 and the count becomes 3.
    for (int m = count; m >= at; --m)
        for (int f = 0; f < fields.size(); ++f) RM::RecordingsArray(channel, m + 1, f) = RM::RecordingsArray(channel, m, f);
    for (int f = 0; f < fields.size(); ++f) RM::RecordingsArray(channel, at, f) = fields[f];
    RM::MessagesInChannel[channel] = count + 1;
}

// ---- Information and picture removal

void MgrWindow::InfoButton_Action()
{
    const int row = MessageList.ListIndex();
    if (row < 0 || RemindersShown() || MMchannel < 1 || MMchannel > GlobalModule::MaxChannel) return;
    // The sheet works on the current message: the selected one becomes it for the while.
    const int channel = GlobalModule::Channel, number = RM::RecordingNumber;
    GlobalModule::Channel = MMchannel;
    RM::RecordingNumber = row + 1;
    RM::ActivateRecording();
    const QPointer<MgrWindow> self = this;
    GetInfoWindow::ShowModalDialog();
    // Both values are put back before the window is checked, so the recorder gets its own channel
    // and number again even if the manager was closed meanwhile.
    GlobalModule::Channel = channel;
    RM::RecordingNumber = number;
    // A manager closed under the sheet has handed the recorder its message back already.
    if (!self) return;
    // The description may have been edited in the sheet, so it is read again from the file's name
    // and shown in column 5.
    MessageList.SetCell(row, 5, RM::GetMessageDescription(RM::RecordingsArray(MMchannel, row + 1, 1)));
    // The manager keeps no current recorder message while it is open.
    RM::ReleaseCurrentMovie();
    RM::ActiveRecordingFile = platform::FolderItem();
}

void MgrWindow::Clearbutton_Action()
{
    const int row = MessageList.ListIndex();
    if (row < 0 || RemindersShown() || MMchannel < 1 || MMchannel > GlobalModule::MaxChannel) return;
    const QString name = RM::RecordingsArray(MMchannel, row + 1, 1);
    const platform::FolderItem file = RM::RecordingsFolder.Child(name);
    if (name.isEmpty() || file.IsNil() || !file.Exists()) {
        GlobalModule::ZBMsg(164);
        return;
    }
    auto movie = platform::MovieFile::Open(file.NativePath());
    // A file that cannot be opened or edited ends the action without a message.
    if (!movie || !movie->IsEditable()) return;
    bool hasPicture = false;
    // Tracks are numbered from 1, and "vide" is QuickTime's media type for video.
    for (int t = 1; t <= movie->TrackCount(); ++t)
        if (movie->TrackMediaType(t) == QLatin1String("vide")) hasPicture = true;
    if (!hasPicture) {
        GlobalModule::ZBMsg(163);
        return;
    }
    // The changes are committed only if the tracks could be removed; a failure of either step
    // gives the same message.
    if (movie->DeleteVideoTracks() && movie->CommitChanges()) GlobalModule::ZBMsg(161);
    else GlobalModule::ZBMsg(165);
}

// ---- The send menu

QStringList MgrWindow::AtMenu_Open()
{
    // AtMenu_Action compares these texts exactly, so an item reworded here must be reworded there
    // too. The dash matches no action.
    return {QStringLiteral("Send to Mail"), QStringLiteral("Send to Sticky"), QStringLiteral("Send to Reminder"),
            QStringLiteral("-"), QStringLiteral("Open in QuickTime"), QStringLiteral("Send to iTunes")};
}

void MgrWindow::SendButton_MouseUp()
{
    const QString chosen = platform::MenuPopUp::Show(AtMenu_Open(), QCursor::pos());
    if (!chosen.isEmpty()) AtMenu_Action(chosen);
}

void MgrWindow::AtMenu_Action(const QString& item)
{
    if (busy() || MMchannel > 10) {
        platform::Sound::Beep();
        return;
    }
    // Rows must be selected, but the message sent is the one in MMrecordingNumber: a selection of
    // several still sends just one.
    if (MMchannel < 1 || MessageList.SelectedRows().isEmpty() || MMrecordingNumber < 1) {
        platform::Sound::Project(QStringLiteral("Low")).Play();
        return;
    }
    try {
        const QString name = RM::RecordingsArray(MMchannel, MMrecordingNumber, 1);
        const platform::FolderItem file = RM::RecordingsFolder.Child(name);
        if (!name.isEmpty() && (file.IsNil() || !file.Exists())) {
            GlobalModule::ZBMsg(164, name);
            return;
        }
        // Mail, sticky and reminder work on the recorder's current message, so this one is made
        // current first. Unlike InfoButton_Action, nothing restores the earlier channel and number
        // here.
        const auto makeCurrent = [this] {
            GlobalModule::Channel = MMchannel;
            RM::RecordingNumber = MMrecordingNumber;
            RM::ActivateRecording();
        };
        if (item == QLatin1String("Send to Mail")) {
            makeCurrent();
            ManagerCalls::Get().SendVoiceMail();
        } else if (item == QLatin1String("Send to Sticky")) {
            makeCurrent();
            ManagerCalls::Get().MakeSticky(RM::ActiveRecordingFile);
        } else if (item == QLatin1String("Send to Reminder")) {
            makeCurrent();
            RM::SendToReminder();
        } else if (item == QLatin1String("Open in QuickTime")) {
            // The callback captures nothing from the window, so it does not depend on the manager
            // still being open when it runs.
            platform::Shell::OpenInDefaultApplication(file.NativePath(), [](const QString& failure) {
                if (!failure.isEmpty()) GlobalModule::ZBMsg(165, failure);
            });
        } else if (item == QLatin1String("Send to iTunes")) {
            QString title = RM::RecordingsArray(MMchannel, MMrecordingNumber, 2);
            // Asking for a name can outlast the window. The check after it must come before
            // MMchannel is read again.
            const QPointer<MgrWindow> self = this;
            if (title.isEmpty()) title = NameItWindow::Ask();
            if (!self) return;
            // With no title stored or entered, one is built from the channel and message numbers:
            // for message 2 of a channel named Work it ends in "Work Message 2", and an unnamed
            // channel 4 uses the localized word for channel and "4" instead.
            if (title.isEmpty()) {
                const QString channelName = GlobalModule::ChannelName[MMchannel];
                title = QStringLiteral("Zembrolt ") +
                        (channelName.isEmpty() ? LocalizationModule::ksChannel() + QLatin1Char(' ') + QString::number(MMchannel)
                                               : channelName) +
                        QStringLiteral(" Message ") + QString::number(MMrecordingNumber);
            }
            // The file goes as the recorder hands one over; it does not become current.
            ManagerCalls::Get().SendToiTunes(file, title);
        }
    } catch (const platform::RuntimeException&) {
        GlobalModule::ZBMsg(165);
    }
}
