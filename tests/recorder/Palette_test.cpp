/*
 * Drives the palette window as a user would and checks both what it displays and what it does to
 * the shared recording state. Cases usually add messages, set RecordingNumber and then call
 * ShowPalette, because the palette picks its opening row from the number it finds there. Pop-up
 * choices change the current channel and message, and ClosePalette puts back those that were
 * current before opening. Mouse handlers are called directly with points local to the control.
 * Several cases end by checking boxes, where an unexpected message box would show up.
 */
#include "PaletteFixture.h"

#include "platform/Date.h"
#include "platform/FileDrag.h"
#include "platform/MovieFile.h"

#include "menus/MenuCalls.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace palettefix;

namespace {

QStringList rows(const platform::PopupMenu& m)
{
    QStringList r;
    for (int i = 0; i < m.ListCount(); ++i) r << m.List(i);
    return r;
}

}  // namespace

TEST_F(Palette, StandsInForTheRecorderAndGivesBackItsMessageOnClose)
{
    addMessage(2, QStringLiteral("First"));
    addMessage(2, QStringLiteral("Second"));
    addMessage(4, QStringLiteral("Other"));
    open(QStringLiteral("ZA2"));
    GlobalModule::Channel = 2;
    RecordingModule::RecordingNumber = 2;
    // Makes message 2 of channel 2 the active one, so that closing has a definite state to return
    // to.
    RecordingModule::ActivateRecording();

    PaletteWindow::ShowPalette();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p()));
    EXPECT_TRUE(GlobalModule::PaletteWindowOpen);
    EXPECT_FALSE(w().isVisible());
    // The recorder is only hidden, not closed: its window is invisible while its open flag stays
    // set.
    EXPECT_TRUE(GlobalModule::ZBWindowOpen);
    EXPECT_EQ(p().windowTitle(), QStringLiteral("Message Palette"));
    // Centred on a screen 1024 wide: 512 - 166.5 = 345.5, cut to 345.
    EXPECT_EQ(p().pos(), QPoint(int(1024 / 2.0 - 333 / 2.0), 120));
    // Rows count from zero and channels from one, so channel 2 is row 1; the same holds for
    // messages.
    EXPECT_EQ(p().ChannelPopUp.ListIndex(), 1);
    EXPECT_EQ(p().MessagePopUp.ListIndex(), 1);
    EXPECT_EQ(p().MessageCounterText.Text(), QStringLiteral("2 / 2"));

    // Row 3 is channel 4. Changing the channel also makes its first message current, which is why
    // the number drops from 2 to 1.
    p().ChannelPopUp.SetListIndex(3);
    EXPECT_EQ(GlobalModule::Channel, 4);
    EXPECT_EQ(RecordingModule::RecordingNumber, 1);
    EXPECT_EQ(RecordingModule::ActiveRecordingFile.Name(), RecordingModule::RecordingsArray(4, 1, 1));

    PaletteWindow::ClosePalette();
    EXPECT_FALSE(GlobalModule::PaletteWindowOpen);
    // Both the channel and the message chosen in the palette are given up, and the active file
    // follows them back.
    EXPECT_EQ(GlobalModule::Channel, 2);
    EXPECT_EQ(RecordingModule::RecordingNumber, 2);
    EXPECT_EQ(RecordingModule::ActiveRecordingFile.Name(), RecordingModule::RecordingsArray(2, 2, 1));
    EXPECT_TRUE(w().isVisible());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(", ").toStdString();
}

