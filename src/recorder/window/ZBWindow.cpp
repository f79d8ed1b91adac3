/*
 * Builds the recorder window, dresses it in the interface chosen by name and answers its window
 * events. The constructor wires the controls to their handlers; Event_Open then runs
 * LoadPreferredInterface, which does the visible work and can run again for another interface. The
 * load has a fixed order: rectangles and fonts from the built-in table, the full-size state
 * pictures, the cuts stored in Images, and then the controls that are placed and painted from
 * them. A failed load reports itself, sets the preferred interface to ZA2 and starts again. The
 * interface name, fonts, window place and drag anchor live in GlobalModule, so other windows and
 * canvases see changes made here.
 */
#include "recorder/window/ZBWindow.h"

#include "core/GlobalModule.h"
#include "menus/Menu.h"
#include "platform/Application.h"
#include "platform/Keyboard.h"
#include "platform/MenuPopUp.h"
#include "platform/TargetPlatform.h"
#include "platform/Trace.h"
#include "platform/Windows.h"
#include "recorder/skin/InterfaceTables.h"
#include "recording/RecordingModule.h"
#include "reminders/TimedRecordingWindow.h"
#include "texts/LocalizationModule.h"

#include <QKeyEvent>
#include <QThread>

#include <cmath>

namespace {

using InterfaceTables::BuiltIn;

// Case is ignored, so a stored name such as "za2" still matches ZA2.
bool same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Returns a pointer into the static table, or null for a name that is not in it; callers test for
// null before they read an entry.
const BuiltIn* builtInNamed(const QString& name)
{
    for (const BuiltIn& b : InterfaceTables::kBuiltIns)
        if (same(name, b.name)) return &b;
    return nullptr;
}

// Field k (1 to 4) of a rectangle text: its leading number, 0 when there is none.
int field(const QString& rect, int k)
{
    // section counts from 0 while k counts from 1: field 3 of "10,20,30,40" is section 2, "30". A
    // field past the end comes back empty and ends as 0.
    const QString f = rect.section(QLatin1Char(','), k - 1, k - 1).trimmed();
    int end = 0;
    if (end < f.size() && (f[end] == QLatin1Char('-') || f[end] == QLatin1Char('+'))) ++end;
    while (end < f.size() && (f[end].isDigit() || f[end] == QLatin1Char('.'))) ++end;
    return int(f.left(end).toDouble());
}

// The third and fourth fields are a width and a height, not a right and bottom edge: "10,20,30,40"
// covers x 10 to 39 and y 20 to 59.
QRect rectOf(const QString& coor) { return QRect(field(coor, 1), field(coor, 2), field(coor, 3), field(coor, 4)); }

QColor colour(const InterfaceTables::Rgb& c) { return QColor(c.r, c.g, c.b); }

void yield() { platform::Application::YieldToBackgroundTask(); }

// A "missing object" failure for a picture the load needs. By value: callers keep what it
// returns, and a reference would outlive the temporary it was given.
platform::Picture need(platform::Picture p)
{
    // Within a guarded load step this exception leads to the step's failure handler, so a missing
    // picture ends in the fallback to ZA2 instead of a blank control.
    if (p.IsNull()) throw platform::NilObjectException(QStringLiteral("no picture"));
    return p;
}

}  // namespace

// Layout gives the window its starting size before the controls are made. No interface is loaded
// yet; that waits for Event_Open.
ZBWindow::ZBWindow()
{
    platform::Keyboard::TrackHeldKeys();
    Layout();
    CreateControls();
}

// The flag is global and outlives the window, so it has to be cleared here too, for a window
// destroyed without passing through Event_Close.
ZBWindow::~ZBWindow() { GlobalModule::ZBWindowOpen = false; }

// Returns a reference, so the load can assign a cut straight into the table. Components run from 0
// to 15, though the interface tables number theirs from 1; the load fills states 0 to 3 with
// inactive, active, rollover and clicked.
platform::Picture& ZBWindow::Images(int component, int state)
{
    if (component < 0 || component > 15 || state < 0 || state > 5)
        throw platform::OutOfBoundsException(QStringLiteral("Images(%1, %2)").arg(component).arg(state));
    return mImages[component][state];
}

// These values hold until the first load: Event_Open clears the backdrop, and the load replaces
// the size limits with the fixed size of the interface's picture.
void ZBWindow::Layout()
{
    Backdrop = platform::Picture::Project(QStringLiteral("BuiltInZA2ASMacOS"));
    setWindowTitle(QStringLiteral("Zembrolt"));
    resize(250, 354);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    BackColor = Qt::black;
}

