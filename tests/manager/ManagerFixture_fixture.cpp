/*
 * Puts every manager test on the same ground: a known global state, message files in the
 * recordings folder and short audio clips made with ffmpeg. SetUp resets settings, recordings and
 * Trash and hooks the dialogs and the mouse button, and TearDown unhooks those two again. A case
 * first writes its files with put or message, then calls load to have them read, and then open to
 * show the window. Alerts raised on the way are collected in boxes for the case to check.
 */
#include "ManagerFixture.h"

#include "core/GlobalModule.h"
#include "platform/Canvas.h"
#include "platform/MessageDialog.h"
#include "platform/Sound.h"
#include "platform/SpecialFolder.h"
#include "platform/Windows.h"
#include "texts/LocalizationModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <map>

namespace mgrfix {

QByteArray sound(const QStringList& outputOptions, double seconds, int channels, int rate)
{
    // Clips are kept for the life of the process, keyed by options, length, channels and rate, so
    // ffmpeg runs once for each kind. A failed run stores nothing and is tried again at the next
    // call.
    static std::map<QString, QByteArray> made;
    const QString key = outputOptions.join(' ') + QStringLiteral("|%1|%2|%3").arg(seconds).arg(channels).arg(rate);
    if (made.count(key)) return made[key];
    const QString out = zbtest::home() + QStringLiteral("/samples/s%1").arg(made.size());
    QDir().mkpath(zbtest::home() + QStringLiteral("/samples"));
    QStringList args{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("sine=frequency=440:duration=%1:sample_rate=%2").arg(seconds).arg(rate),
                     "-ac", QString::number(channels), "-ar", QString::number(rate)};
    // The output name has no extension, so the options must name the container with -f. Dropping
    // metadata and asking for bitexact output keeps varying tags out of the bytes.
    args << outputOptions << "-map_metadata" << "-1" << "-fflags" << "+bitexact" << out;
    QString output;
    if (zbtest::run(QStringLiteral("ffmpeg"), args, &output) != 0) {
        ADD_FAILURE() << "ffmpeg: " << output.toStdString();
        return {};
    }
    QFile f(out);
    f.open(QIODevice::ReadOnly);
    return made[key] = f.readAll();
}

QByteArray ima4() { return sound({"-c:a", "adpcm_ima_qt", "-f", "mov"}); }

void Manager::SetUp()
{
    qputenv("ZB_TRACE", QFile::encodeName(zbtest::home() + QStringLiteral("/trace.txt")));
    qputenv("ZB_LIB_DIR", QFile::encodeName(zbtest::home() + QStringLiteral("/no-lib")));
    LocalizationModule::LoadErrorMessages();
    // Channel names an earlier case gave (the settings' start leaves them as they are).
    GlobalModule::ChannelName.Redim(GlobalModule::ChannelName.Ubound());
    GlobalModule::InitializeGlobalVariables();
    // The second rectangle leaves out the top 22 pixels: 22 + 746 = 768.
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    // Each case starts from an empty store and Trash, also when the binary runs whole.
    QDir(RecordingModule::RecordingsFolder.NativePath()).removeRecursively();
    const QString trash = platform::SpecialFolder::ApplicationSupport().NativePath() + QStringLiteral("/Trash");
    // Trash may be a plain file or a folder; the call that does not fit does nothing.
    QFile::remove(trash);
    QDir(trash).removeRecursively();
    RecordingModule::RecordingsFolder.CreateAsFolder();
    RecordingModule::RemindersArray.clear();
    RecordingModule::ReleaseCurrentMovie();
    RecordingModule::ActiveRecordingFile = platform::FolderItem();
    RecordingModule::RecordingNumber = 0;
    platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) { boxes << s.message + "|" + s.explanation; });
    // Both hooks capture this fixture, so TearDown must clear them before it is destroyed.
    platform::Canvas::OverrideMouseButtonHeld([this] { return buttonHeld; });
    MgrWindow::EditWaitMs = 30;
}

void Manager::TearDown()
{
    if (GlobalModule::ZBMgrWindowOpen) w().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::Canvas::OverrideMouseButtonHeld({});
    platform::MessageDialog::SetPresenter({});
    platform::Sound::Shutdown();
}

void Manager::put(const QString& name, const QByteArray& bytes)
{
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString Manager::message(int channel, int n, const QString& title, const QByteArray& bytes)
{
    // The number n serves as the day, so it should stay within 1 to 31: channel 3, n 2, title Keys
    // gives 00320260102120000_Keys.mov.
    const QString name = QStringLiteral("%1").arg(channel, 3, 10, QLatin1Char('0')) + QStringLiteral("202601") +
                         QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + QStringLiteral("120000_") + title +
                         QStringLiteral(".mov");
    put(name, bytes.isEmpty() ? ima4() : bytes);
    return name;
}

void Manager::load()
{
    RecordingModule::LoadRecordings();
}

MgrWindow& Manager::open()
{
    MgrWindow::ShowManager();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w()));
    return w();
}

void Manager::settle(int ms) { QTest::qWait(ms); }

int Manager::sounds(const QString& name) const
{
    // Leaves time for sounds just started to reach the trace.
    QTest::qWait(100);
    return zbtest::soundsTraced(name);
}

}  // namespace mgrfix
