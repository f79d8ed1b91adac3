#pragma once
// The movie player: plays a MovieFile into the default audio output (QAudioSink), with
// rate (1.0, 1.15, 0.85, -1.0 backwards), looping, volume, treble, bass and balance.
//
// Its two events run on the event loop. PlayEvent runs inside Play, before the first
// sample reaches the output, so that a rate or position set in it applies from the
// start; every Play starts at rate 1.0. StopEvent runs inside Stop (and so when the player is emptied), and when a movie that
// does not loop reaches its end (or its start, backwards); a player that was not playing
// raises none. Play while playing starts again from the position without a Stop event.

#include "platform/MovieFile.h"

#include <QObject>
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

    double Position() const;           // seconds, within 0 .. the movie's duration
    void SetPosition(double seconds);  // beyond the end is the end
    double Rate() const;
    void SetRate(double rate);
    bool Looping() const;
    void SetLooping(bool on);
    int Volume() const;                // 0..256 (256 = normal)
    void SetVolume(int volume);
    int Treble() const;                // -255..255, 0 = flat (from the movie's track at load)
    void SetTreble(int value);
    int Bass() const;
    void SetBass(int value);
    int Balance() const;               // -128 (left) .. 127 (right)
    void SetBalance(int value);

    std::function<void()> PlayEvent;
    std::function<void()> StopEvent;

    // Frames handed to the output since the last Play (at the output's rate), and that rate.
    qint64 FramesDelivered() const;
    int OutputRate() const;
    // Milliseconds from the last Play call to the first samples being handed to the output.
    double FirstSampleLatencyMs() const;
    // False when no audio output could be opened (the last error says why).
    const QString& LastError() const { return mLastError; }

private:
    void finished();   // the end of the movie: stop with the Stop event
    void halt();       // stop without the event
    std::shared_ptr<MovieFile> mMovie;
    void restartOutput();
    std::shared_ptr<PlayerOutput> mOutput;
    std::unique_ptr<QAudioSink> mSink;
    bool mPlaying = false;
    QTimer mEndTimer;
    QString mLastError;
};

}  // namespace platform
