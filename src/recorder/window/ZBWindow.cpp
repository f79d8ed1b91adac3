#include "recorder/window/ZBWindow.h"

#include "core/GlobalModule.h"
#include "platform/Keyboard.h"
#include "platform/MovieFile.h"
#include "platform/Trace.h"
#include "texts/LocalizationModule.h"
#include "recording/RecordingModule.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

ZBWindow::ZBWindow()
{
    setWindowTitle(QStringLiteral("Zembrolt"));
    setFixedSize(260, 120);
    for (QWidget* w : std::initializer_list<QWidget*>{&PlayButton, &RecordButton, &IndicatorLight, &EQ, &SlideArea,
                                                      &VolumeButton})
        w->setParent(this);
    RecordButton.setGeometry(20, 80, 40, 24);
    PlayButton.setGeometry(70, 80, 40, 24);
    IndicatorLight.setGeometry(160, 6, 90, 18);
    setFocusPolicy(Qt::StrongFocus);
    RecordButton.MouseDown = [this](QMouseEvent* e) { RecordButton_MouseDown(e->modifiers()); };
    PlayButton.MouseDown = [this](QMouseEvent* e) { PlayButton_MouseDown(e->modifiers()); };
    EQ.setGeometry(120, 80, 120, 24);
    SlideArea.hide();
    VolumeButton.hide();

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
    RecordingTimer.Action = [this] {
        ++TimerToggle;
        const double secs = RecordingModule::mPrePausedRecordingTime +
                            double(RecordingModule::RecordingStartTime.msecsTo(QDateTime::currentDateTime())) / 1000.0;
        if (RecordingModule::PausedNow) RecordingModule::RecordingStartTime = QDateTime::currentDateTime();
        TimeText = (RecordingModule::PausedNow && TimerToggle % 2) ? QString() : GlobalModule::ConvertTime(secs);
        update();
    };
    TimedRecordingTimer.Action = [this] {
        RecordingModule::TimedRecording = true;
        ToggleControls(QStringLiteral("On"));
        RecordingModule::RecordMessage();
        TimedRecordingTimer.SetMode(platform::Timer::ModeOff);
    };
    ZBQTPlayer.PlayEvent = [this] { ZBQTPlayer_Play(); };
    ZBQTPlayer.StopEvent = [this] { ZBQTPlayer_Stop(); };
    KeepPlayingTimer.Action = [this] {
        KeepPlayingTimer.SetMode(platform::Timer::ModeOff);
        ForwardMessage();
    };
}

ZBWindow::~ZBWindow() { GlobalModule::ZBWindowOpen = false; }

void ZBWindow::showEvent(QShowEvent*)
{
    if (!mOpened) Event_Open();
}

void ZBWindow::Event_Open()
{
    mOpened = true;
    LoadPreferredInterface();
    GlobalModule::ZBWindowOpen = true;
}

void ZBWindow::LoadPreferredInterface()
{
    if (GlobalModule::PreferredInterFace.isEmpty() ||
        GlobalModule::PreferredInterFace == QLatin1String("Built-In")) {
        GlobalModule::PreferredInterFace = QStringLiteral("ZA2");
        GlobalModule::UseBuiltinInterface = true;
    }
    move(GlobalModule::WindowLeft, GlobalModule::WindowTop);
}

void ZBWindow::UpdateCounters()
{
    const int ch = GlobalModule::Channel;
    const int n = RecordingModule::RecordingNumber;
    if (ch < 1 || ch > 11) return;
    const QString name = GlobalModule::ChannelName[ch];
    ChannelText = name.isEmpty() ? LocalizationModule::ksChannel() + QLatin1Char(' ') + QString::number(ch) : name;
    const QString file = RecordingModule::RecordingsArray(ch, qBound(0, n, 201), 1);
    const QString title = RecordingModule::RecordingsArray(ch, qBound(0, n, 201), 2);
    MessageText = n < 1 ? QString() : (title.isEmpty() ? QStringLiteral("Message %1").arg(n) : title);
    RecordingModule::AtEnd = file.isEmpty();
    update();
}

void ZBWindow::ToggleControls(const QString& state)
{
    if (!GlobalModule::ZBWindowOpen) return;
    if (state == QLatin1String("Off")) {
        ChannelText.clear();
        MessageText.clear();
        SlideArea.hide();
        VolumeButton.hide();
        InactiveLook = true;
        update();
        return;
    }
    InactiveLook = false;
    UpdateCounters();
    GlobalModule::ZBWindowOpen = true;
}

void ZBWindow::ToggleSlider(const QString& state)
{
    if (state == QLatin1String("Off")) SlideArea.hide();
    else SlideArea.show();
}

void ZBWindow::ToggleSoundControls()
{
    VolumeButton.setVisible(!VolumeButton.isVisible());
    if (!VolumeButton.isVisible()) UpdateCounters();
}

// Message stepping and deletion come with the recorder's own controls.
void ZBWindow::ForwardMessage() {}
void ZBWindow::RewindMessage() {}
void ZBWindow::DeleteLastMessage() {}

void ZBWindow::Blit(cCanvas& c, int index, int state)
{
    c.Component = index;
    c.State = state;
    c.ReDraw();
}

