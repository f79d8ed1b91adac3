#pragma once
// Project sounds (our own WAV files in share/zembrolt/sounds) and the system alert.
// They play on a thread of the sound layer's own, so that sleeping the event loop does
// not bunch them together, and every play is written to the trace.

#include <QString>

namespace platform {

class Sound {
public:
    // "High", "Low", "Swish" and "Alert"; one object per name for the whole process.
    static Sound& Project(const QString& name);

    // The system alert (our own short sound: the desktop's beep is often silent).
    static void Beep();
    // Plays the alert and waits until it has finished, at most maxMs.
    static void BeepAndWait(int maxMs);

    void SetVolume(int volume);   // 0..100
    int Volume() const { return mVolume; }
    void Play();
    const QString& Name() const { return mName; }

    // Stops the sound thread (at the end of the process).
    static void Shutdown();

private:
    explicit Sound(QString name) : mName(std::move(name)) {}
    QString mName;
    int mVolume = 100;
};

}  // namespace platform
