#pragma once
// A message file opened as a movie: our own reader and writer of QuickTime atoms, for
// sound-only movies. QuickTime and MPEG-4 files are editable movies; wav, caf and aiff
// files (found by their content, whatever their name) open as read-only movies with one
// sound track at volume 256.
//
// Edits stay in this object until CommitChanges. A commit re-reads the file's current
// movie header and applies only this object's own edits to it, so two objects on one
// file never undo each other's saves. The new header is written beside the old one and
// synced before the old one is turned into free space: a cut-off commit leaves a movie
// that opens. Sample data never moves.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class LevelSource;

class MovieFile {
public:
    enum class Kind { QuickTime, Wave, CAF, AIFF };

    struct SoundFormat {
        QString codec;          // four-character code ("ima4", "sowt", "twos", "mp4a", ...)
        double sampleRate = 0;
        int sampleSize = 0;     // bits per sample (16 for compressed formats that decode to it)
        int channels = 0;
    };

    // Opens a file for reading and editing; nullptr when it is not a movie or sound file
    // that we can read (error, when given, says why).
    static std::shared_ptr<MovieFile> Open(const QString& path, QString* error = nullptr);
    ~MovieFile();

    const QString& Path() const { return mPath; }
    // The file was renamed (by us): this object goes on with it under its new name.
    void FollowRename(const QString& newPath) { mPath = newPath; }
    Kind FileKind() const { return mKind; }
    bool IsEditable() const { return mKind == Kind::QuickTime; }

    double Duration() const;            // seconds
    int TrackCount() const;
    QString TrackMediaType(int track) const;   // "soun", "vide", ...; empty when out of range
    bool HasSoundTrack() const { return SoundTrack(1) > 0; }
    // The track number of the n-th sound track (from 1), or 0.
    int SoundTrack(int n = 1) const;
    SoundFormat Format(int track = 0) const;   // 0: the first sound track

    // Track volume, 256 = normal; treble and bass, 0 = flat (kept in the track's user data).
    int TrackVolume(int track) const;
    bool SetTrackVolume(int track, int volume);
    int TrackTreble(int track) const;
    bool SetTrackTreble(int track, int value);
    int TrackBass(int track) const;
    bool SetTrackBass(int track, int value);

    // Movie user data, by four-character type (e.g. "\xA9" "ed1"); items count from 1.
    int UserDataCount(const QByteArray& type) const;
    // The item's raw data (its text entries), empty when it does not exist.
    QByteArray GetUserData(const QByteArray& type, int index) const;
    // The text of the item's first entry: UTF-8, or Mac Roman for language codes below 0x400.
    QString GetUserDataText(const QByteArray& type, int index) const;
    // Replaces the whole item with one UTF-8 entry (language 0x55C4); creates it when the
    // movie has none. Refused (false) for a text longer than 65,535 bytes.
    bool SetUserDataText(const QByteArray& type, int index, const QString& text, int region = 1);
    static constexpr int MaxUserDataText = 65535;

    // Removes every video track (a picture attached to a sound message).
    bool DeleteVideoTracks();

    // A movie whose samples are listed in fragments after its header (how captures are
    // written); it plays, and a commit makes it whole first.
    bool IsFragmented() const { return mFragmented; }
    // Lists a fragmented movie's samples in an ordinary header after the sound, in place:
    // no sample moves, only the header needs room, and every step leaves a movie that
    // opens (a cut-off last fragment goes). An ordinary movie is left as it is. Returns 0,
    // an errno value (the file then stays as it was), NotAMovie, or Unsupported (fragments
    // of a form this reader does not follow). samples: how many the sound tracks hold.
    enum { NotAMovie = -4, Unsupported = -5 };
    static int MakeWholeInPlace(const QString& path, qint64* samples = nullptr, QString* error = nullptr);
    // A quick look at the first atoms: a movie written in fragments (or not yet whole).
    static bool LooksFragmented(const QString& path);

    // Writes this object's edits into the file; true on success (also with nothing to do).
    // A file that is no longer there is never created: the commit fails.
    bool CommitChanges();
    bool HasChanges() const { return !mEdits.empty(); }
    const QString& LastError() const { return mLastError; }
    // Called at each step of a commit (1: half the header written, 2: written and synced,
    // 3: the new header in place, 4: the old one freed) and of MakeWholeInPlace (11: the
    // whole header in place, 12: half the fragments freed); tests cut them off with it.
    static std::function<void(int step)> CommitStepHook;

    // Levels of the sound being played from this movie (the player that plays it reports
    // them). Band levels: one byte 0..255 per band; the meter: channels and 0..255 levels.
    int SoundSetDefaultEqualizerBands(int track);
    void SetSoundLevelMeteringEnabled(int track, bool on);
    // Returns false (the track's last error set) when the track is no sound track.
    bool SoundLevelMeterInfo(int track, int& numChannels, int& left, int& right) const;
    QByteArray SoundGetEqualizerBandLevels(int track, int count) const;   // empty: none
    void SetLevelSource(std::weak_ptr<LevelSource> source) { mLevels = std::move(source); }

    // The parsed structure of the file (also used by the commit and the fuzz target).
    struct Atom {
        QByteArray type;
        qint64 offset = 0;      // in the file (top level) or in the parent's data
        qint64 size = 0;        // whole atom, header included
        int header = 8;         // 8, or 16 with a 64-bit size
        QByteArray data;        // payload of a leaf (not read for top-level atoms)
        std::vector<Atom> children;
        bool container = false;
        QByteArray trailer;     // bytes after the last child (a zero terminator in udta)
    };

private:
    MovieFile() = default;
    struct Track;
    struct Edit {
        std::function<bool(Atom& moov)> apply;
    };

    bool parse(const QByteArray& moovBytes, QString* error);
    bool openSound(QString* error);
    const Track* track(int number) const;
    bool addEdit(std::function<bool(Atom& moov)> apply);
    bool setTrackTone(int track, int value, bool treble);

    QString mPath;
    Kind mKind = Kind::QuickTime;
    std::unique_ptr<Atom> mMoov;        // the movie header as read and edited here
    std::vector<Track> mTracks;
    std::vector<Edit> mEdits;
    double mDuration = 0;
    bool mFragmented = false;
    SoundFormat mSoundFormat;           // non-movie kinds
    QString mLastError;
    std::weak_ptr<LevelSource> mLevels;
};

// What a player reports while it plays a movie (see MoviePlayer).
class LevelSource {
public:
    virtual ~LevelSource() = default;
    virtual void MeterLevels(int& channels, int& left, int& right) const = 0;
    virtual QByteArray BandLevels(int count) const = 0;
};

}  // namespace platform
