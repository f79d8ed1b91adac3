// The recorder's skin buttons (their pictures under the pointer and their commands), the
// channel and message displays with their contextual menus, the help tags and the
// window's active and inactive looks.

#include "recorder/window/ZBWindow.h"

#include "core/GlobalModule.h"
#include "menus/MenuCalls.h"
#include "platform/Keyboard.h"
#include "platform/Sound.h"
#include "platform/Trace.h"
#include "platform/Windows.h"
#include "preferences/PreferencesWindow.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <QLocale>

namespace {

using RecordingModule::PlayingNow;
using RecordingModule::RecordingNow;

void low() { platform::Sound::Project(QStringLiteral("Low")).Play(); }

// Black in the picture's mask marks the button's own pixels.
bool onMask(const platform::Picture& p, int x, int y) { return p.MaskOpaqueAt(x, y); }

// A press that came with Ctrl, or a right click.
bool controlClick()
{
    return (platform::Canvas::EventModifiers() & Qt::ControlModifier) || platform::Canvas::IsContextualClick();
}

// When a message file was made: its birth time, else the stamp in its name, else its last change.
QDateTime madeAt(const platform::FolderItem& file)
{
    // The birth time wins when the file system gives a valid one.
    QDateTime t = file.CreationDate();
    if (t.isValid()) return t;
    // Three characters are skipped and the next fourteen are read as the stamp: a name such as
    // abc20240309141500.mov gives 9 March 2024, 14:15:00. A name that is too short or holds other
    // characters gives an invalid time, and the last change is used.
    t = QDateTime::fromString(file.Name().mid(3, 14), QStringLiteral("yyyyMMddHHmmss"));
    return t.isValid() ? t : file.ModificationDate();
}

}  // namespace

// ---------------------------------------------------------------- pointer over

namespace {

// A move over a button: the flag and the picture follow the mask under the pointer, and a
// move that keeps the flag redraws nothing.
void hover(ZBWindow& w, cCanvas& c, int component, bool& flag, int x, int y)
{
    // In the inactive look ToggleControls has drawn state 0, and a move must not paint over it.
    // The flag keeps its value too.
    if (GlobalModule::Deactivated) return;
    const bool on = onMask(c.CachedImage, x, y);
    if (on == flag) return;
    flag = on;
    // The states that these handlers hand to Blit are 0 for the inactive look, 1 at rest, 2 under
    // the pointer and 3 while pressed. A canvas is rectangular, so crossing from the drawn shape
    // into its transparent corner brings state 1 back although the pointer has not left the
    // canvas.
    w.Blit(c, component, on ? 2 : 1);
}

// Unlike hover, this redraws without comparing the flag first. A button left in its pressed
// picture with the flag already false therefore still returns to state 1.
void leave(ZBWindow& w, cCanvas& c, int component, bool& flag)
{
    if (GlobalModule::Deactivated) return;
    flag = false;
    w.Blit(c, component, 1);
}

}  // namespace

void ZBWindow::PlayButton_MouseMove(int x, int y)
{
    // During playback neither the flag nor the picture follows the pointer, so the pressed picture
    // from PlayButton_MouseDown is not replaced by a move.
    if (!PlayingNow) hover(*this, PlayButton, 1, MouseInPB, x, y);
}
// Rewind, Forward and Delete share the one flag GlobalModule::MouseEnter, so it speaks only for
// the button now under the pointer. Each of their exit handlers clears it; without that, hover on
// the next button would find the flag already true and skip drawing the rollover picture.
void ZBWindow::RewindButton_MouseMove(int x, int y) { hover(*this, RewindButton, 2, GlobalModule::MouseEnter, x, y); }
void ZBWindow::ForwardButton_MouseMove(int x, int y) { hover(*this, ForwardButton, 3, GlobalModule::MouseEnter, x, y); }
void ZBWindow::RecordButton_MouseMove(int x, int y)
{
    if (!RecordingNow) hover(*this, RecordButton, 4, MouseInRB, x, y);
}
void ZBWindow::ChannelButton_MouseMove(int x, int y) { hover(*this, ChannelButton, 5, ChannelButton.MouseEnter, x, y); }
void ZBWindow::DeleteButton_MouseMove(int x, int y) { hover(*this, DeleteButton, 6, GlobalModule::MouseEnter, x, y); }
void ZBWindow::iButton_MouseMove(int x, int y) { hover(*this, iButton, 9, iButton.MouseEnter, x, y); }
void ZBWindow::aButton_MouseMove(int x, int y) { hover(*this, aButton, 10, aButton.MouseEnter, x, y); }