// The geometry given here is provisional. Controls placed at x 411 or beyond lie outside the 250
// pixel wide window and are hidden; the load moves those an interface uses to their rectangles.
void ZBWindow::CreateControls()
{
    using Handlers = platform::Canvas::MouseHandlers;
    // The handler lists passed in are filled by position: press first, release third, then move,
    // enter and exit. An empty pair of braces keeps a slot free, so dropping one would shift the
    // handlers after it.
    const auto button = [this](cCanvas& c, const char* name, QRect r, Handlers h) {
        c.setObjectName(QLatin1String(name));
        c.setGeometry(r);
        c.hide();
        c.SetMouseHandlers(std::move(h));
    };
    // A handler of this window for a canvas event.
    const auto down = [this](bool (ZBWindow::*f)(int, int)) { return [this, f](int x, int y) { return (this->*f)(x, y); }; };
    const auto at = [this](void (ZBWindow::*f)(int, int)) { return [this, f](int x, int y) { (this->*f)(x, y); }; };
    const auto plain = [this](void (ZBWindow::*f)()) { return [this, f] { (this->*f)(); }; };
    // A display's contextual menu: built by one handler, popped up at the pointer, the
    // chosen item handed to the other.
    const auto contextual = [this](QWidget& display, bool (ZBWindow::*build)(QStringList&, int, int),
                                   bool (ZBWindow::*action)(const QString&)) {
        // The display is captured by reference, which holds because the handler is stored in that
        // same display. False means the builder offered no menu; once a menu has been shown the
        // click counts as taken, even if nothing was chosen.
        return [this, &display, build, action](const QPoint& global) {
            QStringList items;
            // The builder works in the display's own coordinates, while the menu is popped up at
            // the global point.
            const QPoint at = display.mapFromGlobal(global);
            if (!(this->*build)(items, at.x(), at.y())) return false;
            const QString chosen = platform::MenuPopUp::Show(items, global);
            if (!chosen.isEmpty()) (this->*action)(chosen);
            return true;
        };
    };

    // A tick that finds no recording just switches the timer off. One that finds IdleTiming false
    // switches it off before stopping the recording, so a later tick does not repeat the stop.
    IdleTimer.Action = [this] {
        if (!RecordingModule::RecordingNow) {
            IdleTimer.SetMode(platform::Timer::ModeOff);
            return;
        }
        if (!RecordingModule::IdleTiming()) {
            IdleTimer.SetMode(platform::Timer::ModeOff);
            RecordingModule::StopRecording();
        }
    };
    ZBQTPlayer.StopEvent = [this] { ZBQTPlayer_Stop(); };
    ZBQTPlayer.PlayEvent = [this] { ZBQTPlayer_Play(); };
    TotalMessagesCounter.setObjectName(QStringLiteral("TotalMessagesCounter"));
    TotalMessagesCounter.setGeometry(166, 287, 15, 20);
    TotalMessagesCounter.SetTextFont(QStringLiteral("System"), 9);
    ClickTimer.Action = [this] { ClickTimer_Action(); };

    IndicatorLight.setObjectName(QStringLiteral("IndicatorLight"));
    IndicatorLight.setGeometry(411, 194, 64, 20);
    IndicatorLight.hide();
    button(DeleteButton, "DeleteButton", {411, 151, 64, 20},
           {down(&ZBWindow::DeleteButton_MouseDown), {}, at(&ZBWindow::DeleteButton_MouseUp),
            at(&ZBWindow::DeleteButton_MouseMove), {}, plain(&ZBWindow::DeleteButton_MouseExit), {}});
    button(ChannelButton, "ChannelButton", {411, 88, 64, 20},
           {down(&ZBWindow::ChannelButton_MouseDown), {}, at(&ZBWindow::ChannelButton_MouseUp),
            at(&ZBWindow::ChannelButton_MouseMove), {}, plain(&ZBWindow::ChannelButton_MouseExit), {}});
    button(ForwardButton, "ForwardButton", {411, 46, 64, 20},
           {down(&ZBWindow::ForwardButton_MouseDown), {}, at(&ZBWindow::ForwardButton_MouseUp),
            at(&ZBWindow::ForwardButton_MouseMove), {}, plain(&ZBWindow::ForwardButton_MouseExit), {}});
    button(CCloseButton, "CCloseButton", {411, 172, 64, 20},
           {down(&ZBWindow::CCloseButton_MouseDown), {}, at(&ZBWindow::CCloseButton_MouseUp), {},
            plain(&ZBWindow::CCloseButton_MouseEnter), plain(&ZBWindow::CCloseButton_MouseExit), {}});
    button(RewindButton, "RewindButton", {411, 25, 64, 20},
           {down(&ZBWindow::RewindButton_MouseDown), {}, at(&ZBWindow::RewindButton_MouseUp),
            at(&ZBWindow::RewindButton_MouseMove), {}, plain(&ZBWindow::RewindButton_MouseExit), {}});
    button(iButton, "iButton", {411, 109, 64, 20},
           {down(&ZBWindow::iButton_MouseDown), {}, at(&ZBWindow::iButton_MouseUp), at(&ZBWindow::iButton_MouseMove),
            {}, plain(&ZBWindow::iButton_MouseExit), {}});
    button(aButton, "aButton", {411, 130, 64, 20},
           {down(&ZBWindow::aButton_MouseDown), {}, at(&ZBWindow::aButton_MouseUp), at(&ZBWindow::aButton_MouseMove),
            {}, plain(&ZBWindow::aButton_MouseExit), {}});
    button(RecordButton, "RecordButton", {411, 67, 64, 20},
           {down(&ZBWindow::RecordButton_MouseDown), {}, at(&ZBWindow::RecordButton_MouseUp),
            at(&ZBWindow::RecordButton_MouseMove), {}, plain(&ZBWindow::RecordButton_MouseExit), {}});
    button(PlayButton, "PlayButton", {411, 4, 64, 20},
           {down(&ZBWindow::PlayButton_MouseDown), {}, at(&ZBWindow::PlayButton_MouseUp),
            at(&ZBWindow::PlayButton_MouseMove), {}, plain(&ZBWindow::PlayButton_MouseExit), {}});
    SliderTimer.Action = [this] { SliderTimer_Action(); };

    MessageTitleField.setObjectName(QStringLiteral("MessageTitleField"));
    MessageTitleField.setGeometry(411, 315, 109, 16);
    MessageTitleField.SetBorder(false);
    MessageTitleField.SetScrollBars(false);
    MessageTitleField.SetTextColor(QColor(102, 102, 102));
    MessageTitleField.SetTextFont(QStringLiteral("Arial"), 10);
    MessageTitleField.SetLimitText(14);
    MessageTitleField.LostFocus = [this] { MessageTitleField_LostFocus(); };
    MessageTitleField.KeyDown = [this](const platform::Key& k) { return MessageTitleField_KeyDown(k); };
    setUpTitleField();
    RecordingTimer.Action = [this] { RecordingTimer_Action(); };

    // Shared set-up for the three sound knobs. It sets a press handler by name and leaves the
    // other events empty, unlike the positional lists of the buttons.
    const auto knob = [this](platform::Canvas& c, const char* name, QRect r, const char* picture,
                             std::function<bool(int, int)> onDown) {
        c.setObjectName(QLatin1String(name));
        c.setGeometry(r);
        c.hide();
        c.Backdrop = platform::Picture::Project(QLatin1String(picture));
        platform::Canvas::MouseHandlers h;
        h.MouseDown = std::move(onDown);
        c.SetMouseHandlers(std::move(h));
    };
    knob(VolumeButton, "VolumeButton", {411, 294, 51, 16}, "volumeimage", down(&ZBWindow::VolumeButton_MouseDown));
    knob(TrebleButton, "TrebleButton", {463, 294, 51, 16}, "trebleimage", down(&ZBWindow::TrebleButton_MouseDown));
    knob(BassButton, "BassButton", {515, 294, 51, 16}, "bassimage", down(&ZBWindow::BassButton_MouseDown));
    TimedRecordingTimer.Action = [this] { TimedRecordingTimer_Action(); };
    EQTimer.Action = [this] { EQTimer_Action(); };

    VolumeMeter.setObjectName(QStringLiteral("VolumeMeter"));
    VolumeMeter.setGeometry(164, 74, 77, 37);
    EQ.setObjectName(QStringLiteral("EQ"));
    EQ.setGeometry(411, 264, 64, 24);

    ChannelCanvas.setObjectName(QStringLiteral("ChannelCanvas"));
    ChannelCanvas.setGeometry(27, 103, 192, 28);
    {
        platform::Canvas::MouseHandlers h;
        h.MouseDown = down(&ZBWindow::ChannelCanvas_MouseDown);
        // The builder and the action form a pair: the text the first puts in the list is what the
        // second receives, so their item names must agree.
        h.ContextualMenu = contextual(ChannelCanvas, &ZBWindow::ChannelCanvas_ConstructContextualMenu,
                                      &ZBWindow::ChannelCanvas_ContextualMenuAction);
        ChannelCanvas.SetMouseHandlers(std::move(h));
    }
    MessageCanvas.setObjectName(QStringLiteral("MessageCanvas"));
    MessageCanvas.setGeometry(33, 132, 180, 28);
    {
        platform::Canvas::MouseHandlers h;
        h.MouseDown = down(&ZBWindow::MessageCanvas_MouseDown);
        h.MouseDrag = at(&ZBWindow::MessageCanvas_MouseDrag);
        h.MouseUp = at(&ZBWindow::MessageCanvas_MouseUp);
        h.ContextualMenu = contextual(MessageCanvas, &ZBWindow::MessageCanvas_ConstructContextualMenu,
                                      &ZBWindow::MessageCanvas_ContextualMenuAction);
        MessageCanvas.SetMouseHandlers(std::move(h));
    }
    // Called directly, after the canvas has its name, geometry and handlers.
    MessageCanvas_Open();
    VolumeLevelTimer.Action = [this] { VolumeLevelTimer_Action(); };
    Win32MenuBar.setObjectName(QStringLiteral("Win32MenuBar"));
    Win32MenuBar.setGeometry(101, 20, 131, 17);
    button(MMinimizeButton, "MMinimizeButton", {411, 214, 64, 20},
           {down(&ZBWindow::MMinimizeButton_MouseDown), {}, at(&ZBWindow::MMinimizeButton_MouseUp), {},
            plain(&ZBWindow::MMinimizeButton_MouseEnter), plain(&ZBWindow::MMinimizeButton_MouseExit), {}});
    SlideArea.setObjectName(QStringLiteral("SlideArea"));
    SlideArea.setGeometry(16, 168, 219, 17);
    KeepPlayingTimer.Action = [this] { KeepPlayingTimer_Action(); };
}

