#pragma once
// The button-and-key help: four pages that tell, row by row, which recorder button and which
// key records, plays and manages messages, and a picture of a voice sticky with its parts
// named. A grid canvas over the pages draws the column headings and rules. While Control is
// held the first three pages show what each button or key does with Control or Option.
// The window only shows; it changes nothing.

#include "help/PaintedCanvas.h"
#include "platform/Line.h"
#include "platform/RectangleShape.h"
#include "platform/Separator.h"
#include "platform/StaticText.h"
#include "platform/TabPanel.h"
#include "platform/Timer.h"

#include <QWidget>

#include <array>
#include <memory>

class ZembroltHelpWindow : public QWidget {
public:
    ZembroltHelpWindow();
    ~ZembroltHelpWindow() override;

    // The one window: the open one, else a new one (centred, shown).
    static ZembroltHelpWindow& Instance();
    static bool Exists();
    // The Help menu's command: shows it, bringing an open one to the front where it is.
    static void ShowWindow();
    // Whether Control counts as held: the key is down now, or a contextual click is going on.
    static bool ControlHeld();

    bool HelpCanvasCleared = false;

    // Members of the control arrays (StaticTexts 0, 5, 7, 12 to 16, 18, 20 to 25; StickyLines
    // 1 to 8); asking for another index is a programming error.
    platform::StaticText& StaticTexts(int index) const;
    platform::Line& StickyLines(int index) const;

    platform::Separator Separators0;
    platform::TabPanel TabPanel1;

    // Recording Messages
    PaintedCanvas RecordButtonCanvas;
    PaintedCanvas ReturnKeyCanvas;
    platform::StaticText FunctionRecordText;
    platform::StaticText RSMText1;
    platform::StaticText RSMCtrlRecordingText;
    PaintedCanvas SendButtonCanvas;
    PaintedCanvas AtKeyCanvas;
    platform::StaticText FunctionSendText;
    platform::StaticText RSMText2;
    PaintedCanvas PKeyCanvas;
    platform::StaticText FunctionPauseText;
    platform::StaticText RSMText3;

    // Playing Messages
    PaintedCanvas spacekKeyCanvas;
    platform::StaticText FunctionPlayText;
    platform::StaticText PMText1;
    platform::StaticText PMCtrlText1;
    PaintedCanvas leftArrowKeyCanvas;
    platform::StaticText FunctionRewindText;
    platform::StaticText PMText2;
    platform::StaticText PMCtrlText2;
    PaintedCanvas rightArrowKeyCanvas;
    platform::StaticText FunctionForwardText;
    platform::StaticText PMText3;
    platform::StaticText PMCtrlText3;
    PaintedCanvas BTKeyCanvas;
    platform::StaticText FunctionSlidebarText;
    platform::RectangleShape sliderRectangle;
    platform::StaticText SlidebarUpArrowText;
    platform::StaticText PMText4;
    platform::StaticText PMCtrlText4;
    PaintedCanvas iKeyCanvas;
    platform::StaticText FunctionSoundControlText;
    platform::StaticText PMText5;

    // Managing Messages
    platform::StaticText MMButtonText;
    platform::StaticText MMFunctionText;
    platform::StaticText MMText1;
    platform::StaticText MMCtrlText1;
    PaintedCanvas CKeyCanvas;
    PaintedCanvas MKeyCanvas;
    PaintedCanvas deleteKeyCanvas;
    PaintedCanvas DownArrowCanvas;
    PaintedCanvas UpArrowCanvas;
    platform::StaticText MMText2;
    platform::StaticText MMCtrlText2;
    platform::StaticText MMText3;
    platform::StaticText MMText4;

    // Voice Stickies
    PaintedCanvas StickyCanvas;

    platform::Timer ControlHelpTimer;
    // The grid over the pages, above every other control.
    PaintedCanvas HelpCanvas;

    // The handlers.
    void StaticTexts_Open(int index);
    void TabPanel1_Change();
    void MMButtonText_Open();
    void MMFunctionText_Open();
    void StickyCanvas_Paint(platform::Graphics& g);
    void StickyLines_Open(int index);
    void RecordButtonCanvas_Open();
    void SendButtonCanvas_Open() {}
    void SendButtonCanvas_Paint(platform::Graphics& g);
    void BTKeyCanvas_Paint(platform::Graphics& g);
    void ControlHelpTimer_Action();
    void HelpCanvas_Paint(platform::Graphics& g);
    void AddMenuHandlers() {}
    void Event_Close();
    void Event_Open();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void createStickyPage();
    void showControlTexts(bool control);

    std::array<std::unique_ptr<platform::StaticText>, 26> mStaticTexts;
    std::array<std::unique_ptr<platform::Line>, 9> mStickyLines;
    bool mClosed = false;
    // Whether the last paints drew the blue Control look.
    bool mHeadingDrawn = false;
    bool mLegendDrawn = false;
};
