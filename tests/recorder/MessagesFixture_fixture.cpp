/*
 * Puts the recorder on real message files and a known starting state. SetUp empties the recordings
 * folder and the Trash, clears the store and the playback globals, installs automatic answers for
 * dialogs and opens the ZA2 interface last. A test then fills the store with add or drops in
 * unlisted files with put, selects a message with makeCurrent, and compares the folder, the Trash,
 * the store and the traced sounds. The store and flags are globals, so a test relies on this reset
 * and not on what ran before it.
 */
#include "MessagesFixture.h"

#include "manager/ConfirmDeleteWindow.h"
#include "platform/ModalLoop.h"
#include "platform/Canvas.h"
#include "platform/Keyboard.h"
#include "platform/MovieFile.h"
#include "recorder/window/ZBWindow.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace recorderfix {

namespace {

// A 0.3 s tone as the recorder writes it, made once per test process.
const QByteArray& sampleMovie()
{
    static const QByteArray bytes = [] {
        const QString path = zbtest::home() + QStringLiteral("/sample.mov");
        QString log;
        const int rc = zbtest::run("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                              "sine=frequency=880:sample_rate=44100:duration=0.3", "-ac", "1",
                                              "-c:a", "adpcm_ima_qt", "-f", "mov", path},
                                   &log, 60000);
        // A fatal assertion needs a void function, so a failed ffmpeg is only recorded here and
        // whatever could be read is kept for the whole process.
        EXPECT_EQ(rc, 0) << log.toStdString();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    return bytes;
}

}  // namespace

void Messages::SetUp()
{
    Recorder::SetUp();
    folder = zbtest::home() + QStringLiteral("/Documents/Zembrolt/Zembrolt Recordings");
    QDir(folder).removeRecursively();
    QDir(zbtest::home() + QStringLiteral("/.local/share/Trash")).removeRecursively();
    QDir().mkpath(folder);
    trace = zbtest::home() + QStringLiteral("/trace.txt");
    // With the old trace gone, sounds() counts only what this test played.
    QFile::remove(trace);
    qputenv("ZB_TRACE", QFile::encodeName(trace));
    namespace rm = RecordingModule;
    rm::RecordingsFolder = platform::FolderItem(folder);
    // Names are cleared as well as counts, or an earlier test's rows would lie beneath the zero
    // count.
    for (int c = 0; c <= 11; ++c) {
        rm::MessagesInChannel[c] = 0;
        for (int m = 0; m <= 201; ++m)
            for (int f = 0; f <= 5; ++f) rm::RecordingsArray(c, m, f).clear();
    }
    GlobalModule::Channel = 1;
    rm::RecordingNumber = 0;
    rm::ActiveRecordingFile = {};
    rm::ActiveRecording.reset();
    rm::RecordingNow = false;
    rm::RecordingBy = rm::RecordingOwner::None;
    rm::PlayingNow = false;
    rm::ControlsContinuousPlay = false;
    GlobalModule::KeepPlaying = false;
    GlobalModule::DownArrow = false;
    platform::MessageDialog::SetDialogPresenter([this](const platform::DialogSpec&) {
        ++confirmations;
        return confirmAnswer;
    });
    // The confirmation is answered from inside its own loop, as a click there.
    platform::ModalLoop::SetStandIn([this](QWidget& window) {
        auto* c = dynamic_cast<ConfirmDeleteWindow*>(&window);
        // A failed ASSERT leaves only this handler, with neither button pushed.
        ASSERT_TRUE(c) << "an unexpected modal window";
        ++confirmations;
        if (confirmAnswer == platform::DialogButton::Action) c->OK.Push();
        else c->Cancel.Push();
    });
    // Keys really held on the machine must not change what a click does.
    platform::Keyboard::OverrideHeldModifiers([] { return Qt::KeyboardModifiers(); });
    open(QStringLiteral("ZA2"));
}

bool Messages::confirmWindowExists()
{
    // A window disposed of with deleteLater stays among the top-level widgets until its deferred
    // delete runs, so those events are delivered before looking.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (dynamic_cast<ConfirmDeleteWindow*>(top)) return true;
    return false;
}

void Messages::TearDown()
{
    platform::ModalLoop::SetStandIn({});
    w().ZBQTPlayer.SetMovie(nullptr);
    w().KeepPlayingTimer.SetMode(platform::Timer::ModeOff);
    w().MessageTitleField.hide();
    w().MessageCanvas.show();
    w().SlideArea.hide();
    platform::Keyboard::OverrideHeldModifiers({});
    platform::MessageDialog::SetDialogPresenter({});
    qunsetenv("ZB_TRACE");
    Recorder::TearDown();
}

QString Messages::add(int channel, const QString& title)
{
    // Channel 1's first untitled message gets 001, the fixed date and time, 01, an underscore and
    // .mov. The stamp counts across channels, so names never repeat within a test.
    const QString name = QStringLiteral("%1").arg(channel, 3, 10, QLatin1Char('0')) + QStringLiteral("201612261200") +
                         QStringLiteral("%1").arg(++stamp, 2, 10, QLatin1Char('0')) + QLatin1Char('_') + title +
                         QStringLiteral(".mov");
    put(name, sampleMovie());
    namespace rm = RecordingModule;
    // Messages are numbered from 1, so the raised count is also the new row's index.
    const int n = ++rm::MessagesInChannel[channel];
    rm::RecordingsArray(channel, n, 1) = name;
    rm::RecordingsArray(channel, n, 2) = title;
    return name;
}

void Messages::put(const QString& name, const QByteArray& bytes)
{
    // Closing f at the end of the scope flushes the bytes, so the caller can open the file at
    // once.
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    f.write(bytes);
}

void Messages::makeCurrent(int channel, int n)
{
    namespace rm = RecordingModule;
    GlobalModule::Channel = channel;
    rm::RecordingNumber = n;
    // ActivateRecording takes no arguments, so channel and number are set before it, and
    // ActiveRecordingFile is read only after it.
    rm::ActivateRecording();
    w().ZBQTPlayer.SetMovie(platform::MovieFile::Open(rm::ActiveRecordingFile.NativePath()));
    w().UpdateCounters();
}

QStringList Messages::files() const { return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name); }

QStringList Messages::trashed() const
{
    // SetUp deletes the whole Trash, and a folder that does not exist simply lists as empty.
    return QDir(zbtest::home() + QStringLiteral("/.local/share/Trash/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

QStringList Messages::store(int channel) const
{
    QStringList out;
    for (int m = 1; m <= RecordingModule::MessagesInChannel[channel]; ++m)
        out << RecordingModule::RecordingsArray(channel, m, 1);
    return out;
}

QStringList Messages::sounds(int atLeast)
{
    QStringList out;
    (void)QTest::qWaitFor([&] {
        // Each poll reads the whole trace again, so the list starts empty to avoid duplicates. For
        // atLeast 0 one reading is enough; otherwise it waits up to 3 seconds and then returns the
        // shorter list for the test to compare.
        out.clear();
        for (const auto& line : zbtest::readTrace(trace))
            if (line.kind == QLatin1String("sound")) out << line.fields.value(0);
        return out.size() >= atLeast;
    }, atLeast > 0 ? 3000 : 0);
    return out;
}

QString Messages::playerFile()
{
    const auto& m = w().ZBQTPlayer.Movie();
    return m ? QFileInfo(m->Path()).fileName() : QString();
}

QString Messages::currentFile()
{
    return RecordingModule::ActiveRecordingFile.IsNil() ? QString() : RecordingModule::ActiveRecordingFile.Name();
}

}  // namespace recorderfix