void ZBWindow::PlayButton_MouseExit()
{
    if (GlobalModule::Deactivated) return;
    // The flag is cleared even during playback, while the picture is left alone. MouseInPB is then
    // right when a later release chooses between states 1 and 2.
    MouseInPB = false;
    if (!PlayingNow) Blit(PlayButton, 1, 1);
}
void ZBWindow::RewindButton_MouseExit() { leave(*this, RewindButton, 2, GlobalModule::MouseEnter); }
void ZBWindow::ForwardButton_MouseExit() { leave(*this, ForwardButton, 3, GlobalModule::MouseEnter); }
void ZBWindow::RecordButton_MouseExit()
{
    if (GlobalModule::Deactivated) return;
    // As with Play, the flag goes even while recording and only the picture stays.
    MouseInRB = false;
    if (!RecordingNow) Blit(RecordButton, 4, 1);
}
void ZBWindow::ChannelButton_MouseExit() { leave(*this, ChannelButton, 5, ChannelButton.MouseEnter); }
void ZBWindow::DeleteButton_MouseExit() { leave(*this, DeleteButton, 6, GlobalModule::MouseEnter); }
void ZBWindow::iButton_MouseExit() { leave(*this, iButton, 9, iButton.MouseEnter); }
void ZBWindow::aButton_MouseExit()
{
    // The send-to menu's flag and the button's own flag go even in the inactive look.
    AtMenuOpen = false;
    aButton.MouseEnter = false;
    if (!GlobalModule::Deactivated) Blit(aButton, 10, 1);
}

void ZBWindow::ClickTimer_Action()
{
    // Puts back whichever button or light was last noted in theCanvas and component, so both must
    // be set before the timer starts. DeleteLastMessage, for example, notes IndicatorLight with 7
    // and starts one single run, which ends the light's state 2.
    if (GlobalModule::theCanvas) Blit(*GlobalModule::theCanvas, GlobalModule::component, 1);
}

// ---------------------------------------------------------------- presses and releases

bool ZBWindow::PlayButton_MouseDown(int x, int y)
{
    if (RecordingNow) return false;
    // The hit test uses the mask of the resting picture, so the area that answers a press is the
    // same whichever state is on show.
    if (!onMask(Images(1, 1), x, y)) return false;
    Blit(PlayButton, 1, 3);
    // KeepPlaying is settled before PlayMessage is called. A press that starts playback can only
    // switch it on, by the setting or by a held Ctrl, and otherwise leaves it as it was; a press
    // during playback clears it. PlayMessage is then called in both cases.
    if (!PlayingNow) {
        if (RecordingModule::ControlsContinuousPlay) GlobalModule::KeepPlaying = true;
        if (platform::Keyboard::ControlHeld()) GlobalModule::KeepPlaying = true;
    } else {
        GlobalModule::KeepPlaying = false;
    }
    if (!StoodIn(QStringLiteral("PlayMessage"))) RecordingModule::PlayMessage();
    return true;
}

void ZBWindow::PlayButton_MouseUp(int x, int y)
{
    // Only strictly inside: a release on the left or top edge counts as outside.
    if (PlayingNow || x <= 0 || y <= 0 || x >= PlayButton.width() || y >= PlayButton.height()) return;
    // Reached only when nothing plays, so a press that started playback keeps its pressed picture
    // after the release.
    Blit(PlayButton, 1, MouseInPB ? 2 : 1);
}