void ZBWindow::paintEvent(QPaintEvent*)
{
    if (!mPainted) {
        mPainted = true;
        platform::Trace::Write(QStringLiteral("recorder-shown"), {});
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), InactiveLook ? QColor(70, 70, 74) : QColor(28, 32, 40));
    p.setPen(InactiveLook ? QColor(150, 150, 150) : QColor(120, 230, 160));
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(12, 8, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, ChannelText);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(12, 30, 236, 20), Qt::AlignLeft | Qt::AlignVCenter, MessageText);
    p.drawText(QRect(12, 52, 236, 20), Qt::AlignLeft | Qt::AlignVCenter, TimeText);
    p.setBrush(IndicatorLight.State == 2 ? QColor(220, 40, 40)
               : IndicatorLight.State == 3 ? QColor(60, 200, 90) : QColor(90, 90, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(IndicatorLight.x() - 2, IndicatorLight.y() + 3, 12, 12));

    // The transport buttons, until the interface pictures draw them.
    const auto button = [&](const cCanvas& c, bool pressed, auto&& glyph) {
        p.setPen(Qt::NoPen);
        p.setBrush(pressed ? QColor(90, 100, 120) : QColor(52, 58, 70));
        p.drawRoundedRect(c.geometry(), 5, 5);
        glyph(c.geometry());
    };
    button(RecordButton, RecordButton.State == 3, [&](const QRect& r) {
        p.setBrush(QColor(220, 50, 50));
        p.drawEllipse(r.center(), 6, 6);
    });
    button(PlayButton, PlayButton.State == 3, [&](const QRect& r) {
        p.setBrush(QColor(120, 230, 160));
        const QPoint c = r.center();
        p.drawPolygon(QPolygon({c + QPoint(-5, -7), c + QPoint(-5, 7), c + QPoint(7, 0)}));
    });
}

void ZBWindow::RecordButton_MouseDown(Qt::KeyboardModifiers modifiers)
{
    // Option-click pauses a running recording; a second one resumes it.
    if ((modifiers & Qt::AltModifier) && RecordingModule::RecordingNow && !RecordingModule::PausedNow)
        RecordingModule::PauseRecording();
    else
        RecordingModule::RecordMessage();
    update();
}

void ZBWindow::PlayButton_MouseDown(Qt::KeyboardModifiers modifiers)
{
    if (RecordingModule::RecordingNow) return;
    Blit(PlayButton, 1, 3);
    if (!RecordingModule::PlayingNow)
        GlobalModule::KeepPlaying = RecordingModule::ControlsContinuousPlay || (modifiers & Qt::ControlModifier);
    else
        GlobalModule::KeepPlaying = false;
    RecordingModule::PlayMessage();
    update();
}

void ZBWindow::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        RecordingModule::RecordMessage();
        break;
    case Qt::Key_P:
        if (RecordingModule::RecordingNow && !RecordingModule::PausedNow) RecordingModule::PauseRecording();
        else if (RecordingModule::PausedNow) RecordingModule::RecordMessage();
        break;
    case Qt::Key_Space:
        if (!RecordingModule::RecordingNow) {
            Blit(PlayButton, 1, 3);
            RecordingModule::PlayMessage();
        }
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    update();
}

void ZBWindow::closeEvent(QCloseEvent* e)
{
    // The recorder stays for the life of the program; closing only hides it.
    if (RecordingModule::PlayingNow) {
        // The player stops with the recorder's own controls.
    }
    hide();
    e->ignore();
}

// The player's Play event: the playing state, the playing pictures and the playback mode.
void ZBWindow::ZBQTPlayer_Play()
{
    RecordingModule::PlayingNow = true;
    Blit(IndicatorLight, 7, 3);
    if (PlayButton.Component != 1 || PlayButton.State != 3) Blit(PlayButton, 1, 3);
    if (GlobalModule::PreferredInterFace == QLatin1String("ZA2")) {
        IndicatorLight.CachedText = LocalizationModule::ksPlaying();
        IndicatorLight.ReDraw();
    }
    if (ZBQTPlayer.PlayerType == 1) {
        if (RecordingModule::ToolsPlayFast) {
            ZBQTPlayer.SetRate(1.15);
        } else if (RecordingModule::ToolsPlaySlow) {
            ZBQTPlayer.SetRate(0.85);
        } else if (RecordingModule::ToolsPlayReverse) {
            ZBQTPlayer.SetRate(-1.0);
            ZBQTPlayer.SetPosition(9999);
            ZBQTPlayer.SetPosition(ZBQTPlayer.Position() - 0.25);
        }
        ZBQTPlayer.SetLooping(RecordingModule::ToolsLoop);
    }
    if (GlobalModule::DockEQ == 1) EQTimer.SetMode(platform::Timer::ModeMultiple);
    if (SlideArea.isVisible()) SliderTimer.SetMode(platform::Timer::ModeMultiple);
}

// The player's Stop event: back to idle, a deferred volume written, continuous play.
void ZBWindow::ZBQTPlayer_Stop()
{
    RecordingModule::PlayingNow = false;
    Blit(IndicatorLight, 7, 1);
    Blit(PlayButton, 1, MouseInPB ? 2 : 1);
    if (GlobalModule::PreferredInterFace == QLatin1String("ZA2")) {
        IndicatorLight.CachedText.clear();
        IndicatorLight.ReDraw();
    }
    if (GlobalModule::VolumeChanged) {
        if (RecordingModule::ActiveRecording) RecordingModule::ActiveRecording->CommitChanges();
        GlobalModule::VolumeChanged = false;
    }
    if (platform::Keyboard::ControlHeld() || LastClickWasContextual) GlobalModule::KeepPlaying = true;
    if (GlobalModule::KeepPlaying) KeepPlayingTimer.SetMode(platform::Timer::ModeSingle);
    if (EQTimer.Mode() != platform::Timer::ModeOff) EQTimer.SetMode(platform::Timer::ModeOff);
    if (SliderTimer.Mode() != platform::Timer::ModeOff) SliderTimer.SetMode(platform::Timer::ModeOff);
}
