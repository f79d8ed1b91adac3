/*
 * Drives the recorder window's channel and message displays through real refreshes, clicks and
 * menus, and compares the text and counter each canvas has cached with what the global switches
 * and the recordings store call for. The fixture sizes the store and points it at channel 4 with
 * no current message; a test then opens an interface, fills the store and asks for a refresh.
 * Switches, store and current file are global, so a test sets those it depends on before the
 * refresh that reads them. The last tests turn to the help tags and to the inactive and active
 * looks of the same window.
 */
#include "Controls.h"

#include "platform/Date.h"
#include "platform/MenuPopUp.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"
#include "texts/LocalizationModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

using namespace recorderfix;

namespace {

class Displays : public Controls {
protected:
    // The base set-up runs first, so the values given here are the ones a test starts from. The
    // date view formats with the default locale, which is why that is pinned to US English: 14:30
    // on 5 March 2024 must read "3/5/24 2:30 PM" on any machine.
    void SetUp() override
    {
        Controls::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The indexes are channel, message and column; column 1 takes the file name and column 2
        // the title. The first bound of 11 just reaches the import channel used by the message
        // menu test.
        RecordingModule::RecordingsArray.Redim(11, 201, 5);
        RecordingModule::MessagesInChannel.Redim(22);
        GlobalModule::Channel = 4;
        RecordingModule::RecordingNumber = 0;
        RecordingModule::ActiveRecordingFile = {};
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process, so it goes back to C here or later
        // tests would format their dates the US way.
        QLocale::setDefault(QLocale::c());
        Controls::TearDown();
    }
    // Channel 4 with `count` untitled messages, message n current.
    void messages(int count, int n)
    {
        // The name is the channel in three digits, then a 14-digit stamp: k = 3 gives
        // 00420240305143003_.mov, channel 4 on 2024-03-05 at 14:30:03. Taking k % 10 keeps the
        // stamp at 14 digits when k reaches 10.
        for (int k = 1; k <= count; ++k)
            RecordingModule::RecordingsArray(4, k, 1) = QStringLiteral("0042024030514300%1_.mov").arg(k % 10);
        // The count is kept apart from the rows. A call with a smaller count leaves the older file
        // names in place, and only this number makes the channel shorter or empty.
        RecordingModule::MessagesInChannel[4] = count;
        RecordingModule::RecordingNumber = n;
    }
    // Text and counter are joined by a bar so that one comparison covers both: "Work|4" is the
    // name with its counter, "Work|" the name with an empty one.
    QString channelText() { return w().ChannelCanvas.CachedText + "|" + w().ChannelCanvas.CachedCounter; }
    QString messageText() { return w().MessageCanvas.CachedText + "|" + w().MessageCanvas.CachedCounter; }
    QPoint inside(const QWidget& c) { return c.geometry().center(); }
};

TEST_F(Displays, TheTextsFollowTheSwitchesTheNamesAndTheTitles)
{
    open("ZA2");
    const struct {
        // The name stored for channel 4. An empty one falls back to "Channel 4" even with naming
        // switched on.
        const char* name;
        // The first four are written straight to the global switches; count and n are the messages
        // in the channel and the number of the current one, 0 when it is empty.
        int naming, numbering, dateTime, msgNumbering, count, n;
        const char* title;
        const char* channel;
        const char* message;
    } cases[] = {
        {"Work", 1, 0, 0, 0, 7, 3, "", "Work|", "Message 3|"},
        {"Work", 1, 1, 0, 0, 7, 3, "", "Work|4", "Message 3|"},
        {"", 1, 0, 0, 0, 7, 3, "", "Channel 4|", "Message 3|"},
        {"Work", 0, 1, 0, 0, 7, 3, "", "Channel 4|4", "Message 3|"},   // the number twice
        {"", 1, 0, 0, 1, 7, 3, "", "Channel 4|", "Message 3|3/7"},
        {"", 1, 0, 0, 1, 7, 3, "Lunch", "Channel 4|", "Lunch|3/7"},
        {"", 1, 0, 1, 1, 0, 0, "", "Channel 4|", "No Messages|"},
        {"", 1, 0, 0, 1, 0, 0, "", "Channel 4|", "No Messages|"},
        {"", 2, 0, 0, 0, 1, 1, "", "Channel 4|", "Message 1|"},   // switches are tested for 1 exactly
    };
    // The rows share one open window and the same globals, so each row sets every switch again
    // instead of relying on what the row before left.
    for (const auto& k : cases) {
        GlobalModule::ChannelName[4] = k.name;
        GlobalModule::ChannelNaming = k.naming;
        GlobalModule::ChannelNumbering = k.numbering;
        GlobalModule::MessageDateTime = k.dateTime;
        GlobalModule::MessageNumbering = k.msgNumbering;
        RecordingModule::RecordingsArray.Redim(11, 201, 5);
        messages(k.count, k.n);
        // With an empty channel n is 0, so the title lands in row 0, which the store does have.
        RecordingModule::RecordingsArray(4, k.n, 2) = k.title;
        // A stale counter shows that the refresh clears it when numbering is off: the first row
        // expects "Message 3|", so "old" has to go.
        w().MessageCanvas.CachedCounter = "old";
        w().UpdateCounters();
        EXPECT_EQ(channelText(), k.channel) << k.channel << " " << k.message;
        EXPECT_EQ(messageText(), k.message) << k.channel << " " << k.message;
        // The refresh works the flag out anew each time. The two rows with no messages turn it on,
        // and the last row, with one message, must turn it off again.
        EXPECT_EQ(RecordingModule::AtEnd, k.count == 0);
    }
    // Refresh errors are reported in a box, so an empty list means that no row ended in the error
    // path.
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Displays, TheDateViewShowsWhenTheFileWasMadeInTheShortFormats)
{
    open("ZA2");
    messages(2, 1);
    GlobalModule::MessageDateTime = 1;
    // Numbering is on as well, yet the date view must leave the counter empty; the bar at the end
    // of the expected text checks that.
    GlobalModule::MessageNumbering = 1;
    // No birth time to read: the stamp in the name.
    RecordingModule::ActiveRecordingFile = platform::FolderItem(zbtest::home() + "/00420240305143000_.mov");
    // Filled beforehand so that the check below can see the date view empty it.
    w().TotalMessagesCounter.SetText("2");
    w().UpdateCounters();
    // The file does not exist, so the digits 20240305143000 in its name supply the date and the
    // time.
    EXPECT_EQ(messageText(), "3/5/24 2:30 PM|");
    EXPECT_EQ(w().TotalMessagesCounter.Text(), "");
    // A file that exists: its birth time where the file system keeps one.
    const QString path = zbtest::home() + "/00419990101000000_.mov";
    // The name says 1999 while the file is made now, so a text taken from the wrong source cannot
    // pass where birth times are kept.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    RecordingModule::ActiveRecordingFile = platform::FolderItem(path);
    w().UpdateCounters();
    // Not every file system records a birth time. Where it is invalid, the expected value falls
    // back to the stamp in the name, midnight on 1 January 1999.
    const QDateTime made = QFileInfo(path).birthTime().isValid() ? QFileInfo(path).birthTime()
                                                                  : QDateTime(QDate(1999, 1, 1), QTime(0, 0));
    EXPECT_EQ(w().MessageCanvas.CachedText, QLocale().toString(made.date(), QLocale::ShortFormat) + " " +
                                                QLocale().toString(made.time(), QLocale::ShortFormat));
    // No current file: the text stays.
    RecordingModule::ActiveRecordingFile = {};
    // A marker no date could produce: if it survives the refresh, the text was not touched.
    w().MessageCanvas.CachedText = "kept";
    w().UpdateCounters();
    EXPECT_EQ(w().MessageCanvas.CachedText, "kept");
}

TEST_F(Displays, ADateTooLongForTheDisplayTakesTheFirstShorterFormThatFits)
{
    QLocale::setDefault(QLocale::c());   // "27 Dec 2026 04:45:12": the longest short formats
    const QDateTime made(QDate(2026, 12, 27), QTime(4, 45, 12));
    // The forms are taken to run from the longest to the shortest; the checks below lean on that
    // order.
    const QStringList forms = platform::DateTimeForms(made);
    bool first = true;
    for (const char* ui : kInterfaces) {
        SCOPED_TRACE(ui);
        // The window is opened once, with the first interface. The others are loaded into the same
        // window through the preference, so each must fit the date to its own display.
        if (first) open(ui);
        else {
            GlobalModule::PreferredInterFace = QLatin1String(ui);
            w().LoadPreferredInterface();
        }
        first = false;
        messages(2, 1);
        GlobalModule::MessageDateTime = 1;
        // No file has this name, so the date comes from its stamp, 27 December 2026 at 04:45:12,
        // the same moment the forms were made from.
        RecordingModule::ActiveRecordingFile = platform::FolderItem(zbtest::home() + "/00420261227044512_.mov");
        w().UpdateCounters();
        const QString shown = w().MessageCanvas.CachedText;
        ASSERT_TRUE(forms.contains(shown)) << shown.toStdString();
        EXPECT_TRUE(w().MessageCanvas.TextFits(shown)) << shown.toStdString();
        // Everything ahead of the shown form must be too long. If the third form is shown, the
        // first two are measured here; if the first is shown, the loop has nothing to do.
        for (const QString& longer : forms.mid(0, forms.indexOf(shown)))
            EXPECT_FALSE(w().MessageCanvas.TextFits(longer)) << longer.toStdString();
        // Shortening may change how the date is written, but the hour and minute must survive in
        // whichever form is chosen.
        EXPECT_TRUE(shown.contains("04:45")) << shown.toStdString();
    }
    // The default interface cannot hold the long form: the date goes into digits, whole.
    GlobalModule::PreferredInterFace = QStringLiteral("ZA2");
    w().LoadPreferredInterface();
    w().UpdateCounters();
    // Checked first because it gives the next line its meaning: the long form is left out for lack
    // of room.
    EXPECT_FALSE(w().MessageCanvas.TextFits(forms[0]));
    EXPECT_NE(w().MessageCanvas.CachedText, forms[0]);
}

TEST_F(Displays, InactivePausedAndFailingRefreshesLeaveTheDisplaysAlone)
{
    open("ZA2");
    messages(3, 2);
    w().ChannelCanvas.CachedText = "c";
    w().MessageCanvas.CachedText = "m";
    GlobalModule::Deactivated = true;
    // Set wrongly on purpose. With three messages it must come back false, which shows that the
    // refresh settles this flag even while the program is deactivated, though it leaves both texts
    // alone.
    RecordingModule::AtEnd = true;
    w().UpdateCounters();
    EXPECT_FALSE(RecordingModule::AtEnd);
    EXPECT_EQ(w().ChannelCanvas.CachedText, "c");
    EXPECT_EQ(w().MessageCanvas.CachedText, "m");
    GlobalModule::Deactivated = false;

    // A pause holds back only the message text: the channel text is refreshed to "Channel 4" while
    // the marker "m" stays.
    RecordingModule::PausedNow = true;
    w().UpdateCounters();
    EXPECT_EQ(w().ChannelCanvas.CachedText, "Channel 4");
    EXPECT_EQ(w().MessageCanvas.CachedText, "m");
    RecordingModule::PausedNow = false;

    // A channel outside the store fails into message 132.
    w().ChannelCanvas.CachedText = "c";
    // The first bound of the store is 11, so channel 12 makes the lookup fail. The channel marker
    // was put back just above because the paused refresh had replaced it.
    GlobalModule::Channel = 12;
    RecordingModule::RecordingNumber = 1;
    w().UpdateCounters();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "Error|Error updating interface counters: Channel  Message \r\r\rChannel 12 Message 1 "
                        "Outside of Bound Error");
    // The failure comes before either text is assigned, so both markers are still there.
    EXPECT_EQ(w().ChannelCanvas.CachedText, "c");
    EXPECT_EQ(w().MessageCanvas.CachedText, "m");
}

