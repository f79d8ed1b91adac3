#pragma once
// ZBWindow: the recorder window. A borderless window whose whole face comes from one of the
// built-in interfaces; it owns every picture of the interface in use (the four full-window
// pictures, the cut state pictures of each component, the knob pictures), and its
// component canvases only show what it hands them.

#include "otherplatform/Win32MenuCanvas.h"
#include "platform/Array.h"
#include "platform/BorderlessWindow.h"
#include "platform/Canvas.h"
#include "platform/EditField.h"
#include "platform/MoviePlayer.h"
#include "platform/Picture.h"
#include "platform/PressWatcher.h"
#include "platform/StaticText.h"
#include "platform/Timer.h"
#include "recorder/skin/cCanvas.h"
#include "recorder/skin/ccCanvas.h"
#include "recorder/window/SliderCanvas.h"

#include <QColor>
#include <QPoint>

#include <functional>
#include <memory>

class ZBWindow : public platform::BorderlessWindow {
public:
    ZBWindow();
    ~ZBWindow() override;

    // ---- Window properties
    int TimerToggle = 0;
    int SoundLevel = 0;
    int mMeterLit = -1;            // lit columns of the meter's picture as last drawn
    qint64 mMeterPicture = 0;      // that picture's cache key after the drawing
    platform::Array<QString> CompCoor{16};
    platform::Picture ActiveStateImage;
    platform::Picture ClickedStateImage;
    QColor EditFontColor;
    platform::Picture InactiveStateImage;
    // Images(component, state): the cut state pictures, components 0..15, states 0..5.
    platform::Picture& Images(int component, int state);
    bool MouseInPB = false;
    bool MouseInRB = false;
    platform::Array<platform::Picture> BassControl{7};
    platform::Array<platform::Picture> TrebleControl{7};
    platform::Array<platform::Picture> VolumeControl{7};
    platform::Picture CachedBackground;
    platform::Picture RolloverStateImage;
    bool AtMenuOpen = false;

    // ---- Controls, in creation order (a later one lies above an earlier one)
    platform::Timer IdleTimer{50, platform::Timer::ModeMultiple};
    platform::MoviePlayer ZBQTPlayer;
    platform::StaticText TotalMessagesCounter{this};
    platform::Timer ClickTimer{100};
    cCanvas IndicatorLight{this};
    cCanvas DeleteButton{this};
    cCanvas ChannelButton{this};
    cCanvas ForwardButton{this};
    cCanvas CCloseButton{this};
    cCanvas RewindButton{this};
    cCanvas iButton{this};
    cCanvas aButton{this};
    cCanvas RecordButton{this};
    cCanvas PlayButton{this};
    platform::Timer SliderTimer{100};
    platform::EditField MessageTitleField{this};
    platform::Timer RecordingTimer{250};
    platform::Canvas VolumeButton{this};
    platform::Canvas TrebleButton{this};
    platform::Canvas BassButton{this};
    platform::Timer TimedRecordingTimer{10000};
    platform::Timer EQTimer{200};
    cCanvas VolumeMeter{this};
    platform::Canvas EQ{this};
    ccCanvas ChannelCanvas{this};
    ccCanvas MessageCanvas{this};
    platform::Timer VolumeLevelTimer{100, platform::Timer::ModeMultiple};
    Win32MenuCanvas Win32MenuBar{this};
    cCanvas MMinimizeButton{this};
    SliderCanvas SlideArea{this};
    platform::Timer KeepPlayingTimer{1000};

    // ---- Control event handlers
    void ZBQTPlayer_Stop();
    void ZBQTPlayer_Play();
    void ZBQTPlayer_Open();
    void ClickTimer_Action();
    void DeleteButton_MouseMove(int x, int y);
    void DeleteButton_MouseExit();
    void DeleteButton_MouseUp(int x, int y);
    bool DeleteButton_MouseDown(int x, int y);
    void ChannelButton_MouseMove(int x, int y);
    void ChannelButton_MouseExit();
    void ChannelButton_MouseUp(int x, int y);
    bool ChannelButton_MouseDown(int x, int y);
    void ForwardButton_MouseMove(int x, int y);
    void ForwardButton_MouseExit();
    void ForwardButton_MouseUp(int x, int y);
    bool ForwardButton_MouseDown(int x, int y);
    void CCloseButton_MouseExit() {}
    void CCloseButton_MouseEnter() {}
    void CCloseButton_MouseUp(int, int) {}
    bool CCloseButton_MouseDown(int, int) { return false; }
    void RewindButton_MouseMove(int x, int y);
    void RewindButton_MouseExit();
    void RewindButton_MouseUp(int x, int y);
    bool RewindButton_MouseDown(int x, int y);
    void iButton_MouseMove(int x, int y);
    void iButton_MouseExit();
    void iButton_MouseUp(int x, int y);
    bool iButton_MouseDown(int x, int y);
    void aButton_MouseMove(int x, int y);
    void aButton_MouseExit();
    void aButton_MouseUp(int x, int y);
    bool aButton_MouseDown(int x, int y);
    void RecordButton_MouseMove(int x, int y);
    void RecordButton_MouseExit();
    void RecordButton_MouseUp(int x, int y);
    bool RecordButton_MouseDown(int x, int y);
    void PlayButton_MouseMove(int x, int y);
    void PlayButton_MouseExit();
    void PlayButton_MouseUp(int x, int y);
    bool PlayButton_MouseDown(int x, int y);
    void SliderTimer_Action();
    void MessageTitleField_LostFocus();
    bool MessageTitleField_KeyDown(const platform::Key& key);
    void RecordingTimer_Action();
    bool VolumeButton_MouseDown(int x, int y);
    bool TrebleButton_MouseDown(int x, int y);
    bool BassButton_MouseDown(int x, int y);
    void TimedRecordingTimer_Action();
    void EQTimer_Action();
    bool ChannelCanvas_MouseDown(int x, int y);
    // A contextual click: the items appended to `base`, true to show them.
    bool ChannelCanvas_ConstructContextualMenu(QStringList& base, int x, int y);
    bool ChannelCanvas_ContextualMenuAction(const QString& hitItem);
    void MessageCanvas_MouseDrag(int, int) {}
    bool MessageCanvas_MouseDown(int x, int y);
    void MessageCanvas_MouseUp(int x, int y);
    void MessageCanvas_Open() {}
    bool MessageCanvas_ConstructContextualMenu(QStringList& base, int x, int y);
    bool MessageCanvas_ContextualMenuAction(const QString& hitItem);
    void VolumeLevelTimer_Action();
    void MMinimizeButton_MouseExit() {}
    void MMinimizeButton_MouseEnter() {}
    void MMinimizeButton_MouseUp(int, int) {}
    bool MMinimizeButton_MouseDown(int, int) { return false; }
    void KeepPlayingTimer_Action();

