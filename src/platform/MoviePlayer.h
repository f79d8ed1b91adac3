#pragma once
// The movie player: plays a MovieFile into the default audio output (QAudioSink), with
// rate (1.0, 1.15, 0.85, -1.0 backwards), looping, volume, treble, bass and balance. The
// sound is decoded as it plays (AudioStream); the track's volume, treble and bass are
// those the file holds when playing starts.
//
// Its two events run on the event loop. PlayEvent runs inside Play, before the first
// sample reaches the output, so that a rate or position set in it applies from the
// start; every Play starts at rate 1.0. StopEvent runs inside Stop (and so when the
// player is emptied), and when a movie that does not loop reaches its end (or its start,
// backwards); a player that was not playing raises none. Play while playing starts again from the position without a Stop event.

#include "platform/MovieFile.h"

#include <QObject>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>

namespace platform {

class PlayerOutput;
}  // namespace platform
class QAudioSink;
namespace platform {

class MoviePlayer : public QObject {
public:
    explicit MoviePlayer(QObject* parent = nullptr);
    ~MoviePlayer() override;

    // 1: this platform's movie player (the only kind there is here).
    int PlayerType = 1;

    // nullptr: none, stopping first with the Stop event; another movie: the old one falls
    // silent without the Stop event and the player waits, not playing, on the new one.
    void SetMovie(std::shared_ptr<MovieFile> movie);
    const std::shared_ptr<MovieFile>& Movie() const { return mMovie; }

    void Play();
    void Stop();
    bool IsPlaying() const;

    double Position() const;           // seconds, within 0 .. Duration()
    double Duration() const;           // seconds the loaded movie plays for; 0 without one
    void SetPosition(double seconds);  // beyond the end is the end
    double Rate() const;
    void SetRate(double rate);
    bool Looping() const;
    void SetLooping(bool on);
    // The loaded movie's sound-track volume (0..448, 256 = normal), heard at once while
    // playing; the movie object takes it too, uncommitted.
    void SetTrackVolume(int volume);
    int Volume() const;                // 0..256 (256 = normal)
    void SetVolume(int volume);
    int Treble() const;                // -255..255, 0 = flat (from the movie's track at Play)
    void SetTreble(int value);
    int Bass() const;
    void SetBass(int value);
    int Balance() const;               // -128 (left) .. 127 (right)
    void SetBalance(int value);

    std::function<void()> PlayEvent;
    std::function<void()> StopEvent;
    // After the Stop event of a start that found no audio output, or of an output lost
    // while playing (the last error says which).
    std::function<void()> OutputFailedEvent;
    // Tests make the audio output fail with it.
    static std::function<bool()> OutputFails;

    // Frames handed to the output since the last Play (at the output's rate), and that rate.
    qint64 FramesDelivered() const;
    int OutputRate() const;
    // Milliseconds from the last Play call to the first samples being handed to the output.
    double FirstSampleLatencyMs() const;
    // False when no audio output could be opened (the last error says why).
    const QString& LastError() const { return mLastError; }
    // What the decoder's libraries lack, in a sentence for the user; empty when all is there.
    static QString DecoderMissing();
    // Why no audio output can be started now, in a sentence for the user; empty when one can.
    static QString OutputMissing();

private:
    void finished();   // the end of the movie: stop with the Stop event
    void outputFailed();
    void applyStoredSound();
    void halt();       // stop without the event
    std::shared_ptr<MovieFile> mMovie;
    bool restartOutput();
    void stopSink();   // our own stop, not a lost output
    void watchOutput();
    void outputLost();
    bool mStoppingSink = false;
    static constexpr int LostOutputMs = 2500;   // an output silent this long is gone
    QTimer mWatch;
    QElapsedTimer mWatchTick;
    std::shared_ptr<PlayerOutput> mOutput;
    std::unique_ptr<QAudioSink> mSink;
    bool mPlaying = false;
    QTimer mEndTimer;
    QString mLastError;
};

}  // namespace platform
