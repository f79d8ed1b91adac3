#include "recorder/window/SliderCanvas.h"

#include "core/GlobalModule.h"
#include "platform/MovieFile.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "recording/RecordingModule.h"

#include <cmath>
#include <numbers>

namespace {

// A Double as a whole pixel: truncated toward zero.
int whole(double v) { return int(v); }

}  // namespace

SliderCanvas::SliderCanvas(QWidget* parent) : platform::Canvas(parent) { SetTakesMouse(true); }

ZBWindow& SliderCanvas::recorder()
{
    // The recorder the bar lies on; a bar on its own reads the recorder's one instance.
    if (auto* w = dynamic_cast<ZBWindow*>(window())) return *w;
    return platform::Implicit<ZBWindow>();
}

void SliderCanvas::Draw(platform::Graphics& g)
{
    if (!CachedImage.IsNull()) g.DrawPicture(CachedImage, 0, 0);
}

void SliderCanvas::ReDraw() { repaint(); }

QString SliderCanvas::TimeText(bool haveFile, double position)
{
    return haveFile ? GlobalModule::ConvertTime(position) : QStringLiteral("n o  m s g");
}

int SliderCanvas::ThumbX(double position, double duration, int width, bool haveMovie)
{
    double x = 0;
    if (haveMovie && duration > 0 && std::isfinite(duration)) x = whole(position * (width - kThumbSize) / duration);
    const double half = kThumbSize / 2 + 2;
    if (x < half) return whole(half);
    if (x > width - half) return whole(width - half);
    return int(x);
}

double SliderCanvas::SeekPosition(int x, double duration, int width)
{
    return width > 0 ? x * duration / width : 0;
}

void SliderCanvas::Update()
{
    if (CachedImage.IsNull()) return;
    ZBWindow& w = recorder();
    const int W = width(), H = height();
    platform::Graphics g = CachedImage.NewGraphics();
    g.Antialias = Antialias;
    if (!w.ActiveStateImage.IsNull()) g.DrawPicture(w.ActiveStateImage, 0, 0, W, H, x(), y(), W, H);
    g.ForeColor = GlobalModule::FontColor;

    const bool haveFile = !RecordingModule::ActiveRecordingFile.IsNil();
    const double position = w.ZBQTPlayer.Position();
    const QString s = TimeText(haveFile, position);
    g.TextFont = QStringLiteral("04b-08");
    g.TextSize = 6;
    g.DrawString(s, whole(W / 2.0 - g.StringWidth(s) / 2), g.StringHeight(s, 999));

    const int h = g.StringHeight(s, 99);
    g.DrawRoundRect(0, h + 1, W, 11, 6, 6);

    // Only the movie as far as it is open: painting opens no file (the bar's opening did).
    const auto& movie = RecordingModule::ActiveRecording;
    const int tx = ThumbX(position, movie ? movie->Duration() : 0, W, haveFile && movie);
    g.DrawRectShape(tx, kThumbY, kThumbSize, kThumbSize, std::numbers::pi / 4, 1);
}

bool SliderCanvas::Event_MouseDown(int, int) { return true; }

void SliderCanvas::Event_MouseDrag(int x, int)
{
    ZBWindow& w = recorder();
    // No box in the middle of a drag: the bar's opening has opened the movie already.
    const auto& movie = RecordingModule::ActiveRecording;
    if (movie && w.ZBQTPlayer.PlayerType == 1) w.ZBQTPlayer.SetPosition(SeekPosition(x, movie->Duration(), width()));
    Update();
    ReDraw();
}