bool ZBWindow::RecordButton_MouseDown(int x, int y)
{
    if (PlayingNow) return false;
    if (!onMask(Images(4, 1), x, y)) return false;
    Blit(RecordButton, 4, 3);
    // Alt-click pauses a running recording; any press resumes a paused one.
    const bool alt = platform::Canvas::EventModifiers() & Qt::AltModifier;
    // Pausing needs all three conditions. Alt with no recording running, Alt on a paused one and a
    // plain press during a running one all go to RecordMessage.
    if (RecordingNow && !RecordingModule::PausedNow && alt) {
        if (!StoodIn(QStringLiteral("PauseRecording"))) RecordingModule::PauseRecording();
    } else if (!StoodIn(QStringLiteral("RecordMessage"))) {
        RecordingModule::RecordMessage();
    }
    return true;
}

void ZBWindow::RecordButton_MouseUp(int, int)
{
    // While a recording runs or is paused under RecordingNow, the light and the button keep their
    // pictures; once it is over, a release brings the light back to state 1.
    if (!RecordingNow) {
        Blit(IndicatorLight, 7, 1);
        Blit(RecordButton, 4, MouseInRB ? 2 : 1);
    }
    show();
    platform::Windows::BringToFront(this);
}

namespace {
// Rewind, Forward and Channel: refused while recording, no hit test; the step reads the
// press's Ctrl and right click itself.
bool stepPress(ZBWindow& w, cCanvas& c, int component, const QString& name, void (ZBWindow::*step)())
{
    if (RecordingNow) return false;
    w.Blit(c, component, 3);
    // The pressed picture is drawn before the step runs. The name given to StoodIn must be that of
    // the method passed as step, since a test recognises the call by it.
    if (!w.StoodIn(name)) (w.*step)();
    return true;
}
}  // namespace

bool ZBWindow::RewindButton_MouseDown(int, int)
{
    return stepPress(*this, RewindButton, 2, QStringLiteral("RewindMessage"), &ZBWindow::RewindMessage);
}
void ZBWindow::RewindButton_MouseUp(int, int) { Blit(RewindButton, 2, GlobalModule::MouseEnter ? 2 : 1); }

bool ZBWindow::ForwardButton_MouseDown(int, int)
{
    return stepPress(*this, ForwardButton, 3, QStringLiteral("ForwardMessage"), &ZBWindow::ForwardMessage);
}
void ZBWindow::ForwardButton_MouseUp(int, int) { Blit(ForwardButton, 3, GlobalModule::MouseEnter ? 2 : 1); }

bool ZBWindow::ChannelButton_MouseDown(int, int)
{
    return stepPress(*this, ChannelButton, 5, QStringLiteral("channelIncrement"), &ZBWindow::channelIncrement);
}
void ZBWindow::ChannelButton_MouseUp(int, int) { Blit(ChannelButton, 5, ChannelButton.MouseEnter ? 2 : 1); }

bool ZBWindow::DeleteButton_MouseDown(int x, int y)
{
    // DeleteLastMessage makes the same refusal itself, but testing here also keeps the pressed
    // picture from being drawn and the delete window from opening.
    if (RecordingNow || PlayingNow) return false;
    if (!onMask(DeleteButton.CachedImage, x, y)) return false;
    Blit(DeleteButton, 6, 3);
    if (controlClick()) {
        if (!StoodIn(QStringLiteral("DeleteWindow"))) Menus::Calls().ShowDeleteWindow();
    } else if (!StoodIn(QStringLiteral("DeleteLastMessage"))) {
        DeleteLastMessage();
    }
    return true;
}
void ZBWindow::DeleteButton_MouseUp(int, int) { Blit(DeleteButton, 6, GlobalModule::MouseEnter ? 2 : 1); }