// Announces a load step by name before it runs. A hook that throws here makes the step fail as a
// real error would, which exercises the fallback; without a hook the call does nothing.
void ZBWindow::fault(const QString& where)
{
    if (FaultHook) FaultHook(where);
}

// ---------------------------------------------------------------- interface tables

void ZBWindow::LoadBuiltinComponentCoordinates()
{
    platform::Guarded(
        [this] {
            fault(QStringLiteral("coordinates"));
            // The name is looked up on each load. An unknown one returns early and leaves
            // rectangles and fonts as they were; likewise a component without a rectangle in the
            // entry keeps its earlier CompCoor text.
            const BuiltIn* b = builtInNamed(GlobalModule::PreferredInterFace);
            if (!b) return;
            for (int n = 1; n <= 15; ++n)
                if (b->rects[n]) CompCoor[n] = QLatin1String(b->rects[n]);
            // These font values are global because other code draws with them: the slider takes
            // FontColor for its text, track and thumb, and the knob pictures are recoloured with
            // it. They must be set before either is drawn.
            GlobalModule::FontName = QLatin1String(b->fontName);
            GlobalModule::FontSize = b->fontSize;
            GlobalModule::FontColor = colour(b->fontColor);
            EditFontColor = colour(b->editFontColor);
            GlobalModule::FontBold = b->fontBold;
        },
        [](const platform::RuntimeException& e) {
            GlobalModule::ZBMsg(156, e);
            GlobalModule::PreferredInterFace = QStringLiteral("ZA2");
        });
}

