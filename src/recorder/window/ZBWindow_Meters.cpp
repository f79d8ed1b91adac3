// What the recorder measures and shows: the recording's progress, the input level meter,
// the sound knobs and the equalizer, and the tray icon's picture that follows them.

#include "recorder/window/ZBWindow.h"

#include "core/GlobalModule.h"
#include "menus/MacOSModule.h"
#include "platform/RuntimeException.h"
#include "platform/Sound.h"
#include "platform/SoundGrabber.h"
#include "platform/SystemTray.h"
#include "recorder/skin/InterfaceTables.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <algorithm>

namespace {

const QString kStatusTitle = QStringLiteral("\u00AB\u25CA\u00BB");
const QString kStatusBlink = QStringLiteral("\u00AB+\u00BB");

bool named(const char* name) { return GlobalModule::PreferredInterFace.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

bool statusItemOpen() { return MacOSModule::s && MacOSModule::s->Available() && !MacOSModule::s->Closed(); }

void setStatusTitle(const QString& title)
{
    if (MacOSModule::s) MacOSModule::s->SetTitle(title);
}

// A knob picture index from its value; stored values outside the knob's own range stay
// on the first or last picture.
int knobIndex(int v) { return std::clamp(v, 0, 7); }

// The equalizer with its mask applied: white where no bar stands is see-through.
QImage maskedEqualizer()
{
    QImage shown = GlobalModule::EQPict.convertToFormat(QImage::Format_ARGB32);
    const QImage& mask = GlobalModule::EQPictMask;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (x >= mask.width() || y >= mask.height() || qGray(mask.pixel(x, y)) > 127) shown.setPixel(x, y, 0);
    return shown;
}

// The status title drawn as the tray's picture.
QImage titlePicture(const QString& title)
{
    platform::Picture p(32, 32);
    platform::Graphics g = p.NewGraphics();
    g.ForeColor = QColor(32, 36, 44);
    g.FillRect(0, 0, 32, 32);
    g.ForeColor = Qt::white;
    g.TextFont = QStringLiteral("System");
    g.TextSize = 14;
    g.Bold = true;
    const double w = g.StringWidth(title);
    g.DrawString(title, int((32 - w) / 2), 21);
    return p.Image();
}

// Gives a display its text; one whose text stays as it was is not drawn again.
void showText(ccCanvas& display, const QString& counter, const QString& text)
{
    if (display.CachedCounter == counter && display.CachedText == text) return;
    display.CachedCounter = counter;
    display.CachedText = text;
    display.ReDraw();
}

}  // namespace

// ---------------------------------------------------------------- recording progress

void ZBWindow::RecordingTimer_Action()
{
    const QDateTime now = QDateTime::currentDateTime();
    if (!RecordingModule::RecordingNow) {
        RecordingTimer.SetMode(platform::Timer::ModeOff);
        TimerToggle = 0;
        setStatusTitle(kStatusTitle);
        UpdateCounters();
        UpdateTrayPicture();
        return;
    }
    ++TimerToggle;
    if (!GlobalModule::ZBWindowOpen || GlobalModule::Deactivated) {
        setStatusTitle(TimerToggle % 4 == 0 ? kStatusBlink : kStatusTitle);
        UpdateTrayPicture();
        return;
    }
    if (RecordingModule::PausedNow) {
        RecordingModule::RecordingStartTime = now;
        // The same word in every language.
        showText(ChannelCanvas, ChannelCanvas.CachedCounter, QStringLiteral("Paused"));
        Blit(IndicatorLight, 7, 1 + TimerToggle % 4);
        return;
    }
    const int ch = GlobalModule::Channel;
    const QString name = (ch >= 0 && ch <= 11) ? GlobalModule::ChannelName[ch] : QString();
    if (GlobalModule::ChannelNaming == 1 && !name.isEmpty())
        showText(ChannelCanvas, GlobalModule::ChannelNumbering == 1 ? QString::number(ch) : QString(), name);
    else
        showText(ChannelCanvas, {}, LocalizationModule::ksChannel() + QLatin1Char(' ') + QString::number(ch));
    const double elapsed =
        RecordingModule::mPrePausedRecordingTime + double(RecordingModule::RecordingStartTime.msecsTo(now)) / 1000.0;
    // The time changes once a second, the channel not at all: four ticks a second redraw
    // neither more often.
    showText(MessageCanvas, MessageCanvas.CachedCounter, GlobalModule::ConvertTime(double(qint64(elapsed))));
}

// ---------------------------------------------------------------- the input level meter

void ZBWindow::VolumeLevelTimer_Action()
{
    if (VolumeMeter.CachedImage.IsNull()) {
        VolumeLevelTimer.SetMode(platform::Timer::ModeOff);
        return;
    }
    // A dimmed or hidden meter has nothing to show: it reads nothing, and the input's lease
    // runs out unless a recording holds it.
    if (GlobalModule::Deactivated || !isVisible()) return;
    const std::shared_ptr<platform::SoundGrabber> grabber = RecordingModule::q;
    if (!grabber) return;
    grabber->SetSoundLevelMeterEnabled(true);
    const int level = grabber->GetSoundLevelMeterValue();
    if (SoundLevel == level + 1) return;
    SoundLevel = level + 1;

    // Only the columns that changed are drawn and shown again.
    const QRect changed = DrawMeter();
    if (!changed.isEmpty()) VolumeMeter.update(changed);
}

QRect ZBWindow::DrawMeter()
{
    const bool za2 = named("ZA2");
    const platform::Picture lit =
        za2 ? ClickedStateImage : platform::Picture::Project(QLatin1String(InterfaceTables::kMeterLit));
    const platform::Picture unlit =
        za2 ? ActiveStateImage
            : platform::Picture::Project(QLatin1String(named("R Avazevazo") ? InterfaceTables::kMeterUnlitAvazevazo
                                                                            : InterfaceTables::kMeterUnlit));
    // ZA2 cuts its meter out of the window's own pictures, the others have pictures of their own.
    const int W = za2 ? VolumeMeter.width() : lit.Width(), H = za2 ? VolumeMeter.height() : lit.Height();
    const int X = za2 ? VolumeMeter.x() : 0, Y = za2 ? VolumeMeter.y() : 0;
    const int w = SoundLevel * W / 256;
    const bool whole = mMeterLit < 0 || VolumeMeter.CachedImage.Image().cacheKey() != mMeterPicture;
    const int from = whole ? 0 : std::min(w, mMeterLit);
    const int to = whole ? W : std::max(w, mMeterLit);
    if (to <= from) return {};
    {
        platform::Graphics g = VolumeMeter.CachedImage.NewGraphics();
        g.UseOldRenderer = true;
        if (whole && !za2) g.DrawPicture(unlit, 0, 0);
        else g.DrawPicture(unlit, from, 0, to - from, H, X + from, Y, to - from, H);
        const int litTo = std::min(w, to);
        if (litTo > from) g.DrawPicture(lit, from, 0, litTo - from, H, X + from, Y, litTo - from, H);
    }
    mMeterLit = w;
    mMeterPicture = VolumeMeter.CachedImage.Image().cacheKey();
    return whole ? QRect(0, 0, VolumeMeter.width(), VolumeMeter.height()) : QRect(from, 0, to - from, H);
}

// ---------------------------------------------------------------- the sound knobs

bool ZBWindow::VolumeButton_MouseDown(int x, int)
{
    const std::shared_ptr<platform::MovieFile> movie = RecordingModule::CurrentMovie();
    if (!movie) return false;
    const int track = movie->SoundTrack(1);
    if (track == 0) return false;
    int v = movie->TrackVolume(track) / 64 * 64;
    if (x < VolumeButton.Backdrop.Width() / 2.0) {
        if (v < 64) return false;
        v -= 64;
    } else {
        if (v > 384) return false;
        v += 64;
    }
    movie->SetTrackVolume(track, v);
    // Heard at once, and by the next playback of this message while it stays loaded.
    if (ZBQTPlayer.Movie() && ZBQTPlayer.Movie()->Path() == movie->Path()) ZBQTPlayer.SetTrackVolume(v);
    if (!RecordingModule::PlayingNow) movie->CommitChanges();
    else GlobalModule::VolumeChanged = true;
    VolumeButton.SetBackdrop(VolumeControl[knobIndex(v / 64)]);
    return false;
}

namespace {

// One click on a tone knob: a step of 85 within -255..255, heard at once; false when there
// is no current message or the bound stops it.
bool toneClick(int x, int& value, platform::Canvas& knob, platform::Array<platform::Picture>& pictures,
               platform::MoviePlayer& player, void (platform::MoviePlayer::*apply)(int))
{
    if (!RecordingModule::CurrentMovie()) return false;
    if (x < knob.Backdrop.Width() / 2.0) {
        if (value < -170) return false;
        value -= 85;
    } else {
        if (value > 170) return false;
        value += 85;
    }
    (player.*apply)(value);
    knob.SetBackdrop(pictures[knobIndex(value / 85 + 4)]);
    return true;
}

}  // namespace

// The tone settings are saved as they change, as the preferences window saves.
bool ZBWindow::TrebleButton_MouseDown(int x, int)
{
    if (toneClick(x, GlobalModule::TrebleValue, TrebleButton, TrebleControl, ZBQTPlayer, &platform::MoviePlayer::SetTreble))
        GlobalModule::PutPrefs();
    return false;
}

bool ZBWindow::BassButton_MouseDown(int x, int)
{
    if (toneClick(x, GlobalModule::BassValue, BassButton, BassControl, ZBQTPlayer, &platform::MoviePlayer::SetBass))
        GlobalModule::PutPrefs();
    return false;
}

void ZBWindow::ToggleSoundControls()
{
    if (!VolumeButton.isHidden()) {
        for (platform::Canvas* k : {&VolumeButton, &TrebleButton, &BassButton}) k->hide();
        ChannelCanvas.show();
        MessageCanvas.show();
        showVolumeMeter();
        return;
    }
    const int ch = GlobalModule::Channel;
    if (ch < 0 || ch > 11 || RecordingModule::MessagesInChannel[ch] < 1) {
        platform::Sound::Project(QStringLiteral("Low")).Play();
        if (!SlideArea.isHidden()) ToggleSlider(QStringLiteral("Off"));
        return;
    }
    // The knobs show the movie's volume: opened here at its first need. A damaged message is
    // dealt with, and the knobs stay closed.
    bool damaged = false;
    const std::shared_ptr<platform::MovieFile> movie = RecordingModule::CurrentMovie(&damaged);
    if (!movie || damaged) {
        if (!SlideArea.isHidden()) ToggleSlider(QStringLiteral("Off"));
        return;
    }
    const int track = movie->SoundTrack(1);
    VolumeButton.SetBackdrop(VolumeControl[knobIndex((track ? movie->TrackVolume(track) : 256) / 64)]);
    BassButton.SetBackdrop(BassControl[knobIndex(GlobalModule::BassValue / 85 + 4)]);
    TrebleButton.SetBackdrop(TrebleControl[knobIndex(GlobalModule::TrebleValue / 85 + 4)]);
    if (!named("ZA2")) {
        ChannelCanvas.hide();
        MessageCanvas.hide();
    }
    VolumeButton.show();
    if (!SlideArea.isHidden()) ToggleSlider(QStringLiteral("Off"));
    TrebleButton.show();
    BassButton.show();
    meterStepsAsideForKnobs();
}

void ZBWindow::showVolumeMeter()
{
    VolumeMeter.show();
    if (RecordingModule::MessagesDisplayInputVolume) VolumeLevelTimer.SetMode(platform::Timer::ModeMultiple);
}

void ZBWindow::meterStepsAsideForKnobs()
{
    // R Avazevazo's meter lies where the volume knob goes; its displays, which cover the
    // rest of it, have made way for the knobs. Closing the knobs shows it again.
    for (const platform::Canvas* k : {&VolumeButton, &TrebleButton, &BassButton})
        if (VolumeMeter.geometry().intersects(k->geometry())) {
            VolumeMeter.hide();
            VolumeLevelTimer.SetMode(platform::Timer::ModeOff);
            return;
        }
}

// ---------------------------------------------------------------- the equalizer

void ZBWindow::EQTimer_Action()
{
    if (!RecordingModule::PlayingNow) return;
    const bool manager = GlobalModule::ZBMgrWindowOpen && ManagerMovie;
    const std::shared_ptr<platform::MovieFile> movie = manager ? ManagerMovie() : ZBQTPlayer.Movie();
    if (!movie) return;
    QByteArray levels;
    try {
        levels = RecordingModule::GetEQLevels(movie, 8);
    } catch (const platform::RuntimeException& e) {
        // Every 200 ms would be a box after every box: one per playback.
        if (!mEQFailed) {
            mEQFailed = true;
            GlobalModule::ZBMsg(130, e);
        }
        return;
    }
    if (levels.size() < 8) return;
    // The manager makes the pictures at its own size; until it has, the recorder's size.
    if (GlobalModule::EQPict.isNull() || GlobalModule::EQPictMask.isNull()) {
        GlobalModule::EQPict = QImage(EQ.width(), EQ.height(), QImage::Format_ARGB32);
        GlobalModule::EQPictMask = QImage(EQ.width(), EQ.height(), QImage::Format_ARGB32);
    }
    platform::Picture pict = platform::Picture::FromImage(GlobalModule::EQPict);
    platform::Picture mask = platform::Picture::FromImage(GlobalModule::EQPictMask);
    DrawEqualizer(levels, pict, mask);
    GlobalModule::EQPict = pict.Image();
    GlobalModule::EQPictMask = mask.Image();
    const platform::Picture shown = platform::Picture::FromImage(maskedEqualizer());
    if (manager) {
        if (ShowManagerEQ) ShowManagerEQ(shown);
    } else if (GlobalModule::ZBWindowOpen) {
        EQ.SetBackdrop(shown);
    }
    if (GlobalModule::DockEQ == 1) UpdateTrayPicture();
}

void ZBWindow::DrawEqualizer(const QByteArray& levels, platform::Picture& pict, platform::Picture& mask)
{
    const int W = pict.Width(), H = pict.Height();
    platform::Graphics g = pict.NewGraphics();
    platform::Graphics m = mask.NewGraphics();
    g.UseOldRenderer = true;
    m.UseOldRenderer = true;
    g.ForeColor = Qt::white;
    g.FillRect(0, 0, W, H);
    m.ForeColor = Qt::white;
    m.FillRect(0, 0, W, H);
    m.ForeColor = Qt::black;
    const int b = W / 8;
    for (int i = 0; i <= 7; ++i) {
        g.ForeColor = QColor(0, 0, std::min(255, int(128 + 128.0 * i / 7)));
        const int h = int(quint8(levels[i])) * H / 256;
        g.FillRect(i * b, H - h, b - 3, h);
        m.FillRect(i * b, H - h, b - 3, h);
    }
}

// ---------------------------------------------------------------- the tray icon

void ZBWindow::UpdateTrayPicture()
{
    if (!platform::SystemTray::Available()) return;
    if (RecordingModule::RecordingNow && statusItemOpen())
        MacOSModule::SetTrayPicture(titlePicture(MacOSModule::s->Title()));
    else if (RecordingModule::PlayingNow && GlobalModule::DockEQ == 1 && !GlobalModule::EQPict.isNull())
        MacOSModule::SetTrayPicture(maskedEqualizer());
    else
        MacOSModule::SetTrayPicture({});
}
