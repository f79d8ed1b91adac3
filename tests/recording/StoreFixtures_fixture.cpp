/*
 * Makes sample sound files by running ffmpeg, builds movies with user data by hand, and gives each
 * store test a fresh state. SetUp empties the test home and resets the recorder's globals before
 * it replaces the message dialog and some recorder operations with lambdas that write into the
 * fixture; TearDown takes them out again, since they point into an object about to go. Samples
 * stay in memory for the whole process, so emptying the home costs no second ffmpeg run.
 */
#include "StoreFixtures.h"

#include "core/GlobalModule.h"
#include "platform/MessageDialog.h"
#include "platform/Sound.h"
#include "platform/SpecialFolder.h"
#include "texts/LocalizationModule.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtEndian>

#include <map>

namespace storefix {

namespace {

// Runs ffmpeg into a samples folder under the test home and reads back the file it wrote. A
// non-zero exit status is recorded as a test failure and gives an empty array, so the caller
// carries on.
QByteArray make(const QString& name, const QStringList& args)
{
    const QString out = zbtest::home() + QStringLiteral("/samples/") + name;
    QDir().mkpath(zbtest::home() + QStringLiteral("/samples"));
    QStringList all{"-hide_banner", "-loglevel", "error", "-y"};
    // The output path has to come last, because ffmpeg applies options to the file named after
    // them. Dropping metadata and asking for bitexact output keeps out tags that vary between
    // ffmpeg builds.
    all << args << "-map_metadata" << "-1" << "-fflags" << "+bitexact" << out;
    QString output;
    const int status = zbtest::run(QStringLiteral("ffmpeg"), all, &output);
    if (status != 0) {
        ADD_FAILURE() << "ffmpeg failed for " << name.toStdString() << ": " << output.toStdString();
        return {};
    }
    QFile f(out);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

const QStringList kTone{"-f", "lavfi", "-i", "sine=frequency=440:duration=0.5"};
const QStringList kPicture{"-f", "lavfi", "-i", "color=c=red:s=16x16:d=0.5"};

QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// The size in front counts its own four bytes and the type's four: a payload of 10 bytes gives a
// size of 18.
QByteArray atom(const QByteArray& type, const QByteArray& payload) { return be32(quint32(8 + payload.size())) + type + payload; }

}  // namespace

QByteArray sample(Sample kind)
{
    static std::map<Sample, QByteArray> made;
    auto it = made.find(kind);
    if (it != made.end()) return it->second;
    QByteArray bytes;
    switch (kind) {
    case Sample::Mov: bytes = make("tone.mov", kTone + QStringList{"-ac", "1", "-ar", "44100", "-c:a", "adpcm_ima_qt", "-f", "mov"}); break;
    case Sample::Wav: bytes = make("tone.wav", kTone + QStringList{"-c:a", "pcm_s16le", "-f", "wav"}); break;
    case Sample::Caf: bytes = make("tone.caf", kTone + QStringList{"-c:a", "pcm_s16le", "-f", "caf"}); break;
    case Sample::M4a: bytes = make("tone.m4a", kTone + QStringList{"-c:a", "aac", "-f", "ipod"}); break;
    case Sample::MovAac: bytes = make("aac.mov", kTone + QStringList{"-c:a", "aac", "-f", "mov"}); break;
    case Sample::VideoOnly: bytes = make("picture.mov", kPicture + QStringList{"-c:v", "mjpeg", "-f", "mov"}); break;
    case Sample::MovWithPicture:
        // ffmpeg numbers its inputs in order, so the picture is input 0 and the tone input 1; the
        // order of the maps puts the picture track first.
        bytes = make("both.mov", kPicture + kTone +
                                     QStringList{"-map", "0:v", "-map", "1:a", "-c:v", "mjpeg", "-c:a", "adpcm_ima_qt", "-f", "mov"});
        break;
    case Sample::NotAMovie: bytes = "This is a note that someone saved under a movie's name.\n"; break;
    }
    made[kind] = bytes;
    return bytes;
}

QByteArray movieWithUserData(const std::vector<UserText>& items)
{
    // The generated movie ends with its moov: the user data goes in as its last child.
    QByteArray movie = sample(Sample::Mov);
    QByteArray udta;
    for (const UserText& t : items) {
        // Two big-endian 16-bit numbers, length and language, come before the text. The length
        // leaves these four bytes out: a text of 3 bytes has length 3 in an entry of 7.
        QByteArray entry(4, '\0');
        qToBigEndian(quint16(t.bytes.size()), entry.data());
        qToBigEndian(t.language, entry.data() + 2);
        udta += atom(t.type, entry + t.bytes);
    }
    const QByteArray udtaAtom = atom("udta", udta);
    qsizetype pos = 0, moov = -1;
    while (pos + 8 <= movie.size()) {
        const quint32 size = qFromBigEndian<quint32>(movie.constData() + pos);
        if (movie.mid(pos + 4, 4) == "moov") moov = pos;
        // A size below 8 could not even cover the header, and a size of 0 would keep the walk at
        // the same place for ever.
        if (size < 8) break;
        pos += size;
    }
    if (moov < 0 || pos != movie.size()) {
        ADD_FAILURE() << "the generated movie does not end with its moov";
        return movie;
    }
    const quint32 moovSize = qFromBigEndian<quint32>(movie.constData() + moov);
    // Growing the moov's size makes the bytes added after it its child. Nothing ahead of them
    // moves, so offsets into the sound data stay right.
    qToBigEndian(quint32(moovSize + udtaAtom.size()), movie.data() + moov);
    return movie + udtaAtom;
}

void StoreTest::SetUp()
{
    zbtest::clearHome();   // nothing of an earlier case stays in the home
    qputenv("ZB_TRACE", QFile::encodeName(zbtest::home() + QStringLiteral("/trace.txt")));
    // No helper is packaged here: every look for it shows up as message 94.
    qputenv("ZB_LIB_DIR", QFile::encodeName(zbtest::home() + QStringLiteral("/no-lib")));
    LocalizationModule::LoadErrorMessages();
    GlobalModule::InitializeGlobalVariables();
    RecordingModule::RecordingsFolder.CreateAsFolder();
    // A test that ended with a current message leaves none to the next.
    RecordingModule::ReleaseCurrentMovie();
    RecordingModule::ActiveRecordingFile = platform::FolderItem();
    RecordingModule::RecordingNumber = 0;

    platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) {
        boxes << (s.simple ? QStringLiteral("simple|") + s.message : s.message + QLatin1Char('|') + s.explanation);
    });
    auto& calls = RecordingModule::Calls();
    // The table is live, so the copy has to be taken before the first operation is replaced.
    mSaved = calls;
    calls.MakeSticky = [this](const platform::FolderItem& f) {
        stickies << f.Name();
        openStickies.insert(f.Name());
    };
    calls.StickyAlready = [this](const QString& name) { return openStickies.contains(name); };
    calls.ShowReminderWindow = [this] { ++reminderDialogs; };
    calls.DeleteLastMessage = [this] {
        using namespace RecordingModule;
        ++deletions;
        if (declineDeletion) return;
        ReleaseCurrentMovie();
        // When the move fails, the store and the current number stay as they were, though the
        // movie has been released.
        if (!ActiveRecordingFile.MoveToTrash()) return;
        const int ch = GlobalModule::Channel;
        RemoveFromStore(ch, RecordingNumber);
        // The number now names the message that closed the gap, so it changes only when the last
        // one went: deleting 3 of 3 leaves 2, and deleting the only message leaves 0 and no
        // current file.
        if (RecordingNumber > MessagesInChannel[ch]) RecordingNumber = MessagesInChannel[ch];
        if (RecordingNumber == 0) {
            ActiveRecordingFile = platform::FolderItem();
            return;
        }
        ActivateRecording();
    };
}

void StoreTest::TearDown()
{
    platform::MessageDialog::SetPresenter({});
    RecordingModule::Calls() = mSaved;
    // The sound thread must not be left playing while the process ends.
    platform::Sound::Shutdown();
}

void StoreTest::put(const QString& name, const QByteArray& bytes)
{
    QFile f(path(name));
    // ASSERT leaves only this helper; the calling test goes on with the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    f.write(bytes);
}

QStringList StoreTest::files() const { return RecordingModule::RecordingsFolder.ChildNames(); }

QStringList StoreTest::trashed() const
{
    return QDir(platform::SpecialFolder::ApplicationSupport().NativePath() + QStringLiteral("/Trash/files"))
        .entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList StoreTest::channel(int ch) const
{
    QStringList names;
    for (int m = 1; m <= RecordingModule::MessagesInChannel[ch]; ++m) names << RecordingModule::RecordingsArray(ch, m, 1);
    return names;
}

QStringList StoreTest::boxesContaining(const QString& part) const
{
    QStringList found;
    for (const QString& b : boxes)
        if (b.contains(part)) found << b;
    return found;
}

}  // namespace storefix