TEST_F(Displays, ClicksSwitchTheViewsAndAnEmptyChannelsMessageDisplayIgnoresThem)
{
    open("ZA2");
    messages(2, 1);
    GlobalModule::ChannelName[4] = "Work";
    w().UpdateCounters();
    click(inside(w().ChannelCanvas));
    // Naming starts at 1, so the first click turns it off and shows the number; the second brings
    // the name back.
    EXPECT_EQ(GlobalModule::ChannelNaming, 0);
    EXPECT_EQ(w().ChannelCanvas.CachedText, "Channel 4");
    click(inside(w().ChannelCanvas));
    EXPECT_EQ(w().ChannelCanvas.CachedText, "Work");
    // A press on a display starts no drag.
    const QPoint origin = w().pos();
    click(inside(w().MessageCanvas));
    EXPECT_EQ(GlobalModule::MessageDateTime, 1);
    click(inside(w().MessageCanvas));
    EXPECT_EQ(GlobalModule::MessageDateTime, 0);
    EXPECT_EQ(w().pos(), origin);
    // The channel is now empty, and a click that would otherwise flip the date view to 1 must
    // leave it at 0.
    messages(0, 0);
    click(inside(w().MessageCanvas));
    EXPECT_EQ(GlobalModule::MessageDateTime, 0);
}