    // ---- Window events
    void Event_MouseDrag(int x, int y) override;
    void Event_Paint(platform::Graphics& g) override;
    void Event_Moved() override;
    bool Event_MouseDown(int x, int y) override;
    void Event_Close() override;
    bool Event_KeyDown(const QString& key) override;
    void Event_Open() override;

    // ---- Public operations
    void ToggleSoundControls();
    void ToggleSlider(const QString& state);
    void UpdateCounters();
    virtual void LoadPreferredInterface();
    void LoadInterfaceResources();
    void SetToolTips();
    void KBShortcuts();
    void ForwardMessage();
    void RewindMessage();
    void SendVoiceMail();
    void DeleteLastMessage();
    void DeleteChannelMessages();
    void DeleteAllMessages();
    void channelDecrement();
    void LoadComponentResources(int component, const platform::Picture& mask);
    void Blit(cCanvas& c, int component, int state);
    void InitializecCanvas(cCanvas& c, int component);
    void Draw(platform::Graphics& g);
    void ReDraw() { update(); }
    void LoadBuiltinComponentCoordinates();
    void ToggleControls(const QString& state);
    void ToggleMessageTitling();
    void channelIncrement();
    void SendviaOutlookOLEObject_Interactively() {}
    void OpenAtMenu();
    void InitTransparency() {}
    // The menu bar as a pop-up, for a contextual click that no control took.
    void ShowMenusAt(QPoint globalPos);

    // The colour of a knob template's pixel in knob picture `step` (0..7): the display colour
    // for black and for grey levels up to 189 + step, the edit colour for the other tones;
    // an invalid colour leaves the pixel as it is (white, and any pure blue).
    // The tray icon's picture: the status title while a recording runs and the status item
    // exists, else the equalizer while the recorder plays with the equalizer in the Dock,
    // else the program's own icon.
    void UpdateTrayPicture();
    // Draws SoundLevel into the meter's picture: the unlit meter, the lit part over it. Only
    // the columns between the level last drawn and this one change, unless the picture was
    // replaced since; returns the part of the meter that changed.
    QRect DrawMeter();
    // The bars of eight band levels into the equalizer picture and its mask.
    static void DrawEqualizer(const QByteArray& levels, platform::Picture& pict, platform::Picture& mask);
    // The message manager's player movie and equalizer display, while the manager is open.
    std::function<std::shared_ptr<platform::MovieFile>()> ManagerMovie;
    std::function<void(const platform::Picture&)> ShowManagerEQ;

    static QColor KnobColour(const QColor& c, int step, const QColor& display, const QColor& edit);

    // Tests: called at the start of each step of an interface load with its step code
    // ("LR", "BG", ...), inside the resource load with "resources", inside the coordinates
    // with "coordinates" and when component n is cut with "component n"; a test throws
    // from it to make that step fail.
    std::function<void(const QString& where)> FaultHook;
    // Tests: each call that a button, key or display menu makes of an operation of this
    // window, of the engine or of another window is named here first ("ForwardMessage",
    // "RecordMessage", ...); answering true stands in for it, so the call is not made.
    std::function<bool(const QString& operation)> CallHook;
    bool StoodIn(const QString& operation) const { return CallHook && CallHook(operation); }

protected:
    void Event_ContextualClick(const QPoint& global) override { ShowMenusAt(global); }
    void Event_CloseRequested() override;

private:
    void Layout();
    void CreateControls();
    void fault(const QString& where);
    void buildKnobPictures();
    void placeKnobs();
    // The meter back in its place, its timer running when the user has it on.
    void showVolumeMeter();
    // While the knobs show, a meter that would lie over them is hidden.
    void meterStepsAsideForKnobs();
    void showLoaded();
    platform::Picture mImages[16][6];
    // Stepping, titling and deletion (their own files)
    void closeOverlays();
    void makeSteppedCurrent(int emptySlotMessage);
    void stepChannel(bool down);
    void loadCurrentIntoPlayer();
    void setUpTitleField();
    void dropTitling();
    std::unique_ptr<platform::PressWatcher> mTitlePresses;
    bool mPainted = false;
    // The T key opened the title field and has not been let go: its repeats type nothing.
    bool mTitleOpenedByKey = false;
    bool mEQFailed = false;   // the failure box of the equalizer shown in this playback
};