void ZBWindow::LoadInterfaceResources()
{
    platform::Guarded(
        [this] {
            // Comes first because the cuts below read CompCoor. It can also change the preferred
            // name to ZA2 when it fails, which is why the entry is looked up again afterwards.
            LoadBuiltinComponentCoordinates();
            const BuiltIn* b = builtInNamed(GlobalModule::PreferredInterFace);
            if (!b) return;
            fault(QStringLiteral("resources"));
            using platform::Picture;
            const Picture& normal = need(Picture::Project(QLatin1String(b->normal)));
            // The first character is tested, so an interface without a copy source needs an empty
            // string here, not a null pointer. With a source, the normal picture supplies just the
            // size and the source supplies the pixels.
            if (*b->normalCopiedFrom) {
                Picture copy(normal.Width(), normal.Height());
                copy.NewGraphics().DrawPicture(need(Picture::Project(QLatin1String(b->normalCopiedFrom))), 0, 0);
                ActiveStateImage = copy;
            } else {
                ActiveStateImage = normal;
            }
            RolloverStateImage = Picture::Project(QLatin1String(b->rollover));
            ClickedStateImage = Picture::Project(QLatin1String(b->clicked));
            InactiveStateImage = Picture::Project(QLatin1String(b->inactive));
            for (int n : InterfaceTables::kCutComponents) {
                // Component 15 is cut for ZA2 alone; for another interface its Images entries stay
                // as they were.
                if (n == 15 && !same(QLatin1String(b->name), "ZA2")) continue;
                // A component without a mask passes a null picture, which LoadComponentResources
                // takes as a sign to leave the cuts unmasked.
                const char* mask = b->masks[n];
                LoadComponentResources(n, mask ? Picture::Project(QLatin1String(mask)) : Picture());
            }
        },
        [this](const platform::RuntimeException& e) {
            const bool za2 = same(GlobalModule::PreferredInterFace, "ZA2");
            GlobalModule::ZBMsg(137, e, za2);
            GlobalModule::PreferredInterFace = QStringLiteral("ZA2");
            // A complete load runs nested here. When it returns, the outer LoadPreferredInterface
            // carries on after its "LR" step and repeats the placing, now with the ZA2 tables and
            // pictures.
            LoadPreferredInterface();
        });
}

// Cuts the component's rectangle out of the full-size pictures, one cut per state. With
// "10,20,30,40" each cut is 30 by 40 pixels, taken from (10, 20) and drawn at the cut's own
// origin.
void ZBWindow::LoadComponentResources(int component, const platform::Picture& mask)
{
    platform::Guarded(
        [&] {
            fault(QStringLiteral("component %1").arg(component));
            const QRect r = rectOf(CompCoor[component]);
            // The order of this array defines the state numbers that Blit and InitializecCanvas
            // use: 0 inactive, 1 active, 2 rollover, 3 clicked.
            const platform::Picture* full[] = {&InactiveStateImage, &ActiveStateImage, &RolloverStateImage,
                                               &ClickedStateImage};
            for (int s = 0; s <= 3; ++s) {
                Images(component, s) = platform::Picture(r.width(), r.height());
                platform::Graphics g = Images(component, s).NewGraphics();
                g.UseOldRenderer = true;
                g.DrawPicture(*full[s], 0, 0, r.width(), r.height(), r.left(), r.top(), r.width(), r.height());
            }
            if (mask.IsNull()) return;
            // Starts at 1, so the inactive cut stays unmasked.
            for (int s = 1; s <= 3; ++s) Images(component, s).DrawIntoMask(mask);
        },
        [](const platform::RuntimeException& e) {
            GlobalModule::ZBMsg(156, e);
            GlobalModule::PreferredInterFace = QStringLiteral("ZA2");
        });
}

