/*
 * Builds the closed-off world that each sticky test runs in and clears it away afterwards. SetUp
 * empties the home, aims the trace at it, initialises the program's globals, fixes the screen and
 * diverts message boxes into a list; TearDown closes the stickies still open and resets the module
 * state that would otherwise leak into the next case. In between, the helpers write recordings
 * into the folder and make stickies through StickyModule::MakeSticky, the same entry point for
 * restored and new ones. Samples are made once for each kind and then served from memory.
 */
#include "StickyFixture.h"

#include "core/GlobalModule.h"
#include "platform/MessageDialog.h"
#include "platform/MovieFile.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"
#include "texts/LocalizationModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <map>

namespace stickyfix {

QByteArray sample(Sample kind)
{
    // Static, so ffmpeg runs once per kind in a process; the bytes stay usable after the output
    // file is gone.
    static std::map<Sample, QByteArray> made;
    if (auto it = made.find(kind); it != made.end()) return it->second;
    const QString out = zbtest::home() + (kind == Sample::Mov ? QStringLiteral("/tone.mov") : QStringLiteral("/tone.caf"));
    QStringList args{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.4",
                     "-ac", "1", "-ar", "44100"};
    if (kind == Sample::Mov) args << "-c:a" << "adpcm_ima_qt" << "-f" << "mov";
    else args << "-c:a" << "pcm_s16le" << "-f" << "caf";
    // Metadata is dropped and the muxer kept bit-exact, so a sample brings along no tags or
    // encoder name of ffmpeg's own.
    args << "-map_metadata" << "-1" << "-fflags" << "+bitexact" << out;
    QString output;
    if (zbtest::run(QStringLiteral("ffmpeg"), args, &output) != 0) ADD_FAILURE() << output.toStdString();
    QFile f(out);
    f.open(QIODevice::ReadOnly);
    return made[kind] = f.readAll();
}

QString infoOf(const QString& path)
{
    const auto m = platform::MovieFile::Open(path);
    // A file that does not open gives the same empty text as one that holds none.
    return m ? m->GetUserDataText(kInfo, 1) : QString();
}

bool decodes(const QString& path)
{
    QString output;
    const int status = zbtest::run(QStringLiteral("ffprobe"),
                                   {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", path}, &output);
    return status == 0 && output.contains(QLatin1String("audio"));
}

void StickyTest::SetUp()
{
    // Stickies, recordings and the trash live in the home: nothing of an earlier case stays.
    zbtest::clearHome();
    qputenv("ZB_TRACE", QFile::encodeName(zbtest::home() + QStringLiteral("/trace.txt")));
    LocalizationModule::LoadErrorMessages();
    GlobalModule::InitializeGlobalVariables();
    StickyModule::InitStickyGlobals();
    RecordingModule::RecordingsFolder.CreateAsFolder();
    platform::Windows::OverrideScreen(QRect(0, 0, 1280, 800), QRect(0, 22, 1280, 778));
    // The presenter captures this fixture, so TearDown has to replace it before the object goes.
    platform::MessageDialog::SetPresenter(
        [this](const platform::AlertSpec& s) { boxes << s.message + QLatin1Char('|') + s.explanation; });
}

void StickyTest::TearDown()
{
    // A copy is walked because closing a sticky takes it out of StickyWindowArray.
    const QList<StickyWindow*> open = StickyModule::StickyWindowArray;
    for (StickyWindow* w : open) {
        w->DeleteStickyFlag = true;
        w->Close();
    }
    // Pending deletions run here, while the presenter and the globals are still in place.
    settle();
    StickyModule::StickyWindowArray.clear();
    StickyModule::PlayAllNotes = false;
    platform::MessageDialog::SetPresenter({});
    RecordingModule::RecordingNow = false;
    RecordingModule::RecordingBy = RecordingModule::RecordingOwner::None;
}

QString StickyTest::folderPath() const { return RecordingModule::RecordingsFolder.NativePath(); }

void StickyTest::put(const QString& name, const QByteArray& bytes)
{
    QFile f(path(name));
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

bool StickyTest::exists(const QString& name) const { return QFile::exists(path(name)); }

QStringList StickyTest::trashed() const
{
    return QDir(zbtest::home() + QStringLiteral("/.local/share/Trash/files")).entryList(QDir::Files);
}

StickyWindow* StickyTest::restore(const QString& name)
{
    const int before = int(StickyModule::StickyWindowArray.size());
    // The search below goes by file name, so a sticky of this name that was already open is
    // returned too.
    StickyModule::MakeSticky(RecordingModule::RecordingsFolder.Child(name));
    for (StickyWindow* w : StickyModule::StickyWindowArray)
        if (w->StickyMessageFilename == name) return w;
    EXPECT_GT(StickyModule::StickyWindowArray.size(), before);
    return nullptr;
}

StickyWindow* StickyTest::newSticky()
{
    const QList<StickyWindow*> before = StickyModule::StickyWindowArray;
    // An empty item asks for a new sticky. It has no file name to search for, so it is found as
    // the pointer missing from the earlier list.
    StickyModule::MakeSticky(platform::FolderItem());
    for (StickyWindow* w : StickyModule::StickyWindowArray)
        if (!before.contains(w)) return w;
    ADD_FAILURE() << "no sticky was made";
    return nullptr;
}

void StickyTest::closeSticky(StickyWindow* w)
{
    w->Close();
    settle();
}

void StickyTest::settle()
{
    // processEvents alone leaves deferred deletions waiting when no event loop runs, so they are
    // sent explicitly first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool StickyTest::boxShown(int number) const
{
    const QString text = LocalizationModule::mZB_ERROR[number];
    // The stored text is split at underscores and its second part is the explanation. Only the
    // start is compared, since a box may add details such as a title: for "A_B", the box "A|B
    // Groceries" matches.
    const QString explanation = text.section(QLatin1Char('_'), 1, 1);
    for (const QString& b : boxes)
        if (b.section(QLatin1Char('|'), 1).startsWith(explanation)) return true;
    return false;
}

}  // namespace stickyfix