TEST_F(Displays, TheChannelMenuOffersRenamingOnlyWhenIdle)
{
    open("ZA2");
    QStringList shown;
    QString choose;
    // The chooser stands in for the user. It notes the items offered and answers with whatever
    // choose holds at that moment, so an empty string means nothing was picked.
    platform::MenuPopUp::SetChooser([&](const QStringList& items, const QPoint&) {
        shown = items;
        return choose;
    });
    const int naming = GlobalModule::ChannelNaming;
    // Pointers to the two flags let the loop raise and lower one at a time, so each is shown to
    // refuse the menu by itself.
    for (bool* busy : {&RecordingModule::RecordingNow, &RecordingModule::PlayingNow}) {
        *busy = true;
        // The chooser overwrites this marker, so finding it unchanged means that no menu was
        // built.
        shown = {"none"};
        menuBarPopUps.clear();
        click(inside(w().ChannelCanvas), Qt::RightButton);
        EXPECT_EQ(shown, QStringList{"none"});
        EXPECT_EQ(menuBarPopUps.size(), 1) << "the click goes on to the window";
        *busy = false;
    }
    choose = "Rename Channels";
    menuBarPopUps.clear();
    click(inside(w().ChannelCanvas), Qt::RightButton);
    EXPECT_TRUE(menuBarPopUps.isEmpty());
    EXPECT_EQ(shown, QStringList{"Rename Channels"});
    EXPECT_EQ(calls, QStringList{"Preferences 1"});
    EXPECT_EQ(GlobalModule::ChannelNaming, naming);   // a contextual click switches no view
    // The item belongs to the message menu; the channel menu's handler answers false to an item it
    // does not know.
    EXPECT_FALSE(w().ChannelCanvas_ContextualMenuAction("Play Message"));
}