// ---------------------------------------------------------------- the load

void ZBWindow::LoadPreferredInterface()
{
    // Declared outside the guarded body so that the failure handler can still say which step was
    // running.
    QString step;
    platform::Guarded(
        [&] {
            // Hidden and marked closed for the length of the load, since the controls are a
            // mixture of old and new interface until it ends.
            hide();
            GlobalModule::ZBWindowOpen = false;
            // A reference to the global setting, so the replacement below changes the stored
            // preference itself. An empty name and "Built-In" both become ZA2.
            QString& name = GlobalModule::PreferredInterFace;
            if (name.isEmpty() || same(name, "Built-In")) {
                name = QStringLiteral("ZA2");
                GlobalModule::UseBuiltinInterface = true;
            }

            // The assignment happens before the call, so step already names this stage if the hook
            // throws.
            fault(step = QStringLiteral("LR"));
            LoadInterfaceResources();
            ChannelButton.CachedText = LocalizationModule::kmChannelChannel();
            iButton.CachedText = QStringLiteral("Mode");
            aButton.CachedText = LocalizationModule::kmSendSend();
            // Every language's Send keeps the margins the English one has in its pill.
            aButton.CaptionRoom = int(std::ceil(cCanvas::CaptionWidth(QStringLiteral("Send"))));

            fault(step = QStringLiteral("BG"));
            // The window is exactly as large as the active picture, and need turns a missing one
            // into a load failure.
            setFixedSize(need(ActiveStateImage).Width(), ActiveStateImage.Height());
            // At least 5 pixels must remain right of x 0. For a window 250 wide the limit is -245:
            // a stored left of -245 stays, -246 becomes 0.
            if (GlobalModule::WindowLeft < 5 - width()) GlobalModule::WindowLeft = 0;

            fault(step = QStringLiteral("IC"));
            // The numbers index both CompCoor and Images, so a wrong one would give a control
            // another component's place and picture.
            for (auto [c, n] : {std::pair{&PlayButton, 1}, {&RewindButton, 2}, {&ForwardButton, 3}, {&RecordButton, 4},
                                {&ChannelButton, 5}, {&DeleteButton, 6}, {&IndicatorLight, 7}})
                InitializecCanvas(*c, n);
            CCloseButton.hide();
            MMinimizeButton.hide();
            InitializecCanvas(iButton, 9);
            InitializecCanvas(aButton, 10);

            // Places a display and gives it its own piece of the active picture as background. The
            // piece is cut straight from the full picture, so it does not depend on Images.
            const auto display = [this](ccCanvas& c, int n) {
                const QRect r = rectOf(CompCoor[n]);
                c.setGeometry(r);
                platform::Picture back(r.width(), r.height());
                back.NewGraphics().DrawPicture(ActiveStateImage, 0, 0, r.width(), r.height(), r.left(), r.top(),
                                               r.width(), r.height());
                c.CachedImage = back;
            };
            fault(step = QStringLiteral("CC"));
            display(ChannelCanvas, 11);
            ChannelCanvas.show();
            fault(step = QStringLiteral("MC"));
            // Unlike the channel display, this one is not shown yet; it appears near the end of
            // the load, once its loading text has been set.
            display(MessageCanvas, 12);

            fault(step = QStringLiteral("MF"));
            MessageTitleField.hide();
            const QRect m = rectOf(CompCoor[12]);
            // The field lies over the message display and takes its size from it, one pixel less
            // in height, so the display must have its new geometry first.
            MessageTitleField.setGeometry(m.left(), m.top(), MessageCanvas.width(), MessageCanvas.height() - 1);
            {
                // Colours are swapped while editing: the display's font colour becomes the field's
                // background, and EditFontColor the text on it.
                QPalette pal = MessageTitleField.Editor()->palette();
                pal.setColor(QPalette::Base, GlobalModule::FontColor);
                MessageTitleField.Editor()->setPalette(pal);
            }
            MessageTitleField.SetTextFont(GlobalModule::FontName, GlobalModule::FontSize);
            MessageTitleField.SetTextColor(EditFontColor);

            fault(step = QStringLiteral("VM"));
            const QRect v = rectOf(CompCoor[13]);
            VolumeMeter.setGeometry(v);
            // ZA2 has its meter drawn in its own picture, so the background is cut from there. The
            // other interfaces use separate meter pictures.
            if (same(GlobalModule::PreferredInterFace, "ZA2")) {
                platform::Picture meter(v.width(), v.height());
                meter.NewGraphics().DrawPicture(ActiveStateImage, 0, 0, v.width(), v.height(), v.left(), v.top(),
                                                v.width(), v.height());
                VolumeMeter.CachedImage = meter;
            } else {
                // The lit picture is loaded here for its size; the pixels come from the unlit one
                // chosen below.
                const platform::Picture& lit = need(platform::Picture::Project(QLatin1String(InterfaceTables::kMeterLit)));
                platform::Picture meter(lit.Width(), lit.Height());
                const char* unlit = same(GlobalModule::PreferredInterFace, "R Avazevazo")
                                        ? InterfaceTables::kMeterUnlitAvazevazo
                                        : InterfaceTables::kMeterUnlit;
                meter.NewGraphics().DrawPicture(need(platform::Picture::Project(QLatin1String(unlit))), 0, 0);
                VolumeMeter.CachedImage = meter;
            }
            VolumeMeter.ReDraw();

            fault(step = QStringLiteral("SB"));
            // A slide bar open in the old interface gives the meter back.
            if (!SlideArea.isHidden()) showVolumeMeter();
            SlideArea.hide();
            SlideArea.setGeometry(rectOf(CompCoor[14]));
            // SliderCanvas::Update returns at once while this picture is null, and it reads the
            // bar's position to copy the background behind it. Geometry and picture therefore both
            // come before the call.
            SlideArea.CachedImage = platform::Picture(width(), height());
            SlideArea.Update();
            SlideArea.ReDraw();

            fault(step = QStringLiteral("VC"));
            // Runs after the displays have been placed, because the knobs are positioned from
            // their coordinates.
            placeKnobs();
            buildKnobPictures();

            fault(step = QStringLiteral("WM"));
            if (platform::TargetWin32)
                Win32MenuBar.Initialize();
            else
                Win32MenuBar.hide();

            fault(step = QStringLiteral("UC"));
            UpdateCounters();
            MessageCanvas.CachedText = LocalizationModule::ksLoading() + QStringLiteral("...");
            MessageCanvas.ReDraw();
            MessageCanvas.show();
            SetToolTips();
            showLoaded();
            InitTransparency();
            update();
            // Set at the end, so a load that fails part way leaves the window marked closed until
            // the fallback load completes.
            GlobalModule::ZBWindowOpen = true;
            // Cleared after showLoaded, which reads it to decide whether the window slides in.
            GlobalModule::Deactivated = false;
        },
        [&](const platform::RuntimeException& e) {
            // Built before the name is replaced below, so the message names the interface that
            // failed and the step, for example "BG", where it did.
            const QString extra = GlobalModule::ShortLine(GlobalModule::PreferredInterFace) + QStringLiteral(" error ") +
                                  GlobalModule::GetError(e) + QStringLiteral(" at ") + step;
            GlobalModule::ZBMsg(134, extra, same(GlobalModule::PreferredInterFace, "ZA2"));
            GlobalModule::PreferredInterFace = QStringLiteral("ZA2");
            LoadPreferredInterface();
        });
}

