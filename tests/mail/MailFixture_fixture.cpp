/*
 * Sets up a mail account, recordings folder and current message for each composer test, then
 * undoes the hooks that point back at the test object. SetUp catches alerts, answers name lookups
 * and counts movie releases before it makes the first message. A test then usually goes from
 * useServer through compose to sendAndSettle, and reads what happened from status, the alerts and
 * the trace file. Much of the state is global, held in module variables, the environment and
 * static hooks, so it outlives one test unless it is set again or cleared.
 */
#include "MailFixture.h"

#include "core/GlobalModule.h"
#include "platform/Trace.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <QFile>
#include <QTest>

namespace mailtest {

// Waits up to two minutes for the lock and gives nullptr if it is not had, so a caller must check.
// The lock lasts as long as the returned object; one held for over two minutes counts as stale and
// may be taken over.
std::unique_ptr<QLockFile> lockKeyringEntry()
{
    const QString root = qEnvironmentVariableIsEmpty("ZB_TEST_TMP") ? QStringLiteral("/tmp") : qEnvironmentVariable("ZB_TEST_TMP");
    auto lock = std::make_unique<QLockFile>(root + QStringLiteral("/zb-mail-keyring.lock"));
    lock->setStaleLockTime(120000);
    if (!lock->tryLock(120000)) return nullptr;
    return lock;
}

void ComposerTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    trace = dir.filePath(QStringLiteral("trace.txt"));
    qputenv("ZB_TRACE", trace.toLocal8Bit());
    LocalizationModule::LoadErrorMessages();
    // The presenter holds this test object, so TearDown has to take it out before the object goes.
    platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) {
        alerts << (s.simple ? s.message : s.message + QLatin1Char('|') + s.explanation);
    });
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    // No name server is asked: a name is unknown, the servers are addresses.
    platform::SmtpSocket::SetLookup([](const QString&, QObject* context, auto done) {
        // Queued, so the answer comes from the event loop after the lookup call has returned, and
        // not at all if the context is destroyed first.
        QMetaObject::invokeMethod(context, [done] { done({}, QStringLiteral("Host not found")); }, Qt::QueuedConnection);
    });
    GlobalModule::POPEmailAddress = QStringLiteral("me@x.example");
    GlobalModule::POPSMTPServer.clear();
    GlobalModule::POPSMTPServerPort = 25;
    GlobalModule::POPSMTPServerUsername.clear();
    GlobalModule::POPSMTPServerPassword.clear();
    GlobalModule::PlayerURL = QStringLiteral("https://player.example/");
    RecordingModule::Calls().ReleasePlayerMovie = [this] { ++releases; };
    RecordingModule::RecordingsFolder = platform::FolderItem(dir.filePath(QStringLiteral("Recordings")));
    RecordingModule::RecordingsFolder.CreateAsFolder();
    makeCurrentMessage(QStringLiteral("00120261226101010_.mov"));
}

void ComposerTest::TearDown()
{
    if (window) window->close();
    // The QPointer is null if closing has already destroyed the window, and deleting null does
    // nothing.
    delete window.data();
    platform::MessageDialog::SetPresenter({});
    platform::SmtpSocket::SetLookup({});
    qunsetenv("ZB_TRACE");
    RecordingModule::ReleaseCurrentMovie();
    RecordingModule::ActiveRecordingFile = platform::FolderItem();
}

void ComposerTest::makeCurrentMessage(const QString& name, int seconds)
{
    using namespace RecordingModule;
    messagePath = RecordingsFolder.Child(name).NativePath();
    QString out;
    ASSERT_EQ(zbtest::run(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                           QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                           QStringLiteral("-c:a"), name.endsWith(QLatin1String(".wav")) ? QStringLiteral("pcm_s16le")
                                                                                      : QStringLiteral("adpcm_ima_qt"),
                           QStringLiteral("-ar"), QStringLiteral("44100"), QStringLiteral("-ac"), QStringLiteral("1"),
                           messagePath},
                          &out),
              0)
        << out.toStdString();
    // ActivateRecording takes no arguments: channel, count, file name and number must all be in
    // place before it runs.
    GlobalModule::Channel = 1;
    MessagesInChannel[1] = 1;
    RecordingsArray(1, 1, 1) = name;
    RecordingNumber = 1;
    ActivateRecording();
    ASSERT_FALSE(ActiveRecordingFile.IsNil());
}

void ComposerTest::useServer(const zbtest::SmtpServer& server, const QString& user, const QString& password)
{
    GlobalModule::POPSMTPServer = QStringLiteral("127.0.0.1");
    GlobalModule::POPSMTPServerPort = server.port();
    GlobalModule::POPSMTPServerUsername = user;
    GlobalModule::POPSMTPServerPassword = password;
}

ZBMailWindow& ComposerTest::compose(const QString& to)
{
    ZBMailWindow& w = platform::Implicit<ZBMailWindow>();
    // Remembered so that TearDown can close and delete the window even when a test stops early.
    window = &w;
    w.Show();
    w.ToField.SetText(to);
    return w;
}

void ComposerTest::sendAndSettle(ZBMailWindow& w, int timeoutMs)
{
    w.SendMailButton.Push();
    // If the send fails within Push, the arrows are already hidden and the wait ends at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.ChasingArrows1.isVisible(); }, timeoutMs)) << status(w).toStdString();
    // The alerts about the connection show once its handling has returned.
    QCoreApplication::processEvents();
}

QStringList ComposerTest::traced(const QString& kind) const
{
    QStringList out;
    for (const auto& l : zbtest::readTrace(trace))
        if (l.kind == kind) out << l.fields.join(QLatin1Char('\t'));
    return out;
}

QByteArray ComposerTest::fileBytes() const
{
    QFile f(messagePath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace mailtest