bool ZBWindow::iButton_MouseDown(int, int)
{
    // While recording the press is taken and does nothing at all.
    if (RecordingNow) return true;
    Blit(iButton, 9, 3);
    // An open title field comes before the other meanings of the button: the press stores the
    // typed title, hides the field and shows the message display again. It then reports the press
    // as not taken, and neither the slide bar nor the knobs change.
    if (!MessageTitleField.isHidden()) {
        if (!StoodIn(QStringLiteral("SetMessageTitle"))) RecordingModule::SetMessageTitle(MessageTitleField.Text());
        MessageTitleField.hide();
        MessageCanvas.show();
        return false;
    }
    if (controlClick()) {
        // Titling needs a stopped player, a current slot that holds a message and a closed slide
        // bar. AtEnd is the value UpdateCounters last worked out. When one of these fails, the
        // press is still taken but starts nothing.
        if (!PlayingNow && !RecordingModule::AtEnd && SlideArea.isHidden() &&
            !StoodIn(QStringLiteral("ToggleMessageTitling")))
            ToggleMessageTitling();
        return true;
    }
    // Plain clicks cycle: the slide bar, then the knobs (which close it), then neither.
    if (SlideArea.isHidden() && VolumeButton.isHidden()) {
        // VolumeButton stands here for all three knobs. With both hidden the slide bar opens; with
        // the bar open or the knobs showing, the press goes to ToggleSoundControls instead.
        if (!StoodIn(QStringLiteral("ToggleSlider On"))) ToggleSlider(QStringLiteral("On"));
    } else if (!StoodIn(QStringLiteral("ToggleSoundControls"))) {
        ToggleSoundControls();
    }
    return true;
}

void ZBWindow::iButton_MouseUp(int x, int y)
{
    // A release off the button's shape, or during a recording, draws nothing.
    if (RecordingNow || !onMask(iButton.CachedImage, x, y)) return;
    Blit(iButton, 9, iButton.MouseEnter ? 2 : 1);
}

namespace {
// The send-to menu opens unless a dismissed one left its flag set, which this clears.
void sendToMenuRule(ZBWindow& w)
{
    // Both the press and the release of aButton come through here. If the flag is set by the time
    // of the release, that release only clears it and does not open the menu a second time.
    if (w.AtMenuOpen) {
        w.AtMenuOpen = false;
        return;
    }
    if (!w.StoodIn(QStringLiteral("OpenAtMenu"))) w.OpenAtMenu();
}
}  // namespace

bool ZBWindow::aButton_MouseDown(int, int)
{
    if (platform::Canvas::IsContextualClick() || RecordingNow) return false;
    // The sound does not refuse the press: during playback the menu rule below still runs.
    if (PlayingNow) low();
    Blit(aButton, 10, 3);
    sendToMenuRule(*this);
    return true;
}

void ZBWindow::aButton_MouseUp(int x, int y)
{
    // The press has no mask test, but the release applies the menu rule only on the button's own
    // pixels.
    if (onMask(aButton.CachedImage, x, y)) sendToMenuRule(*this);
    Blit(aButton, 10, GlobalModule::MouseEnter ? 2 : 1);
}

// ---------------------------------------------------------------- the displays

