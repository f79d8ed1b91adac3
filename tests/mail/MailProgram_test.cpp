// The real program on an X display of its own, sending the message it has just recorded as
// its user sends it: through its composer to a mail server on 127.0.0.1 that floods its
// greeting, or through a mail client (or iTunes' opener) that fails only after a while.

#include "support/SmtpServer.h"
#include "support/TestEnv.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QThread>

#include <csignal>
#include <memory>

#include <unistd.h>

namespace {

using namespace xdisplay;

using zbtest::residentKb;

qint64 msOf(qint64 ticks) { return ticks * 1000 / sysconf(_SC_CLK_TCK); }

// What a send through the composer to a server of that behaviour cost the program.
struct Cost {
    qint64 residentKb = -1;   // growth at its peak
    qint64 cpuMs = 0;
    qint64 ms = 0;
    QStringList boxes;
};

class MailProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZB_REQUIRE(zbtest::needXvfb());
        ZB_REQUIRE(zbtest::needPulseAudio());
        ASSERT_TRUE(display.ok());
        clearHome();
    }
    void TearDown() override { endProgram(); }
    static void clearHome()
    {
        QFile::remove(zbtest::home() + QStringLiteral("/.config/ZB Prefs"));
        for (const char* sub : {"/Documents/Zembrolt", "/.local/share/Trash", "/bin"})
            QDir(zbtest::home() + QLatin1String(sub)).removeRecursively();
    }
    // A first start's settings in the Rodaz interface, with that voice e-mail method and,
    // for the composer, the sender and the server.
    static void prefer(int voiceMail, int port = 0)
    {
        QStringList fields(55);
        fields[0] = QStringLiteral("Rodaz");
        fields[1] = QStringLiteral("60");
        fields[2] = QStringLiteral("40");
        fields[8] = QString::number(voiceMail);
        fields[37] = QStringLiteral("me@x.example");
        fields[38] = QStringLiteral("127.0.0.1");
        fields[42] = QString::number(port);
        QDir().mkpath(zbtest::home() + QStringLiteral("/.config"));
        QFile f(zbtest::home() + QStringLiteral("/.config/ZB Prefs"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(fields.join(QLatin1Char('\t')).toUtf8());
    }
    // Stand-ins first on the program's PATH: each writes that it started, then runs `script`.
    void standIn(const QString& name, const QString& script)
    {
        const QString bin = zbtest::home() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        QFile f(bin + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n: > '" + started(name).toUtf8() + "'\n" + script.toUtf8() + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        program().env().insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + program().env().value(QStringLiteral("PATH")));
    }
    static QString started(const QString& name) { return zbtest::home() + QStringLiteral("/started-") + name; }

    // Starts the program and records one message with Return.
    void startWithAMessage()
    {
        onDisplay(program());
        ASSERT_TRUE(program().start());
        ASSERT_TRUE(program().waitFor("startup", "LaunchRecord", 30000)) << program().output().toStdString();
        pid = QString::number(program().pid());
        ASSERT_TRUE(waitUntil([&] {
            window = xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "Zembrolt"}).section('\n', 0, 0);
            return !window.isEmpty();
        }));
        ASSERT_TRUE(waitUntil([&] {
            xdotool({"windowfocus", "--sync", window});
            return xdotool({"getwindowfocus"}).trimmed() == window;
        }));
        QThread::msleep(300);
        xdotool({"key", "Return"});
        QThread::msleep(900);
        xdotool({"key", "Return"});
        ASSERT_TRUE(program().waitFor("sound", "High")) << program().output().toStdString();
        const QString shell = xdotool({"getwindowgeometry", "--shell", window});
        for (const QString& line : shell.split('\n')) {
            if (line.startsWith("X=")) origin.setX(line.mid(2).toInt());
            if (line.startsWith("Y=")) origin.setY(line.mid(2).toInt());
        }
    }
    int visibleWindows() const
    {
        return int(xdotool({"search", "--onlyvisible", "--pid", pid, ""}).split('\n', Qt::SkipEmptyParts).size());
    }
    // Opens the Send button's menu and picks an item with that key.
    void sendTo(const QString& key)
    {
        const int windows = visibleWindows();
        const QPoint send = origin + QRect(89, 94, 22, 23).center();   // the Send (a) button of Rodaz
        xdotool({"mousemove", "--sync", QString::number(send.x()), QString::number(send.y())});
        QThread::msleep(400);
        xdotool({"click", "1"});
        ASSERT_TRUE(waitUntil([&] { return visibleWindows() > windows; })) << "the press opens the menu";
        QThread::msleep(300);
        xdotool({"key", key});
        xdotool({"key", "Return"});
    }
    void sendThroughTheComposer(const QString& behaviour, Cost* cost);
    QStringList boxes() const
    {
        QStringList out;
        for (const zbtest::TraceLine& line : program().trace())
            if (line.kind == QLatin1String("msgbox")) out << line.fields.join(QLatin1Char('|'));
        return out;
    }

    zbtest::Program& program() { return *mProgram; }
    const zbtest::Program& program() const { return *mProgram; }
    // Ends the program of the case, and its settings and messages, for a second run.
    void endProgram()
    {
        if (program().pid() > 0) {
            program().signal(SIGTERM);
            EXPECT_EQ(program().wait(20000), 0) << program().output().toStdString();
        }
        clearHome();
        mProgram = std::make_unique<zbtest::Program>();
    }

    PrivateDisplay display;
    std::unique_ptr<zbtest::Program> mProgram = std::make_unique<zbtest::Program>();
    QString pid, window;
    QPoint origin;
};

