/*
 * Gives the tray icon its picture and tooltip and, on a click, pops up the recorder's commands and
 * carries out the one chosen. Event_Action builds the entries from the present state with
 * MenuTexts, shows them and hands the chosen text to dispatch, which finds the command by
 * comparing that text. The labels are therefore the link between the two, and both must take them
 * from the same functions. The recorder window's minimised state is reached through replaceable
 * functions held by Reach.
 */
#include "otherplatform/AppTrayItem.h"

#include "core/App.h"
#include "core/GlobalModule.h"
#include "menus/Menu.h"
#include "menus/MenuCalls.h"
#include "otherplatform/Win32MenuCanvas.h"
#include "platform/Graphics.h"
#include "platform/MenuPopUp.h"
#include "platform/Picture.h"
#include "platform/RuntimeException.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

namespace L = LocalizationModule;
namespace R = RecordingModule;

namespace {

AppTrayItem::Outside defaults()
{
    AppTrayItem::Outside o;
    o.RecorderMinimized = [] { return platform::Windows::IsMinimized(&platform::Implicit<ZBWindow>()); };
    o.RestoreRecorder = [] { platform::Windows::Restore(&platform::Implicit<ZBWindow>()); };
    return o;
}

void setClicked(bool on)
{
    if (App* app = App::Instance()) app->sysTrayClicked = on;
}

}  // namespace

AppTrayItem::Outside& AppTrayItem::Reach()
{
    // Built on the first call. ResetReach assigns into this same object, so references handed out
    // earlier stay valid.
    static Outside o = defaults();
    return o;
}

void AppTrayItem::ResetReach() { Reach() = defaults(); }

AppTrayItem::AppTrayItem() { Constructor(); }

void AppTrayItem::Constructor()
{
    UpdateIcon();
    HelpTag = QStringLiteral("Zembrolt");
}

void AppTrayItem::UpdateIcon()
{
    platform::Picture icon(32, 32);
    const platform::Picture source = platform::Picture::Project(QStringLiteral("WinXPicon"));
    // The whole source picture is scaled to 32 by 32, whatever its own size; without a source the
    // icon stays as created.
    if (source) icon.NewGraphics().DrawPicture(source, 0, 0, 32, 32, 0, 0, source.Width(), source.Height());
    // A new picture's mask is wholly black: every pixel of the icon is opaque.
    Icon = icon.Image();
}

QString AppTrayItem::Header()
{
    const int ch = GlobalModule::Channel;
    const int n = R::RecordingNumber;
    QString channel = GlobalModule::ChannelName[ch];
    if (channel.isEmpty()) channel = L::ksChannel() + QLatin1Char(' ') + QString::number(ch);
    QString message = R::RecordingsArray(ch, n, 2);
    if (message.isEmpty()) message = L::ksMessage() + QLatin1Char(' ') + QString::number(n);
    return channel + QStringLiteral(" : ") + message;
}

QStringList AppTrayItem::MenuTexts()
{
    const QString sep = QStringLiteral("-");
    // The menu item's text serves as the state: Win32MenuCanvas::ShowStickies sets it to the Hide
    // wording once the stickies are shown.
    const bool stickiesShown = Menus::Item(QStringLiteral("StickiesArrangeHide")).Text() == L::kmFileHideStickies();
    return {Header(),
            sep,
            R::PlayingNow ? L::ksStop() : L::ksPlay(),
            L::ksNextMessage(),
            L::ksPreviousMessage(),
            sep,
            R::RecordingNow ? L::ksStopRecording() : L::ksRecordMessage(),
            sep,
            L::ksIncrementChannel(),
            L::ksDecrementChannel(),
            sep,
            Menus::Calls().RecorderVisible() ? L::ksHideZembrolt() : L::ksShowZembrolt(),
            stickiesShown ? L::kmFileHideStickies() : L::kmFileShowStickies(),
            sep,
            L::ksPWPreferences()};
}

void AppTrayItem::dispatch(const QString& chosen)
{
    Menus::WindowCalls& c = Menus::Calls();
    const auto is = [&chosen](const QString& text) { return chosen == text; };
    // Both wordings lead to one call, so a label that went out of date while the menu was open
    // still reaches the same command.
    if (is(L::ksPlay()) || is(L::ksStop())) R::PlayMessage();
    else if (is(L::ksPreviousMessage())) c.RewindMessage();
    else if (is(L::ksNextMessage())) c.ForwardMessage();
    else if (is(L::ksRecordMessage()) || is(L::ksStopRecording())) R::RecordMessage();
    else if (is(L::ksIncrementChannel())) c.channelIncrement();
    else if (is(L::ksDecrementChannel())) c.channelDecrement();
    else if (is(L::ksHideZembrolt())) c.SetRecorderVisible(false);
    else if (is(L::ksShowZembrolt())) {
        c.SetRecorderVisible(true);
        // A window can be made visible and still be minimised, hence the second step.
        if (Reach().RecorderMinimized()) Reach().RestoreRecorder();
    } else if (is(L::kmFileHideStickies())) Win32MenuCanvas::ShowStickies(false);
    else if (is(L::kmFileShowStickies())) Win32MenuCanvas::ShowStickies(true);
    else if (is(L::ksPWPreferences())) c.ShowPreferencesWindow();
}

void AppTrayItem::Event_Action(int cause)
{
    // Set while the menu is up and the command runs, and cleared on the normal path as well as in
    // the handler below.
    setClicked(true);
    try {
        if (cause == CauseRightClick || cause == CauseLeftClick) {
            const QString chosen = platform::MenuPopUp::ShowAtPointer(MenuTexts());
            // An empty text means that the menu was dismissed without a choice.
            if (!chosen.isEmpty()) dispatch(chosen);
        }
    } catch (const platform::RuntimeException& e) {
        // Cleared before the message, so that the window's look is not held by a failure.
        setClicked(false);
        GlobalModule::ZBMsg(34, e);
        return;
    }
    setClicked(false);
}