void ZBWindow::placeKnobs()
{
    // Knobs open in the old interface: the meter that stepped aside for them comes back.
    if (!VolumeButton.isHidden()) showVolumeMeter();
    // Hidden after the test above, which relies on the old visibility to know whether the meter
    // has to return.
    VolumeButton.hide();
    TrebleButton.hide();
    BassButton.hide();
    // The last branch below keeps this y; the Plix and ZA2 branches overwrite it.
    VolumeButton.move(VolumeButton.x(), ChannelCanvas.y() + 1);
    const QString& name = GlobalModule::PreferredInterFace;
    if (same(name, "Plix")) {
        // Volume and bass over the channel display, treble over the message display: the
        // indicator light between the displays stays clear.
        const int top = ChannelCanvas.y() - 2;
        VolumeButton.move(41, top);
        BassButton.move(92, top);
        TrebleButton.move(181, top);
    } else if (same(name, "ZA2")) {
        // Component 14 is the slide bar's rectangle, so in ZA2 the knobs share the bar's top edge.
        const int top = field(CompCoor[14], 2);
        VolumeButton.move(31, top);
        BassButton.move(98, top);
        TrebleButton.move(172, top);
    } else {
        // The left margin that centres bass, a gap of 5 and treble in the message display. With a
        // display 180 wide and knobs of 51, it is 90 - 53.5 = 36.5, cut to 36. The volume knob is
        // shifted left of its display's centre by the same amount.
        const int d = int(MessageCanvas.width() / 2.0 - (BassButton.width() + 5 + TrebleButton.width()) / 2.0);
        VolumeButton.move(int(ChannelCanvas.width() / 2.0 - VolumeButton.width() / 2.0 + ChannelCanvas.x() + 2 - d),
                          VolumeButton.y());
        BassButton.move(MessageCanvas.x() + d, MessageCanvas.y() + 5);
        const int bassWidth = platform::Picture::Project(QStringLiteral("bassimage")).Width();
        TrebleButton.move(MessageCanvas.x() + d + bassWidth + 5, MessageCanvas.y() + 5);
    }
}