// ---- A mail server that floods its greeting

struct Flood {
    const char* behaviour;
    const char* reason;
};
void PrintTo(const Flood& f, std::ostream* os) { *os << f.behaviour; }

class MailProgramFlood : public MailProgram, public ::testing::WithParamInterface<Flood> {};

// Endless 220- lines, or a greeting line without end: the send ends as not SMTP with the
// two messages of a failed connection and the reason in words, while the program takes no
// memory to speak of and little of a core.
void MailProgram::sendThroughTheComposer(const QString& behaviour, Cost* cost)
{
    zbtest::SmtpServer::Options o;
    o.behaviour = behaviour;
    zbtest::SmtpServer server(o);
    ZB_REQUIRE(server.start());
    prefer(6, server.port());
    startWithAMessage();
    sendTo(QStringLiteral("Down"));   // Send to Mail: the composer
    QString mail;
    ASSERT_TRUE(waitUntil([&] {
        mail = xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "^Zembrolt Mail$"}).section('\n', 0, 0);
        return !mail.isEmpty();
    })) << program().output().toStdString() << boxes().join('\n').toStdString();
    ASSERT_TRUE(waitUntil([&] {
        xdotool({"windowfocus", "--sync", mail});
        return xdotool({"getwindowfocus"}).trimmed() == mail;
    }));
    QThread::msleep(500);
    // The composer centres itself on the screen (484 x 299) once shown.
    const QStringList screen = xdotool({"getdisplaygeometry"}).split(QLatin1Char(' '));
    ASSERT_EQ(screen.size(), 2);
    const QPoint at((screen[0].toInt() - 484) / 2, (screen[1].toInt() - 299) / 2);
    const auto click = [&](int x, int y) {
        xdotool({"mousemove", "--sync", QString::number(at.x() + x), QString::number(at.y() + y)});
        QThread::msleep(200);
        xdotool({"click", "1"});
    };
    click(200, 22);   // the To field
    QThread::msleep(300);
    xdotool({"type", "--delay", "20", "a@x.example"});
    QThread::msleep(500);

    const qint64 p = program().pid();
    const qint64 before = residentKb(p);
    const qint64 cpuBefore = zbtest::cpuTicks(p);
    ASSERT_GT(before, 0);
    qint64 peak = before;
    QElapsedTimer took;
    took.start();
    click(423, 280);   // Send
    const bool ended = waitUntil(
        [&] {
            peak = std::max(peak, residentKb(p));
            // A program that keeps what it is sent takes the machine's memory: stopped early.
            if (peak - before > 256 * 1024) ::kill(pid_t(p), SIGKILL);
            return boxes().size() >= 2 || peak - before > 256 * 1024;
        },
        20000);
    cost->ms = took.elapsed();
    cost->cpuMs = msOf(zbtest::cpuTicks(p) - cpuBefore);
    cost->residentKb = peak - before;
    cost->boxes = boxes();
    const QString shot = qEnvironmentVariable("ZB_MAIL_SCREENSHOT");   // to look at it, not to test it
    if (!shot.isEmpty())
        zbtest::run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot + QLatin1Char('-') + behaviour + QStringLiteral(".png")});
    ASSERT_TRUE(ended) << boxes().join('\n').toStdString();
    // And it waits without work afterwards.
    const qint64 idle = zbtest::cpuTicks(p);
    QThread::msleep(1000);
    EXPECT_LT(zbtest::cpuTicks(p) - idle, sysconf(_SC_CLK_TCK) / 5) << behaviour.toStdString();
}