TEST_F(Displays, TheMessageMenuItsRefusalsAndItsCommands)
{
    open("ZA2");
    // The file is really created because a current file that is missing from disk is one of the
    // refusals below.
    const QString path = zbtest::home() + "/00420240305143000_.mov";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QStringList shown;
    platform::MenuPopUp::SetChooser([&](const QStringList& items, const QPoint&) {
        shown = items;
        return QString();
    });
    // Restores the state in which the menu is offered, so that each case spoils one thing only. It
    // does not touch the recording, playing and end flags; the loops that change them clear them.
    const auto reset = [&] {
        messages(3, 2);
        RecordingModule::ActiveRecordingFile = platform::FolderItem(path);
        GlobalModule::Channel = 4;
        w().SlideArea.hide();
    };
    // Each entry breaks one condition for the menu. With three messages, 0 and 4 are the numbers
    // just outside the valid range of 1 to 3, and the added "x" names a file that does not exist.
    const std::function<void()> refusals[] = {
        [] { RecordingModule::RecordingNow = true; },
        [] { RecordingModule::PlayingNow = true; },
        [this] { w().SlideArea.show(); },
        [] { RecordingModule::RecordingNumber = 0; },
        [] { RecordingModule::RecordingNumber = 4; },
        [] { RecordingModule::ActiveRecordingFile = {}; },
        [&] { RecordingModule::ActiveRecordingFile = platform::FolderItem(path + "x"); },
    };
    for (const auto& refuse : refusals) {
        reset();
        refuse();
        shown = {"none"};
        click(inside(w().MessageCanvas), Qt::RightButton);
        EXPECT_EQ(shown, QStringList{"none"});
        RecordingModule::RecordingNow = RecordingModule::PlayingNow = false;
    }
    reset();
    click(inside(w().MessageCanvas), Qt::RightButton);
    EXPECT_EQ(shown, (QStringList{"Play Message", "Get Info", "Rename Message", "Delete Message", "-", "Rename Channels"}));
    EXPECT_EQ(GlobalModule::MessageDateTime, 0);

    // The import channel's messages keep their names.
    for (int k = 1; k <= 3; ++k) RecordingModule::RecordingsArray(11, k, 1) = "x";
    // Message 2 and the current file stay as the reset left them, so the channel is the only
    // difference behind the missing rename item.
    RecordingModule::MessagesInChannel[11] = 3;
    GlobalModule::Channel = 11;
    click(inside(w().MessageCanvas), Qt::RightButton);
    EXPECT_EQ(shown, (QStringList{"Play Message", "Get Info", "Delete Message", "-", "Rename Channels"}));

    // The actions are called directly, without a menu. Renaming checks the state again by itself,
    // because playback or the slide bar may have started since the menu was shown.
    const struct {
        const char* item;
        const char* call;   // nullptr: none
        std::function<void()> state;
    } actions[] = {
        {"Play Message", "PlayMessage", {}},
        {"Get Info", "GetInfoWindow", {}},
        {"Rename Message", "ToggleMessageTitling", {}},
        {"Rename Message", nullptr, [] { RecordingModule::PlayingNow = true; }},
        {"Rename Message", nullptr, [] { RecordingModule::AtEnd = true; }},
        {"Rename Message", nullptr, [this] { w().SlideArea.show(); }},
        {"Delete Message", "DeleteLastMessage", {}},
        {"Rename Channels", "Preferences 1", {}},
    };
    for (const auto& a : actions) {
        reset();
        RecordingModule::AtEnd = false;
        // An empty function counts as false, so rows without a state run on the plain reset.
        if (a.state) a.state();
        calls.clear();
        // The answer tells whether the item was recognised, not whether it did anything: a refused
        // rename still returns true and leaves the call list empty.
        EXPECT_TRUE(w().MessageCanvas_ContextualMenuAction(a.item));
        EXPECT_EQ(calls, a.call ? QStringList{a.call} : QStringList{}) << a.item;
        RecordingModule::PlayingNow = false;
    }
    EXPECT_FALSE(w().MessageCanvas_ContextualMenuAction("Send to Mail"));
}