void ZBWindow::UpdateCounters()
{
    // Channel and message number are read once, outside the guarded part, so the failure message
    // names the same pair that was being shown.
    const int ch = GlobalModule::Channel;
    const int n = RecordingModule::RecordingNumber;
    platform::Guarded(
        [&] {
            // AtEnd is true when the current slot has no file name. It is set before the test for
            // the inactive look because the titling commands depend on it even when nothing is
            // drawn.
            RecordingModule::AtEnd = RecordingModule::RecordingsArray(ch, n, 1).isEmpty();
            if (GlobalModule::Deactivated) return;

            const QString name = GlobalModule::ChannelName[ch];
            ChannelCanvas.CachedCounter.clear();
            if (GlobalModule::ChannelNumbering == 1) ChannelCanvas.CachedCounter = QString::number(ch);
            // With channel 3 named Work and ChannelNaming 1 the display reads Work. With
            // ChannelNaming 0, or with an empty name, it reads the localized word for channel
            // followed by 3.
            ChannelCanvas.CachedText = GlobalModule::ChannelNaming == 1 && !name.isEmpty()
                                           ? name
                                           : LocalizationModule::ksChannel() + QLatin1Char(' ') + QString::number(ch);
            ChannelCanvas.ReDraw();
            // During a pause the channel display is refreshed, but the message display keeps what
            // it shows.
            if (RecordingModule::PausedNow) return;

            const int count = RecordingModule::MessagesInChannel[ch];
            MessageCanvas.CachedCounter.clear();
            if (count == 0) {
                MessageCanvas.CachedText = QStringLiteral("No Messages");
                MessageCanvas.ReDraw();
                return;
            }
            // The date display takes the place of both title and numbering; the counter was
            // emptied above and stays empty on this path.
            if (GlobalModule::MessageDateTime == 1) {
                const platform::FolderItem& file = RecordingModule::ActiveRecordingFile;
                if (file.IsNil()) return;
                const QDateTime t = madeAt(file);
                const QLocale here;
                MessageCanvas.CachedText = here.toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                                           here.toString(t.time(), QLocale::ShortFormat);
                MessageCanvas.ReDraw();
                TotalMessagesCounter.SetText(QString());
                return;
            }
            const QString title = RecordingModule::RecordingsArray(ch, n, 2);
            // For message 3 of 7 the counter reads 3/7, and the text is the stored title or,
            // without one, Message 3.
            if (GlobalModule::MessageNumbering == 1)
                MessageCanvas.CachedCounter = QString::number(n) + QLatin1Char('/') + QString::number(count);
            MessageCanvas.CachedText = title.isEmpty() ? QStringLiteral("Message ") + QString::number(n) : title;
            MessageCanvas.ReDraw();
            platform::Trace::Write(QStringLiteral("displays"), {ChannelCanvas.CachedText, MessageCanvas.CachedText});
        },
        [&](const platform::RuntimeException& e) {
            GlobalModule::ZBMsg(132, QStringLiteral("Channel %1 Message %2 ").arg(ch).arg(n) + GlobalModule::GetError(e));
        });
}

bool ZBWindow::ChannelCanvas_MouseDown(int, int)
{
    if (platform::Canvas::IsContextualClick()) return false;
    // Each plain click swaps between name and number; a value other than 1 counts as number and
    // becomes 1.
    GlobalModule::ChannelNaming = GlobalModule::ChannelNaming == 1 ? 0 : 1;
    UpdateCounters();
    return false;
}

bool ZBWindow::MessageCanvas_MouseDown(int, int)
{
    // The press changes nothing by itself. It is taken only in a channel that holds messages, and
    // the switch between title and date is made in MessageCanvas_MouseUp.
    return !platform::Canvas::IsContextualClick() && RecordingModule::MessagesInChannel[GlobalModule::Channel] > 0;
}

void ZBWindow::MessageCanvas_MouseUp(int, int)
{
    GlobalModule::MessageDateTime = GlobalModule::MessageDateTime == 1 ? 0 : 1;
    UpdateCounters();
}

namespace {
void renameChannels(ZBWindow& w)
{
    // The second page holds the channel names.
    if (!w.StoodIn(QStringLiteral("Preferences 1"))) PreferencesWindow::ShowOnTab(1);
}
}  // namespace

bool ZBWindow::ChannelCanvas_ConstructContextualMenu(QStringList& base, int, int)
{
    if (RecordingNow || PlayingNow) return false;
    base << LocalizationModule::kcRenameChannels();
    return true;
}

bool ZBWindow::ChannelCanvas_ContextualMenuAction(const QString& hitItem)
{
    // The choice is recognised by its localized text, so the menu and this test must take it from
    // the same function.
    if (hitItem != LocalizationModule::kcRenameChannels()) return false;
    renameChannels(*this);
    return true;
}

bool ZBWindow::MessageCanvas_ConstructContextualMenu(QStringList& base, int, int)
{
    if (RecordingNow || PlayingNow) return false;
    const int n = RecordingModule::RecordingNumber;
    const int count = RecordingModule::MessagesInChannel[GlobalModule::Channel];
    const platform::FolderItem& file = RecordingModule::ActiveRecordingFile;
    // The menu needs a closed slide bar and a current message whose file exists. With three
    // messages and RecordingNumber at 4, the slot is past the last message and no menu appears.
    if (!SlideArea.isHidden() || n < 1 || count < n || count <= 0 || file.IsNil() || !file.Exists()) return false;
    base << LocalizationModule::kcPlayMessage() << LocalizationModule::kcGetInfo();
    // Channel 11 gets no rename item. The rule is applied here, when the menu is built; the action
    // handler does not test the channel.
    if (GlobalModule::Channel != 11) base << LocalizationModule::kcRenameMessage();
    base << LocalizationModule::kcDeleteMessage() << QStringLiteral("-") << LocalizationModule::kcRenameChannels();
    return true;
}