// Renders eight positions for each of the three knobs by recolouring copies of their templates. It
// reads the interface's font colours, so it must run again whenever these change.
void ZBWindow::buildKnobPictures()
{
    using platform::Picture;
    const Picture templates[] = {need(Picture::Project(QLatin1String(InterfaceTables::kKnobTemplates[0]))),
                                 need(Picture::Project(QLatin1String(InterfaceTables::kKnobTemplates[1]))),
                                 need(Picture::Project(QLatin1String(InterfaceTables::kKnobTemplates[2])))};
    // Index k ties a template to its array, so the order of kKnobTemplates has to match this one:
    // volume, bass, treble.
    platform::Array<Picture>* arrays[] = {&VolumeControl, &BassControl, &TrebleControl};
    const QColor display = GlobalModule::FontColor;
    const QColor edit = EditFontColor;
    // The first template's size bounds the pixel scan for all three pictures, so the templates
    // need to share one size.
    const int w = templates[0].Width();
    const int h = templates[0].Height();
    for (int i = 0; i <= 7; ++i) {
        Picture pictures[3];
        for (int k = 0; k < 3; ++k) {
            pictures[k] = Picture(templates[k].Width(), templates[k].Height());
            platform::Graphics g = pictures[k].NewGraphics();
            g.UseOldRenderer = true;
            g.DrawPicture(templates[k], 0, 0);
            pictures[k].SetTransparent(1);
            (*arrays[k])[i] = pictures[k];
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                for (Picture& p : pictures) {
                    // The colour is decided from the untouched copy of the template. An invalid
                    // result means that the pixel keeps its template colour.
                    const QColor c = KnobColour(p.Pixel(x, y), i, display, edit);
                    if (c.isValid()) p.SetPixel(x, y, c);
                }
            // A row takes microseconds; yielding after every pixel would cost the load 30 ms.
            yield();
        }
        yield();
    }
}

// Blue works as a threshold that rises with the step. A pixel with blue 192 is above the limit of
// 189 at step 0 and gets the edit colour; at step 3 the limit is 192 and it turns to the display
// colour. Blue 255 returns an invalid colour unless the limit reaches it, which steps 0 to 7
// (limits 189 to 196) do not.
QColor ZBWindow::KnobColour(const QColor& c, int step, const QColor& display, const QColor& edit)
{
    const int blue = c.blue();
    if ((c.red() == 0 && c.green() == 0 && blue == 0) || blue <= 189 + step) return display;
    if (blue != 255) return edit;
    return {};
}

void ZBWindow::showLoaded()
{
    // Left and top are copied before the first move, because Event_Moved writes the window's
    // current place back into these globals and the slide would overwrite them.
    const int left = GlobalModule::WindowLeft;
    const int menuTop = platform::Windows::AvailableGeometry().top();
    int top = GlobalModule::WindowTop;
    if (GlobalModule::WindowPeek == 1 && !GlobalModule::Deactivated) {
        move(left, menuTop - height());
        show();
        // Starts just above the usable area and comes down 4 pixels at a time with a 10 ms pause.
        // A window 354 high takes 89 moves, so the slide holds up the load for about 0.9 seconds.
        for (int t = menuTop - height(); t <= menuTop; t += 4) {
            move(left, t);
            QThread::msleep(10);
            platform::Windows::BringToFront(this);
            yield();
        }
        // The slide need not end exactly at the edge: from -354 in steps of 4 the last stop is -2.
        // Reading the real place keeps the final move from jumping.
        top = y();
    }
    // A saved place on a screen that has gone: the window comes back where it starts anew.
    const QRect placed(left, top, width(), height());
    bool reachable = false;
    for (const QRect& screen : platform::Windows::Screens()) {
        // A part of at least 5 by 5 pixels must lie on a single screen. On a screen ending at x
        // 1920, a left edge of 1915 still counts, 1916 does not.
        const QRect seen = placed.intersected(screen);
        if (seen.width() >= 5 && seen.height() >= 5) reachable = true;
    }
    if (!reachable) {
        GlobalModule::WindowLeft = platform::Windows::MainScreen().width() / 2 - 130;
        GlobalModule::WindowTop = 120;
        move(GlobalModule::WindowLeft, GlobalModule::WindowTop);
    } else {
        move(left, top);
    }
    show();
    platform::Windows::BringToFront(this);
}

// Needs the component's rectangle and cuts, so LoadInterfaceResources must have run. The control
// starts in state 1, the active picture.
void ZBWindow::InitializecCanvas(cCanvas& c, int component)
{
    c.setGeometry(rectOf(CompCoor[component]));
    Blit(c, component, 1);
    c.show();
}

// Swaps a control to another of its state pictures and redraws it. An index outside the table
// throws from Images before the control is touched.
void ZBWindow::Blit(cCanvas& c, int component, int state)
{
    c.CachedImage = Images(component, state);
    c.ReDraw();
}

void ZBWindow::Draw(platform::Graphics& g)
{
    if (!CachedBackground.IsNull()) g.DrawPicture(CachedBackground, 0, 0);
}

// ---------------------------------------------------------------- window events

bool ZBWindow::Event_MouseDown(int x, int y)
{
    // Both far edges are accepted, so a press at x equal to the width still counts as inside.
    if (x < 0 || y < 0 || x > width() || y > height()) return false;
    // Control, Alt and contextual clicks are left alone here, so they do not start moving the
    // window.
    const Qt::KeyboardModifiers held = EventModifiers();
    if ((held & (Qt::ControlModifier | Qt::AltModifier)) || EventIsContextual()) return false;
    const auto inside = [x, y](const QWidget& w) {
        return w.x() <= x && x <= w.x() + w.width() && w.y() <= y && y <= w.y() + w.height();
    };
    // The strip takes its own presses: no drag starts there.
    if (platform::TargetWin32 && Win32MenuBar.isVisible() && inside(Win32MenuBar)) return false;
    // The displays handle presses themselves. Zeroing the anchor drops the point of an earlier
    // drag.
    if (inside(ChannelCanvas) || inside(MessageCanvas)) {
        GlobalModule::InX = 0;
        GlobalModule::InY = 0;
        return false;
    }
    // The press point becomes the anchor from which Event_MouseDrag measures.
    GlobalModule::InX = x;
    GlobalModule::InY = y;
    return true;
}