// ---- Help tags and the two looks

TEST_F(Displays, HelpTagsComeAndGoInTheCurrentLanguage)
{
    open("ZA2");
    ZBWindow& r = w();
    const std::pair<platform::Canvas*, const char*> english[] = {
        {&r.PlayButton, "Play message"}, {&r.ChannelButton, "Increment channel, ctrl (or right) click to decrement"},
        {&r.CCloseButton, "Close"},      {&r.MMinimizeButton, "Minimize"},
        {&r.SlideArea, "Drag to adjust message play position"}, {&r.TrebleButton, "Set interface playback treble"},
        {&r.MessageCanvas, "Message title"},
    };
    GlobalModule::ToolTips = 1;
    // The switch alone changes nothing on the canvases; the tags are set or cleared when this
    // runs, so it follows every change of switch or language.
    r.SetToolTips();
    for (const auto& [c, text] : english) EXPECT_EQ(c->HelpTag(), text);
    const QList<platform::Canvas*> tagged = {&r.PlayButton,   &r.RewindButton,    &r.ForwardButton, &r.RecordButton,
                                             &r.ChannelButton, &r.DeleteButton,   &r.CCloseButton,  &r.MMinimizeButton,
                                             &r.iButton,       &r.aButton,        &r.ChannelCanvas, &r.MessageCanvas,
                                             &r.SlideArea,     &r.VolumeButton,   &r.BassButton,    &r.TrebleButton};
    // The exact words were compared for a few canvases above; here it is enough that each of the
    // sixteen has some tag.
    for (platform::Canvas* c : tagged) EXPECT_FALSE(c->HelpTag().isEmpty()) << c->objectName().toStdString();
    EXPECT_TRUE(r.IndicatorLight.HelpTag().isEmpty());
    EXPECT_TRUE(r.VolumeMeter.HelpTag().isEmpty());
    GlobalModule::ToolTips = 0;
    r.SetToolTips();
    for (platform::Canvas* c : tagged) EXPECT_TRUE(c->HelpTag().isEmpty());

    QTranslator german;
    ASSERT_TRUE(german.load("zembrolt_de", QStringLiteral(ZB_SHARE_DIR "/translations")));
    QCoreApplication::installTranslator(&german);
    GlobalModule::ToolTips = 1;
    // The texts are translated at the moment the tags are set, so the call has to come after the
    // translator is installed.
    r.SetToolTips();
    const QString tag = r.PlayButton.HelpTag();
    // Taken out before the checks, so the program is back in English whatever they find; the tag
    // has already been read.
    QCoreApplication::removeTranslator(&german);
    EXPECT_NE(tag, "Play message");
    EXPECT_FALSE(tag.isEmpty());
}