bool ZBWindow::MessageCanvas_ContextualMenuAction(const QString& hitItem)
{
    using namespace LocalizationModule;
    if (hitItem == kcPlayMessage()) {
        if (!StoodIn(QStringLiteral("PlayMessage"))) RecordingModule::PlayMessage();
    } else if (hitItem == kcGetInfo()) {
        if (!StoodIn(QStringLiteral("GetInfoWindow"))) Menus::Calls().ShowGetInfoWindow();
    } else if (hitItem == kcRenameMessage()) {
        // These are the same conditions as for a Ctrl-click on iButton. If they fail, the choice
        // still counts as handled and the method answers true.
        if (!PlayingNow && !RecordingModule::AtEnd && SlideArea.isHidden() &&
            !StoodIn(QStringLiteral("ToggleMessageTitling")))
            ToggleMessageTitling();
    } else if (hitItem == kcDeleteMessage()) {
        if (!StoodIn(QStringLiteral("DeleteLastMessage"))) DeleteLastMessage();
    } else if (hitItem == kcRenameChannels()) {
        renameChannels(*this);
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- help tags and looks

void ZBWindow::SetToolTips()
{
    using namespace LocalizationModule;
    const bool on = GlobalModule::ToolTips != 0;
    const std::pair<platform::Canvas*, QString (*)()> tags[] = {
        {&PlayButton, ktPlayButton},       {&RewindButton, ktRewindButton},   {&ForwardButton, ktForwardButton},
        {&RecordButton, ktRecordButton},   {&ChannelButton, ktChannelButton}, {&DeleteButton, ktDeleteButton},
        {&CCloseButton, ktCloseButton},    {&MMinimizeButton, ktMinimizeButton}, {&iButton, ktiButton},
        {&aButton, ktaButton},             {&ChannelCanvas, ktChannelCanvas}, {&MessageCanvas, ktMessageCanvas},
        {&SlideArea, ktSlideArea},         {&VolumeButton, ktVolumeButton},   {&BassButton, ktBassButton},
        {&TrebleButton, ktTrebleButton},
    };
    // The texts are fetched through function pointers at each call, and only when tags are on, so
    // calling this again picks up a changed ToolTips setting.
    for (const auto& [control, text] : tags) control->SetHelpTag(on ? text() : QString());
}

void ZBWindow::ToggleControls(const QString& state)
{
    if (!GlobalModule::ZBWindowOpen) return;
    // Only the exact word Off selects the inactive look; any other text brings the controls back.
    const bool off = state == QLatin1String("Off");
    if (!off) {
        // UpdateCounters leaves early while GlobalModule::Deactivated is set, so that flag must be
        // cleared before this call or the two displays stay blank.
        UpdateCounters();
    } else {
        // The labels stay; only the texts go.
        ChannelCanvas.CachedText.clear();
        ChannelCanvas.ReDraw();
        MessageCanvas.CachedText.clear();
        MessageCanvas.ReDraw();
        if (!StoodIn(QStringLiteral("ToggleSlider Off"))) ToggleSlider(QStringLiteral("Off"));
        // Only the knobs go: what they covered is not shown again.
        for (platform::Canvas* knob : {&VolumeButton, &BassButton, &TrebleButton})
            if (!knob->isHidden()) knob->hide();
    }
    // The numbers are the component indexes that Blit uses, and they must match those in the mouse
    // handlers above.
    const std::pair<cCanvas*, int> components[] = {{&PlayButton, 1},    {&RewindButton, 2},  {&ForwardButton, 3},
                                                   {&RecordButton, 4},  {&ChannelButton, 5}, {&DeleteButton, 6},
                                                   {&IndicatorLight, 7}, {&iButton, 9},      {&aButton, 10}};
    for (const auto& [canvas, n] : components) Blit(*canvas, n, off ? 0 : 1);
}