// Endless 220- lines, or a greeting line without end: the send ends as not SMTP with the
// two messages of a failed connection and the reason in words, as a greeting of plain text
// does, and costs the program no more memory (a few MB at most) nor time of a core than
// that one.
TEST_P(MailProgramFlood, AFloodingServerEndsTheSendAsNotSmtpWithoutTakingMemory)
{
    Cost plain, flood;
    sendThroughTheComposer(QStringLiteral("garbage"), &plain);
    ASSERT_FALSE(HasFatalFailure());
    endProgram();
    sendThroughTheComposer(QLatin1String(GetParam().behaviour), &flood);
    ASSERT_FALSE(HasFatalFailure());
#ifdef ZB_SANITIZED_BUILD
    const qint64 fewMb = 6 * 1024;   // the sanitizer keeps freed memory a while
#else
    const qint64 fewMb = 3 * 1024;
#endif
    EXPECT_LT(flood.residentKb, plain.residentKb + fewMb)
        << "KB taken: " << flood.residentKb << " while flooded, " << plain.residentKb << " by a plain failure";
    // The send's own work (the attachment, the connection, the boxes) is the plain one's.
    EXPECT_LT(flood.cpuMs, plain.cpuMs * 3 / 2 + 300)
        << "ms of CPU: " << flood.cpuMs << " while flooded, " << plain.cpuMs << " by a plain failure";
    const QString text = QStringLiteral("The mail server's reply is not SMTP");
    const auto expected = [](const QString& reason) {
        return QStringList{QStringLiteral("Error Sending Message|An error occurred while sending the message. "
                                          "Try sending again later.\r\r\r") + reason,
                           QStringLiteral("Error|Unable to connect to the mail server.\r\r\r") + reason};
    };
    EXPECT_EQ(plain.boxes, expected(text));
    EXPECT_EQ(flood.boxes, expected(text + QStringLiteral(": ") + QLatin1String(GetParam().reason)));
}

INSTANTIATE_TEST_SUITE_P(Greetings, MailProgramFlood,
                         ::testing::Values(Flood{"flood-lines", "its reply runs on for more than 200 lines"},
                                           Flood{"flood-endless-line", "a line of its reply is longer than 4096 bytes"}),
                         [](const auto& info) {
                             return std::string(info.param.behaviour[6] == 'l' ? "ContinuationLines" : "EndlessLine");
                         });

// ---- A hand-off that fails late

struct LateFailure {
    const char* name;
    int voiceMail;         // 1: Send to Mail through the mail client; 0: Send to iTunes
    const char* program;   // the stand-in
    int status;            // it ends with, after three seconds
};
void PrintTo(const LateFailure& f, std::ostream* os) { *os << f.name; }

class MailProgramLate : public MailProgram, public ::testing::WithParamInterface<LateFailure> {};

// The mail client or the opener runs on past the two seconds that count as handed off and
// then fails: the failure is still reported, as an early one is; one that ends well later
// says nothing. The program waits for it without work.
TEST_P(MailProgramLate, AHandOffThatFailsAfterThreeSecondsIsStillReported)
{
    const LateFailure& c = GetParam();
    prefer(c.voiceMail);
    standIn(QLatin1String(c.program), QStringLiteral("sleep 3\nexit %1").arg(c.status));
    startWithAMessage();
    sendTo(c.voiceMail == 1 ? QStringLiteral("Down") : QStringLiteral("Up"));   // the first item, or the last
    const QString mark = started(QLatin1String(c.program));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(mark); })) << program().output().toStdString();
    QElapsedTimer since;
    since.start();
    const qint64 p = program().pid();
    const qint64 cpuBefore = zbtest::cpuTicks(p);
    const auto reported = [&] {
        for (const zbtest::TraceLine& line : program().trace()) {
            if (line.kind == QLatin1String("msgbox")) return line.fields.join(QLatin1Char('|'));
            if (line.kind == QLatin1String("notice") && line.fields.value(0).contains(QLatin1String("could not")))
                return line.fields.value(0);
        }
        return QString();
    };
    waitUntil([&] { return !reported().isEmpty(); }, 6000);
    const qint64 waited = since.elapsed();
    const qint64 cpu = zbtest::cpuTicks(p) - cpuBefore;
    EXPECT_LT(msOf(cpu), waited / 10 + 100) << msOf(cpu) << " ms of CPU in " << waited << " ms";
    QString expected;
    if (c.status != 0)
        expected = c.voiceMail == 1 ? QStringLiteral("Error|An error occurred while preparing Zembrolt email.  Sorry.\r\r\r"
                                                     "No mail client is set up.")
                                    : QStringLiteral("'Message 1' could not be sent to iTunes. No application is set up to open it.");
    EXPECT_EQ(reported(), expected) << program().output().toStdString();
    if (c.status != 0) {
        EXPECT_GE(waited, 2500) << "reported before the program ended";
    }
}

INSTANTIATE_TEST_SUITE_P(HandOffs, MailProgramLate,
                         ::testing::Values(LateFailure{"MailClientFails", 1, "xdg-email", 3},
                                           LateFailure{"MailClientEndsWell", 1, "xdg-email", 0},
                                           LateFailure{"iTunesOpenerFails", 0, "xdg-open", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