TEST_F(Displays, TheInactiveLookGreysTheNineAndEmptiesTheDisplaysAndTheActiveLookBringsThemBack)
{
    open("Rodaz");
    ZBWindow& r = w();
    messages(3, 2);
    GlobalModule::ChannelNumbering = 1;
    GlobalModule::MessageNumbering = 1;
    r.UpdateCounters();
    // The knobs open and covering the displays, as the knob toggle leaves them, the slide bar shown.
    for (platform::Canvas* k : {static_cast<platform::Canvas*>(&r.VolumeButton), static_cast<platform::Canvas*>(&r.TrebleButton),
                                static_cast<platform::Canvas*>(&r.BassButton)})
        k->show();
    r.ChannelCanvas.hide();
    r.MessageCanvas.hide();
    // These two are preconditions: unless the knobs are open over the displays, the hidden states
    // checked later would prove nothing.
    ASSERT_FALSE(r.VolumeButton.isHidden());
    ASSERT_TRUE(r.MessageCanvas.isHidden());
    // Each canvas is paired with its component number, which shows() needs to find the right
    // picture. The numbers skip 8.
    const std::pair<cCanvas*, int> nine[] = {{&r.PlayButton, 1},    {&r.RewindButton, 2},  {&r.ForwardButton, 3},
                                             {&r.RecordButton, 4},  {&r.ChannelButton, 5}, {&r.DeleteButton, 6},
                                             {&r.IndicatorLight, 7}, {&r.iButton, 9},      {&r.aButton, 10}};
    const platform::Picture meter = r.VolumeMeter.CachedImage;
    r.ToggleControls("Off");
    // The last argument is the look: 0 for the inactive picture here, 1 for the normal one after
    // the recorder is switched on again.
    for (const auto& [c, n] : nine) EXPECT_TRUE(shows(*c, n, 0)) << n;
    // Only the texts are emptied; both counters stay.
    EXPECT_EQ(channelText(), "|4");
    EXPECT_EQ(messageText(), "|2/3");
    EXPECT_EQ(calls, QStringList{"ToggleSlider Off"});
    EXPECT_TRUE(r.VolumeButton.isHidden());
    EXPECT_TRUE(r.BassButton.isHidden());
    EXPECT_TRUE(r.TrebleButton.isHidden());
    EXPECT_TRUE(r.MessageCanvas.isHidden());   // what the knobs covered stays hidden
    EXPECT_TRUE(r.VolumeMeter.CachedImage == meter);

    // The second pass repeats the call on a recorder that is already active and must give the same
    // pictures and texts.
    for (int twice = 0; twice < 2; ++twice) {
        r.ToggleControls("On");
        for (const auto& [c, n] : nine) EXPECT_TRUE(shows(*c, n, 1)) << n;
        EXPECT_EQ(channelText(), "Channel 4|4");
        EXPECT_EQ(messageText(), "Message 2|2/3");
    }
    EXPECT_TRUE(r.VolumeButton.isHidden());

    // A closed recorder takes neither look.
    GlobalModule::ZBWindowOpen = false;
    r.ToggleControls("Off");
    EXPECT_TRUE(shows(r.PlayButton, 1, 1));
    EXPECT_EQ(channelText(), "Channel 4|4");
}

}  // namespace
