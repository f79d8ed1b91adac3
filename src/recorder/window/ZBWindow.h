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
#include "platform/StaticText.h"
#include "platform/Timer.h"
#include "recorder/skin/cCanvas.h"
#include "recorder/skin/ccCanvas.h"
#include "recorder/window/SliderCanvas.h"

#include <QColor>
#include <QPoint>

#include <functional>

class ZBWindow : public platform::BorderlessWindow {
public:
    ZBWindow();
    ~ZBWindow() override;

    // ---- Window properties
    int TimerToggle = 0;
    int SoundLevel = 0;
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
    void ZBQTPlayer_Open() {}
    void ClickTimer_Action() {}
    void DeleteButton_MouseMove(int, int) {}
    void DeleteButton_MouseExit() {}
    void DeleteButton_MouseUp(int, int) {}
    bool DeleteButton_MouseDown(int, int) { return false; }
    void ChannelButton_MouseMove(int, int) {}
    void ChannelButton_MouseExit() {}
    void ChannelButton_MouseUp(int, int) {}
    bool ChannelButton_MouseDown(int, int) { return false; }
    void ForwardButton_MouseMove(int, int) {}
    void ForwardButton_MouseExit() {}
    void ForwardButton_MouseUp(int, int) {}
    bool ForwardButton_MouseDown(int, int) { return false; }
    void CCloseButton_MouseExit() {}
    void CCloseButton_MouseEnter() {}
    void CCloseButton_MouseUp(int, int) {}
    bool CCloseButton_MouseDown(int, int) { return false; }
    void RewindButton_MouseMove(int, int) {}
    void RewindButton_MouseExit() {}
    void RewindButton_MouseUp(int, int) {}
    bool RewindButton_MouseDown(int, int) { return false; }
    void iButton_MouseMove(int, int) {}
    void iButton_MouseExit() {}
    void iButton_MouseUp(int, int) {}
    bool iButton_MouseDown(int, int) { return false; }
    void aButton_MouseMove(int, int) {}
    void aButton_MouseExit() {}
    void aButton_MouseUp(int, int) {}
    bool aButton_MouseDown(int, int) { return false; }
    void RecordButton_MouseMove(int, int) {}
    void RecordButton_MouseExit() {}
    void RecordButton_MouseUp(int, int) {}
    bool RecordButton_MouseDown(int x, int y);
    void PlayButton_MouseMove(int, int) {}
    void PlayButton_MouseExit() {}
    void PlayButton_MouseUp(int, int) {}
    bool PlayButton_MouseDown(int x, int y);
    void SliderTimer_Action() {}
    void MessageTitleField_LostFocus() {}
    bool MessageTitleField_KeyDown(const platform::Key&) { return false; }
    void RecordingTimer_Action();
    bool VolumeButton_MouseDown(int, int) { return false; }
    bool TrebleButton_MouseDown(int, int) { return false; }
    bool BassButton_MouseDown(int, int) { return false; }
    void TimedRecordingTimer_Action();
    void EQTimer_Action() {}
    bool ChannelCanvas_MouseDown(int, int) { return false; }
    bool ChannelCanvas_ConstructContextualMenu(const QPoint&) { return false; }
    void ChannelCanvas_ContextualMenuAction(const QString&) {}
    void MessageCanvas_MouseDrag(int, int) {}
    bool MessageCanvas_MouseDown(int, int) { return false; }
    void MessageCanvas_MouseUp(int, int) {}
    void MessageCanvas_Open() {}
    bool MessageCanvas_ConstructContextualMenu(const QPoint&) { return false; }
    void MessageCanvas_ContextualMenuAction(const QString&) {}
    void VolumeLevelTimer_Action() {}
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
    void SetToolTips() {}
    void KBShortcuts();
    void ForwardMessage() {}
    void RewindMessage() {}
    void SendVoiceMail() {}
    void DeleteLastMessage() {}
    void DeleteChannelMessages() {}
    void DeleteAllMessages() {}
    void channelDecrement() {}
    void LoadComponentResources(int component, const platform::Picture& mask);
    void Blit(cCanvas& c, int component, int state);
    void InitializecCanvas(cCanvas& c, int component);
    void Draw(platform::Graphics& g);
    void ReDraw() { update(); }
    void LoadBuiltinComponentCoordinates();
    void ToggleControls(const QString& state);
    void ToggleMessageTitling() {}
    void channelIncrement() {}
    void SendviaOutlookOLEObject_Interactively() {}
    void OpenAtMenu() {}
    void InitTransparency() {}
    // The menu bar as a pop-up, for a contextual click that no control took.
    void ShowMenusAt(QPoint globalPos);

    // The colour of a knob template's pixel in knob picture `step` (0..7): the display colour
    // for black and for grey levels up to 189 + step, the edit colour for the other tones;
    // an invalid colour leaves the pixel as it is (white, and any pure blue).
    static QColor KnobColour(const QColor& c, int step, const QColor& display, const QColor& edit);

    // Tests: called at the start of each step of an interface load with its step code
    // ("LR", "BG", ...), inside the resource load with "resources", inside the coordinates
    // with "coordinates" and when component n is cut with "component n"; a test throws
    // from it to make that step fail.
    std::function<void(const QString& where)> FaultHook;

protected:
    void Event_ContextualClick(const QPoint& global) override { ShowMenusAt(global); }
    void Event_CloseRequested() override;

private:
    void Layout();
    void CreateControls();
    void fault(const QString& where);
    void buildKnobPictures();
    void placeKnobs();
    void showLoaded();
    platform::Picture mImages[16][6];
    bool mPainted = false;
};
