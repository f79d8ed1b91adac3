#pragma once
// The quick-start window: a picture of the recorder dressed to look live, with callouts
// that explain its parts. It changes nothing; clicks and keys in it do nothing.

#include "help/PaintedCanvas.h"
#include "platform/Canvas.h"
#include "platform/StaticText.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QuickStartWindow : public QWidget {
public:
    QuickStartWindow();
    ~QuickStartWindow() override;

    PaintedCanvas ImageCanvas;
    platform::StaticText StaticText_Menu;
    platform::StaticText StaticText_channel;
    platform::StaticText StaticText_message;
    platform::Canvas RecordingTooltipRectangle;
    PaintedCanvas Canvas1;
    platform::StaticText StaticText_ChannelButton;
    platform::StaticText StaticText_ModeButton;
    platform::StaticText StaticText_SendButton;
    std::array<std::unique_ptr<platform::StaticText>, 13> HelpText;
    platform::StaticText StaticTexts7;
    platform::StaticText RecordTooltipText;
    // The brackets and the lines, drawn above every control.
    PaintedCanvas Overlay;

    // The one window: the open one, else a new one (centred, shown).
    static QuickStartWindow& Instance();
    static bool Exists();
    // The Help menu's command: shows it without moving an open one.
    static void ShowWindow();
    // The recorder's Ctrl+/: top 80, centred across the main screen, in front.
    static void ShowFromRecorder();

    void ImageCanvas_Paint(platform::Graphics& g);
    void Canvas1_Paint(platform::Graphics& g);
    void Overlay_Paint(platform::Graphics& g);

protected:
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool mClosed = false;
};
