#pragma once
// ZBWindow: the recorder window. Until the skinned recorder is built, this is a plain
// window titled "Zembrolt" with the recorder's operations, timers and canvases that the
// engine and the start-up rely on.

#include "platform/MoviePlayer.h"
#include "platform/Timer.h"
#include "recorder/skin/cCanvas.h"

#include <QWidget>

class ZBWindow : public QWidget {
public:
    ZBWindow();
    ~ZBWindow() override;

    // Public operations the other subsystems call.
    void UpdateCounters();
    void ToggleControls(const QString& state);
    void LoadPreferredInterface();
    void ToggleSlider(const QString& state);
    void ToggleSoundControls();
    void ForwardMessage();
    void RewindMessage();
    void DeleteLastMessage();
    void Blit(cCanvas& c, int index, int state);

    // Component canvases reached by name.
    cCanvas PlayButton;
    cCanvas RecordButton;
    cCanvas IndicatorLight;
    cCanvas EQ;
    QWidget SlideArea;
    QWidget VolumeButton;

    // The recorder's movie player and its two events.
    platform::MoviePlayer ZBQTPlayer;
    void ZBQTPlayer_Play();
    void ZBQTPlayer_Stop();

    bool LastClickWasContextual = false;   // set by the recorder's mouse handlers
    bool MouseInPB = false;
    bool MouseInRB = false;
    int TimerToggle = 0;

    // Timers (mode 0 off, 1 single shot, 2 repeating).
    platform::Timer IdleTimer{50};
    platform::Timer RecordingTimer{250};
    platform::Timer VolumeLevelTimer{100};
    platform::Timer TimedRecordingTimer{1000};
    platform::Timer KeepPlayingTimer{1000};
    platform::Timer SliderTimer{100};
    platform::Timer EQTimer{200};

    // What the displays show (drawn by paintEvent).
    QString ChannelText;
    QString MessageText;
    QString TimeText;
    bool InactiveLook = false;

    // The stand-in's transport: the Record and Play buttons and their keys.
    void RecordButton_MouseDown(Qt::KeyboardModifiers modifiers);
    void PlayButton_MouseDown(Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    void Event_Open();
    bool mOpened = false;
    bool mPainted = false;
};