TEST_F(Palette, ListsChannelsAndMessagesByNameOrNumber)
{
    GlobalModule::ChannelName[3] = QStringLiteral("Work");
    addMessage(1, QStringLiteral("Titled"));
    // Without a title the row falls back to the message's number, here "Message 2".
    addMessage(1);
    PaletteWindow::ShowPalette();
    const QStringList channels = rows(p().ChannelPopUp);
    ASSERT_EQ(channels.size(), 11);
    EXPECT_EQ(channels[0], QStringLiteral("Channel 1"));
    EXPECT_EQ(channels[2], QStringLiteral("Work"));
    EXPECT_EQ(channels[10], GlobalModule::ChannelName[11]);
    EXPECT_FALSE(channels[10].isEmpty());
    EXPECT_EQ(rows(p().MessagePopUp), (QStringList{"Titled", "Message 2"}));
}

// What the details read for the message the palette opens on.
struct DetailsCase {
    const char* name;
    int messages;        // in channel 1
    int current;         // the message current at opening
    int row;             // the message pop-up's selection
    const char* counter;
    bool details;        // the chosen message's details are shown
    int number;          // the current message afterwards
};

class PaletteDetails : public Palette, public ::testing::WithParamInterface<DetailsCase> {};

TEST_P(PaletteDetails, FollowTheChoice)
{
    const DetailsCase c = GetParam();
    QString last;
    // The index is the last digit of the stamp, so names differ and the stamp keeps its 14 digits
    // as long as i stays below 10.
    for (int i = 0; i < c.messages; ++i) last = addMessage(1, QString(), QStringLiteral("2026031409265%1").arg(i));
    RecordingModule::RecordingNumber = c.current;
    PaletteWindow::ShowPalette();
    EXPECT_EQ(p().MessagePopUp.ListIndex(), c.row);
    EXPECT_EQ(p().MessageCounterText.Text(), QString::fromLatin1(c.counter));
    // isHidden tells whether the picture itself was hidden, whatever the state of its window, so
    // this need not wait for the window to be exposed.
    EXPECT_EQ(p().DragItemPicture.isHidden(), !c.details);
    if (c.details) {
        const QString name = RecordingModule::RecordingsArray(1, c.current, 1);
        const platform::FolderItem file = RecordingModule::RecordingsFolder.Child(name);
        EXPECT_EQ(p().FileNameText.Text(), name);
        EXPECT_EQ(p().MessageSizeText.Text(), GlobalModule::ConvertBytes(float(file.Length())));
        EXPECT_TRUE(p().MessageSizeText.Text().endsWith(QStringLiteral(" KB")));
        EXPECT_EQ(p().RecordingTime.Text(), QStringLiteral("00:00:01"));  // 0.6 s
        EXPECT_EQ(p().RecordingPath.Text(), file.NativePath());
        // Some file systems keep no birth time, and then the date is expected from the name.
        // Skipping the three channel digits of 00120260314092651_.mov leaves 20260314092651, that
        // is 09:26:51 on 14 March 2026.
        const QDateTime made = file.CreationDate().isValid()
                                   ? file.CreationDate()
                                   : QDateTime::fromString(name.mid(3, 14), QStringLiteral("yyyyMMddHHmmss"));
        const platform::Date d = platform::Date::FromDateTime(made);
        EXPECT_EQ(p().RecordingDate.Text(), d.ShortDate() + QLatin1Char(' ') + d.ShortTime());
        EXPECT_EQ(RecordingModule::RecordingNumber, c.current);
    } else {
        EXPECT_EQ(p().MessageSizeText.Text(), QStringLiteral("--"));
        EXPECT_TRUE(p().FileNameText.Text().isEmpty());
        EXPECT_TRUE(p().RecordingDate.Text().isEmpty());
        EXPECT_TRUE(p().RecordingTime.Text().isEmpty());
        EXPECT_TRUE(p().RecordingPath.Text().isEmpty());
        // Filling the channel made its first message current for a moment; clearing the
        // selection leaves that as it was.
        EXPECT_EQ(RecordingModule::RecordingNumber, c.number);
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(", ").toStdString();
}

// A current message n is expected in row n - 1, and no message in row -1 with a zero before the
// slash. In StoredNumberZero the channel has two messages but none was chosen, so the details stay
// empty although message 1 ends up current. The lambda makes the case names part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PaletteDetails,
                         ::testing::Values(DetailsCase{"SecondOfThree", 3, 2, 1, "2 / 3", true, 2},
                                           DetailsCase{"OnlyMessage", 1, 1, 0, "1 / 1", true, 1},
                                           DetailsCase{"EmptyChannel", 0, 0, -1, "0 / 0", false, 0},
                                           DetailsCase{"StoredNumberZero", 2, 0, -1, "0 / 2", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Palette, TheFileNameShowsWholeBetweenItsEdgesOrShortenedInItsMiddle)
{
    addMessage(1);
    addMessage(1, QStringLiteral("Appointment with the dentist on Monday morning"), QStringLiteral("20260314092654"));
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        // Has to be set before ShowPalette, which reads it to choose the row; closing at the end
        // of each pass makes the next opening read it afresh.
        RecordingModule::RecordingNumber = n;
        PaletteWindow::ShowPalette();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p()));
        // Text() gives the full name even for the long title, so any shortening happens only in
        // the drawing and has to be checked on pixels.
        EXPECT_EQ(p().FileNameText.Text(), RecordingModule::RecordingsArray(1, n, 1));
        const QImage img = p().FileNameText.grab().toImage();
        QRect ink;
        // Grows a rectangle around the dark pixels. Uniting with a null rectangle yields the other
        // one, so ink stays null only if nothing dark was drawn.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 160) ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isNull());
        // Clear of both sides, centred, and on the two lines the field holds.
        EXPECT_GT(ink.left(), 0);
        EXPECT_LT(ink.right(), img.width() - 1);
        EXPECT_NEAR(ink.center().x(), img.width() / 2.0, 4);
        const int line = QFontMetrics(p().FileNameText.font()).lineSpacing();
        // Ink below the first line's height shows that the second line is used; the next check
        // keeps it from running into a third.
        EXPECT_GT(ink.bottom(), line);
        EXPECT_LE(ink.bottom(), 2 * line);
        PaletteWindow::ClosePalette();
    }
}