void ZBWindow::Event_MouseDrag(int x, int y)
{
    const int menuTop = platform::Windows::AvailableGeometry().top();
    // The pointer is given relative to the window, so its distance from the anchor is what the
    // window still has to travel. With the anchor at y 40, the pointer at 55 and the window at
    // 100, the new top is 115.
    const int t = this->y() + (y - GlobalModule::InY);
    // The top stops at the edge of the usable area, so the window cannot be dragged up beyond it;
    // left, right and down are not limited here.
    move(this->x() + (x - GlobalModule::InX), t <= menuTop ? menuTop : t);
}

void ZBWindow::Event_Paint(platform::Graphics& g)
{
    // The trace line is written on the first paint alone; later repaints go straight to the
    // picture.
    if (!mPainted) {
        mPainted = true;
        platform::Trace::Write(QStringLiteral("recorder-shown"), {});
    }
    if (!ActiveStateImage.IsNull()) g.DrawPicture(ActiveStateImage, 0, 0);
}

void ZBWindow::Event_Moved()
{
    // Keeps the stored place in step with the window, so the next load shows it where it was last
    // moved.
    GlobalModule::WindowLeft = x();
    GlobalModule::WindowTop = y();
}

bool ZBWindow::Event_KeyDown(const QString&)
{
    // Keys typed into the title field are the field's, even those it passes on.
    QWidget* focused = focusWidget();
    if (focused && (focused == &MessageTitleField || MessageTitleField.isAncestorOf(focused))) return false;
    // The shortcut handler runs, yet the event still returns false, so the key is not reported as
    // consumed.
    KBShortcuts();
    return false;
}

void ZBWindow::Event_Open()
{
    // Drops the start-up backdrop from Layout; from here on Event_Paint draws the interface's
    // active picture.
    Backdrop = {};
    LoadPreferredInterface();
    GlobalModule::ZBWindowOpen = true;
}

void ZBWindow::Event_Close()
{
    // Playback is tested first, and a recording is stopped when nothing is playing. Both come
    // before the temporary file is deleted below.
    if (RecordingModule::PlayingNow) ZBQTPlayer.Stop();
    else if (RecordingModule::RecordingNow) RecordingModule::StopRecording();
    if (RecordingModule::RecordingsFolder) {
        platform::FolderItem tmp = RecordingModule::RecordingsFolder.Child(QStringLiteral("zb.tmp"));
        // An alias of that name is removed as well, even if Exists reports false for it.
        if (tmp.Exists() || tmp.IsAlias()) tmp.Delete();
    }
    // A mode other than off means a timed recording is still waiting, so the user is told before
    // it is cancelled.
    if (TimedRecordingTimer.Mode() != platform::Timer::ModeOff) {
        GlobalModule::ZBMsg(160);
        // The armed timer ends with the window.
        TimedRecordingTimer.SetMode(platform::Timer::ModeOff);
    }
    GlobalModule::ZBWindowOpen = false;
}

void ZBWindow::Event_CloseRequested()
{
    // As Hide Interface does.
    if (RecordingModule::RecordingNow) RecordingModule::StopRecording();
    // Closing by request just puts the window away: deleting zb.tmp and cancelling a waiting timed
    // recording are left to Event_Close.
    ToggleControls(QStringLiteral("Off"));
    hide();
}

// ---------------------------------------------------------------- timers and the player

void ZBWindow::TimedRecordingTimer_Action()
{
    namespace RM = RecordingModule;
    // Read before RecordMessage, which can change it. Without this earlier value, a recording that
    // was already running could be mistaken for the one started here.
    const bool wasRecording = RM::RecordingNow;
    // Set before the start so that the recording code already sees a timed recording; it is taken
    // back below if no recording begins.
    RM::TimedRecording = true;
    ToggleControls(QStringLiteral("On"));
    RM::RecordMessage();
    // One firing makes one attempt: the timer goes off whether or not the recording started.
    TimedRecordingTimer.SetMode(platform::Timer::ModeOff);
    // Only a recording this start began carries the limit. A refused start (a playback, a
    // sticky recording, a full channel) or one that toggled a running recording must leave
    // nothing armed that the next recording the user starts would inherit.
    const bool started = !wasRecording && RM::RecordingNow && RM::RecordingBy == RM::RecordingOwner::Recorder;
    // If a recording was already running when the timer fired, wasRecording is true and started is
    // false, so the flag and the duration are cleared whatever RecordMessage did.
    if (!started) {
        RM::TimedRecording = false;
        RM::TimedRecordingDuration = 0;
        TimedRecordingWindow::TimedStartRefused();
    }
}

// A contextual click that no canvas takes opens the menu bar's menus at the pointer.
void ZBWindow::ShowMenusAt(QPoint globalPos) { Menus::PopUpAllMenusAt(globalPos); }
