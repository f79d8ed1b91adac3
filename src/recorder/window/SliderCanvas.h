#pragma once
// SliderCanvas: the recorder's playback position bar. Update renders the elapsed time, the
// track and the diamond thumb into CachedImage (as large as the whole window, given a new one
// by every interface load); painting only copies that picture. Dragging across it seeks the
// recorder's player.

#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QString>

class ZBWindow;

class SliderCanvas : public platform::Canvas {
public:
    explicit SliderCanvas(QWidget* parent = nullptr);

    int Inx = 0;
    double Slidex = 0;
    platform::Picture CachedImage;
    int mTestCounter = 0;
    double mLastPosition = 0;

    void Draw(platform::Graphics& g);
    // Copies the picture onto the screen now, not at the next paint event.
    void ReDraw();
    // Renders the bar from the recorder's player into CachedImage; the screen is untouched.
    void Update();

    // Smooth edges on the track and the thumb (tests turn it off to find whole pixels).
    bool Antialias = true;

    static constexpr double kThumbSize = 6.3;
    // The thumb's centre for a player at `position` of a movie of `duration` seconds in a bar
    // `width` wide; without a movie (or its duration unknown) it stands at the left limit.
    static int ThumbX(double position, double duration, int width, bool haveMovie);
    static constexpr int kThumbY = int(9 + kThumbSize / 2);
    // The player position a drag at x asks for.
    static double SeekPosition(int x, double duration, int width);
    static QString TimeText(bool haveFile, double position);

protected:
    void Event_Paint(platform::Graphics& g) override { Draw(g); }
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int, int) override {}

private:
    ZBWindow& recorder();
};