TEST_F(Palette, ADateFromTheNameWhenTheFileKeepsNoBirthTime)
{
    // No such file exists, since SetUp emptied the folder, so the date can come only from the 14
    // digits after the channel number.
    const QString missing = QStringLiteral("00320260314092653_gone.mov");
    EXPECT_EQ(RecordingModule::MessageDate(missing), QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
    // With no digits to read after the channel, the result is an invalid date and not some default
    // one.
    EXPECT_FALSE(RecordingModule::MessageDate(QStringLiteral("003x_.mov")).isValid());
}

TEST_F(Palette, MoreInfoExpandsAndEveryOpeningStartsCollapsed)
{
    PaletteWindow::ShowPalette();
    EXPECT_EQ(p().height(), 170);
    EXPECT_EQ(p().PaletteBox.height(), 112);
    EXPECT_EQ(p().MoreInfoText.Text(), QStringLiteral("More Info"));
    p().InfoButton.Push();
    // Expanding adds 105 to the window's height and 100 to the box's, while the width stays at
    // 333.
    EXPECT_EQ(p().height(), 275);
    EXPECT_EQ(p().width(), 333);
    EXPECT_EQ(p().PaletteBox.height(), 212);
    EXPECT_EQ(p().MoreInfoText.Text(), QStringLiteral("Less Info"));
    EXPECT_TRUE(p().RecordingPath.isVisible());
    p().InfoButton.Push();
    EXPECT_FALSE(p().RecordingPath.isVisible());
    EXPECT_EQ(p().height(), 170);
    EXPECT_EQ(p().PaletteBox.height(), 112);
    // Left expanded on purpose, so that the next opening has something to reset.
    p().InfoButton.Push();
    PaletteWindow::ClosePalette();

    PaletteWindow::ShowPalette();
    EXPECT_EQ(p().height(), 170);
    EXPECT_EQ(p().MoreInfoText.Text(), QStringLiteral("More Info"));
    // Channel 1 is empty here, so there is no file to offer for dragging.
    EXPECT_TRUE(p().DragItemPicture.isHidden());
}

TEST_F(Palette, ClosingWithNoMessageBeforeLeavesNoneCurrent)
{
    addMessage(1, QStringLiteral("A"));
    open(QStringLiteral("ZA2"));
    // Zero means that no message was current before the palette, and this is what closing has to
    // bring back.
    RecordingModule::RecordingNumber = 0;
    PaletteWindow::ShowPalette();
    p().MessagePopUp.SetListIndex(0);
    ASSERT_FALSE(RecordingModule::ActiveRecordingFile.IsNil());
    // Gives the recorder's own player the palette's movie, so the last check can show that closing
    // takes it out of there as well.
    w().ZBQTPlayer.SetMovie(RecordingModule::ActiveRecording);
    PaletteWindow::ClosePalette();
    EXPECT_EQ(RecordingModule::RecordingNumber, 0);
    EXPECT_TRUE(RecordingModule::ActiveRecordingFile.IsNil());
    EXPECT_FALSE(RecordingModule::ActiveRecording);
    EXPECT_FALSE(w().ZBQTPlayer.Movie());
}

TEST_F(Palette, AStoredNumberBeyondTheChannelCountsAsNone)
{
    addMessage(1, QStringLiteral("A"));
    addMessage(1, QStringLiteral("B"));
    RecordingModule::RecordingNumber = 2;
    PaletteWindow::ShowPalette();
    // Message 2 deleted meanwhile.
    RecordingModule::RecordingsArray(1, 2, 1) = QString();
    // The remembered number is now 2 in a channel of 1, so closing must check it against the count
    // and settle on 0 without a message box.
    RecordingModule::MessagesInChannel[1] = 1;
    PaletteWindow::ClosePalette();
    EXPECT_EQ(RecordingModule::RecordingNumber, 0);
    EXPECT_TRUE(RecordingModule::ActiveRecordingFile.IsNil());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(", ").toStdString();
}

TEST_F(Palette, PlaysInItsOwnPlayerAndReadsStopUntilTheEnd)
{
    addMessage(1, QStringLiteral("Tone"));
    RecordingModule::RecordingNumber = 1;
    PaletteWindow::ShowPalette();
    // Set if PlayingNow is seen raised at any poll; the palette's own playback is expected to
    // leave that flag alone.
    bool playingNowSeen = false;
    p().PlayButton_MouseDown(5, 5);
    EXPECT_TRUE(p().PlayText.font().bold());
    p().PlayButton_MouseUp(5, 5);
    EXPECT_FALSE(p().PlayText.font().bold());
    EXPECT_EQ(p().PlayText.Text(), QStringLiteral("Stop"));
    EXPECT_TRUE(p().PalettePlayer.IsPlaying());
    QElapsedTimer t;
    t.start();
    // qWait runs the event loop, which lets the player go on and the caption change. The limit of
    // 5 seconds keeps a player that never ends from hanging the test.
    while (p().PlayText.Text() == QLatin1String("Stop") && t.elapsed() < 5000) {
        playingNowSeen |= RecordingModule::PlayingNow;
        QTest::qWait(20);
    }
    EXPECT_EQ(p().PlayText.Text(), QStringLiteral("Play"));
    // 0.6 s at 44100 frames per second is 26460 frames, so 20000 proves that nearly all was played
    // without demanding an exact count.
    EXPECT_GT(p().PalettePlayer.FramesDelivered(), 20000);
    EXPECT_FALSE(playingNowSeen);
    EXPECT_FALSE(RecordingModule::PlayingNow);
}

TEST_F(Palette, PlayWhilePlayingStopsAndClosingStopsToo)
{
    addMessage(1, QStringLiteral("Tone"));
    RecordingModule::RecordingNumber = 1;
    PaletteWindow::ShowPalette();
    p().PlayButton_MouseDown(5, 5);
    p().PlayButton_MouseUp(5, 5);
    ASSERT_TRUE(p().PalettePlayer.IsPlaying());
    // The same press and release that started the player now stops it, so the button acts as a
    // toggle.
    p().PlayButton_MouseDown(5, 5);
    p().PlayButton_MouseUp(5, 5);
    EXPECT_FALSE(p().PalettePlayer.IsPlaying());
    EXPECT_EQ(p().PlayText.Text(), QStringLiteral("Play"));

    p().PlayButton_MouseDown(5, 5);
    p().PlayButton_MouseUp(5, 5);
    ASSERT_TRUE(p().PalettePlayer.IsPlaying());
    platform::MoviePlayer* player = &p().PalettePlayer;
    bool stopped = false;
    // The stop is noticed through this event, so nothing has to be asked of the palette once it is
    // closed.
    player->StopEvent = [&stopped] { stopped = true; };
    PaletteWindow::ClosePalette();
    EXPECT_TRUE(stopped);
}

TEST_F(Palette, AMissingFileIsReportedAndNotPlayed)
{
    const QString name = addMessage(1, QStringLiteral("Gone"));
    RecordingModule::RecordingNumber = 1;
    PaletteWindow::ShowPalette();
    // Removed only after opening, so the palette still has the message selected and meets the
    // missing file at the moment of playing.
    QFile::remove(RecordingModule::RecordingsFolder.NativePath() + QLatin1Char('/') + name);
    p().PlayButton_MouseDown(5, 5);
    p().PlayButton_MouseUp(5, 5);
    EXPECT_FALSE(p().PalettePlayer.IsPlaying());
    // Comparing the whole list also proves that the error is reported once and not repeated.
    EXPECT_EQ(boxes, QStringList{"Error|Unable to locate the message."});
}

// A release counts inside only when 0 < x < width and 0 < y < height.
struct ReleaseCase {
    const char* name;
    int x, y;
    bool plays;
};

class PaletteRelease : public Palette, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(PaletteRelease, PlaysOnlyInside)
{
    const ReleaseCase c = GetParam();
    addMessage(1, QStringLiteral("Tone"));
    RecordingModule::RecordingNumber = 1;
    PaletteWindow::ShowPalette();
    // The look at rest, kept for comparison: a press must change it, and the release must bring it
    // back wherever it happens.
    const platform::Picture normal = p().PlayButton.Backdrop;
    p().PlayButton_MouseDown(5, 5);
    EXPECT_NE(p().PlayButton.Backdrop, normal);
    p().PlayButton_MouseDrag(c.x, c.y);
    // While the button is held, the pressed picture and the bold caption follow the pointer: kept
    // inside, dropped outside, before anything is played.
    EXPECT_EQ(p().PlayButton.Backdrop == normal, !c.plays);
    EXPECT_EQ(p().PlayText.font().bold(), c.plays);
    p().PlayButton_MouseUp(c.x, c.y);
    EXPECT_EQ(p().PalettePlayer.IsPlaying(), c.plays);
    EXPECT_EQ(p().PlayButton.Backdrop, normal);
    EXPECT_FALSE(p().PlayText.font().bold());
}

// The points sit on both sides of each border of a 20 by 20 button: 1 and 19 are inside, while 0
// and 20 are already outside because both comparisons are strict.
INSTANTIATE_TEST_SUITE_P(Points, PaletteRelease,
                         ::testing::Values(ReleaseCase{"TopLeftInside", 1, 1, true},
                                           ReleaseCase{"BottomRightInside", 19, 19, true},
                                           ReleaseCase{"LeftColumn", 0, 5, false}, ReleaseCase{"TopRow", 5, 0, false},
                                           ReleaseCase{"RightEdge", 20, 5, false},
                                           ReleaseCase{"BottomEdge", 5, 20, false},
                                           ReleaseCase{"FarAway", -8, 30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Palette, MailButtonKeepsThePressedLookOnlyInside)
{
    PaletteWindow::ShowPalette();
    const platform::Picture normal = p().MailButton.Backdrop;
    p().MailButton_MouseDown(3, 3);
    EXPECT_NE(p().MailButton.Backdrop, normal);
    EXPECT_TRUE(p().AttachMailText.font().bold());
    // x = 25 is the first column outside and x = 24 below is still inside, so the pressed look
    // goes away and comes back during one press.
    p().MailButton_MouseDrag(25, 3);
    EXPECT_EQ(p().MailButton.Backdrop, normal);
    EXPECT_FALSE(p().AttachMailText.font().bold());
    p().MailButton_MouseDrag(24, 22);
    EXPECT_NE(p().MailButton.Backdrop, normal);
    // The release is outside, yet it must still clear the pressed look that the last drag
    // restored.
    p().MailButton_MouseUp(30, 3);
    EXPECT_EQ(p().MailButton.Backdrop, normal);
    EXPECT_FALSE(p().AttachMailText.font().bold());
}

TEST_F(Palette, DragsTheFilesUrlForCopyingOnly)
{
    const QString name = addMessage(1, QStringLiteral("Drag"));
    RecordingModule::RecordingNumber = 1;
    PaletteWindow::ShowPalette();
    QList<QUrl> urls;
    Qt::DropActions actions;
    int drags = 0;
    // Takes the place of the real drag and records what would have been offered. It holds
    // references to this case's locals, so it must be removed before they go out of scope, as is
    // done below.
    platform::FileDrag::OverrideRun([&](const QMimeData& d, Qt::DropActions a) {
        ++drags;
        urls = d.urls();
        actions = a;
        return true;
    });
    p().DragItemPicture_MouseDown(10, 10);
    // x stays at 10, where the press was, so moving 20 down does not count; the next move to x =
    // 14 does.
    p().DragItemPicture_MouseDrag(10, 30);
    EXPECT_EQ(drags, 0) << "a move that is only vertical starts no drag";
    p().DragItemPicture_MouseDrag(14, 30);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(urls, QList<QUrl>{QUrl::fromLocalFile(RecordingModule::RecordingsFolder.Child(name).NativePath())});
    // Offering only a copy keeps the drop target from moving the message out of the recordings
    // folder.
    EXPECT_EQ(actions, Qt::DropActions(Qt::CopyAction));

    QFile::remove(RecordingModule::RecordingsFolder.Child(name).NativePath());
    // Far enough sideways to start a drag, so only the missing file can be what prevents it.
    // Unlike playing, this raises no message box.
    p().DragItemPicture_MouseDrag(20, 30);
    EXPECT_EQ(drags, 1) << "a missing file is not dragged";
    platform::FileDrag::OverrideRun({});
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Palette, TheMenusShowAndCloseIt)
{
    Menus::Calls().ShowPalette();
    EXPECT_TRUE(GlobalModule::PaletteWindowOpen);
    Menus::Calls().ClosePalette();
    EXPECT_FALSE(GlobalModule::PaletteWindowOpen);
    Menus::Calls().ClosePalette();   // closing a closed palette opens nothing
    EXPECT_FALSE(GlobalModule::PaletteWindowOpen);
}

TEST_F(Palette, ARecordingStartedWhileOpenClosesItFirst)
{
    addMessage(1, QStringLiteral("A"));
    RecordingModule::RecordingNumber = 1;
    PaletteWindow::ShowPalette();
    // Row 2 is channel 3, so the palette's channel differs from channel 1, to which closing
    // returns.
    p().ChannelPopUp.SetListIndex(2);
    ASSERT_EQ(GlobalModule::Channel, 3);
    RecordingModule::RecordMessage();
    EXPECT_FALSE(GlobalModule::PaletteWindowOpen);
    EXPECT_EQ(GlobalModule::Channel, 1) << "the recording belongs to the channel current before the palette";
    // Ends a recording that did start, so that it does not run on into the teardown.
    if (RecordingModule::RecordingNow) RecordingModule::StopRecording();
}

TEST_F(Palette, OpeningClosesTheManagerAndPutsTheKnobsAway)
{
    open(QStringLiteral("Rodaz"));
    // The knobs open over the displays, as the knob toggle leaves them.
    w().VolumeButton.show();
    w().TrebleButton.show();
    w().BassButton.show();
    w().ChannelCanvas.hide();
    w().MessageCanvas.hide();
    int managerClosed = 0;
    // Stands in for the manager's close: it counts the call and lowers the open flag itself, as no
    // manager window exists here.
    Menus::Calls().CloseManager = [&managerClosed] {
        ++managerClosed;
        GlobalModule::ZBMgrWindowOpen = false;
    };
    GlobalModule::ZBMgrWindowOpen = true;
    PaletteWindow::ShowPalette();
    Menus::ResetCalls();
    EXPECT_EQ(managerClosed, 1);
    // The displays are back and the knobs hidden although the recorder is out of sight, so it is
    // in its normal layout when shown again. isHidden is used because isVisible would be false for
    // children of a hidden window anyway.
    EXPECT_FALSE(w().ChannelCanvas.isHidden());
    EXPECT_TRUE(w().VolumeButton.isHidden());
    EXPECT_FALSE(w().isVisible());
}

TEST_F(Palette, WithTheRecorderClosedNothingIsHiddenOrShown)
{
    w().hide();
    // With the flag down the recorder counts as closed, so closing the palette must not bring it
    // up as it does when the recorder was merely hidden.
    GlobalModule::ZBWindowOpen = false;
    PaletteWindow::ShowPalette();
    PaletteWindow::ClosePalette();
    EXPECT_FALSE(w().isVisible());
}

namespace {

// Where the control draws anything, in its window's coordinates: its pixels that are not
// see-through and stand out from the window's background.
QRect inkOf(QWidget& control)
{
    const QImage img = control.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor back = control.window()->palette().color(QPalette::Window);
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = QColor::fromRgba(img.pixel(x, y));
            // Sums the differences of the three colour channels. Being 20 off in each gives 60 and
            // counts as ink, while 15 in each gives 45 and passes as background.
            const int d = std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) +
                          std::abs(c.blue() - back.blue());
            if (c.alpha() > 64 && d > 48) ink |= QRect(x, y, 1, 1);
        }
    // Moved from the control's own coordinates to the window's, so that the rectangles of two
    // controls can be compared.
    return ink.translated(control.mapTo(control.window(), QPoint(0, 0)));
}

}  // namespace

TEST_F(Palette, EachButtonsCaptionStandsClearBelowItsIcon)
{
    PaletteWindow::ShowPalette();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p()));
    const struct {
        const char* name;
        QWidget* button;
        QWidget* caption;
    } pairs[] = {{"Play", &p().PlayButton, &p().PlayText},
                 {"Send to Mail", &p().MailButton, &p().AttachMailText},
                 {"More Info", &p().InfoButton, &p().MoreInfoText}};
    for (const auto& pair : pairs) {
        const QRect icon = inkOf(*pair.button), caption = inkOf(*pair.caption);
        ASSERT_FALSE(icon.isEmpty()) << pair.name;
        ASSERT_FALSE(caption.isEmpty()) << pair.name;
        // bottom() is the last inked row, so at least one clear row must lie between: an icon
        // ending at row 40 needs a caption starting at 42 or lower.
        EXPECT_LT(icon.bottom() + 1, caption.top())
            << pair.name << ": the icon reaches row " << icon.bottom() << ", its caption starts at row " << caption.top();
    }
}
