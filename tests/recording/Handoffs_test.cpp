/*
 * Tests the two ways a message leaves the program: conversion to an AAC file on the Desktop, and
 * handing it to an external audio editor. Converted files are examined with ffprobe, while the
 * editor is a small shell script that logs the path it receives. Both ways work on the current
 * message, so the tests call addMessage and then makeCurrent before they start. Refusals are told
 * apart by what the user gets: a box, the "Low" sound or nothing.
 */
#include "EngineFixture.h"

#include "platform/SpecialFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <QDir>

#include <sys/mount.h>

using namespace enginefix;

namespace {

// Asks ffprobe for a single value. "format:duration" is cut after 7 characters and becomes
// "format=duration"; an entry without that prefix is read from the first sound stream. The output
// options drop section wrappers and keys, so the bare value remains.
QString probe(const QString& path, const QString& entry)
{
    QString out;
    const bool format = entry.startsWith("format:");
    QStringList args = {"-v", "error"};
    if (!format) args << "-select_streams" << "a:0";
    args << "-show_entries" << (format ? "format=" + entry.mid(7) : "stream=" + entry) << "-of"
         << "default=nw=1:nk=1" << path;
    zbtest::run("ffprobe", args, &out);
    return out.trimmed();
}

struct ExportCase {
    const char* name;
    const char* title;        // of message 3
    bool nameTaken;           // a file of that name is on the Desktop already
    const char* expected;     // the file written and shown
};
void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

class ConvertToAAC : public Engine, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ConvertToAAC, WritesADesktopFileAndSaysItsName)
{
    const ExportCase& c = GetParam();
    // Three messages are made so that the current one is number 3, the number an untitled message
    // takes its file name from. Their rate of 22050 differs from the 44100 expected in the result.
    for (int i = 0; i < 3; ++i)
        addMessage(1, QStringLiteral("0012009030519040%1_M.mov").arg(i), {},
                   "sine=frequency=800:sample_rate=22050:duration=1.7");
    // Field 2 of the store is the title.
    RecordingModule::RecordingsArray(1, 3, 2) = QString::fromUtf8(c.title);
    makeCurrent(1, 3);
    const QString desktop = platform::SpecialFolder::Desktop().NativePath();
    // An empty title is tested by its first character and falls back to "Message 3", as the
    // conversion does.
    const QString taken = desktop + "/" + (*c.title ? QString::fromUtf8(c.title) : QStringLiteral("Message 3")) + ".m4a";
    if (c.nameTaken) {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("someone else's file");
    }
    RecordingModule::ConvertToAAC(RecordingModule::ActiveRecordingFile);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, "Saved");
    EXPECT_EQ(extraOf(shown[0]), QString::fromUtf8(c.expected));
    const QString out = desktop + "/" + QString::fromUtf8(c.expected);
    EXPECT_EQ(probe(out, "codec_name"), "aac");
    EXPECT_EQ(probe(out, "channels"), "1");
    EXPECT_EQ(probe(out, "sample_rate"), "44100");
    // An AAC frame has 1024 samples, about 0.023 seconds at 44100, so the tolerance leaves room
    // for two frames of padding.
    EXPECT_NEAR(probe(out, "format:duration").toDouble(), RecordingModule::ActiveRecording->Duration(), 0.05);
    // The file that had the name must survive unchanged; the conversion goes to "Shopping list
    // 2.m4a" instead.
    if (c.nameTaken) {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("someone else's file"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ConvertToAAC,
    ::testing::Values(ExportCase{"Titled", "Shopping list", false, "Shopping list.m4a"},
                      ExportCase{"Untitled", "", false, "Message 3.m4a"},
                      ExportCase{"NameTaken", "Shopping list", true, "Shopping list 2.m4a"},
                      ExportCase{"SlashInTitle", "a/b", false, "a-b.m4a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Engine, ConvertToAACRefusals)
{
    addMessage(1, "00120090305190409_M.mov");
    makeCurrent(1, 1);
    // While a recording runs the request is dropped silently, with neither box nor sound.
    RecordingModule::RecordingNow = true;
    RecordingModule::ConvertToAAC(RecordingModule::ActiveRecordingFile);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(sounds(), QStringList());
    RecordingModule::RecordingNow = false;

    const QString bogus = folder + "/00120090305190410_T.mov";
    QFile f(bogus);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a movie");
    f.close();
    // A file that does not open as a movie gives one box, with the full path as its extra text.
    RecordingModule::ConvertToAAC(platform::FolderItem(bogus));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(extraOf(shown[0]), bogus);
    EXPECT_TRUE(shown[0].explanation.startsWith("Unable to open the recording file."));

    GlobalModule::Channel = 2;   // no messages there
    RecordingModule::ConvertToAAC(RecordingModule::ActiveRecordingFile);
    // The trace covers the whole test, so a single "Low" also shows that the two earlier refusals
    // made no sound. The box count is still 1, from the bogus file.
    EXPECT_EQ(sounds(), QStringList{"Low"});
    EXPECT_EQ(shown.size(), 1u);
}

// ---- The audio editor

class Editor : public Engine {
protected:
    // The base SetUp has to run first: it clears the home, where the script and its log are kept.
    void SetUp() override
    {
        Engine::SetUp();
        log = zbtest::home() + "/editor.log";
        script = zbtest::home() + "/fake-editor";
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script appends its first argument to the log as one line. arg() fills in just %1; %s
        // and $1 are left for the shell.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(log).toUtf8());
        f.close();
        // The script must be executable to be started as the editor.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("ZEMBROLT_AUDIO_EDITOR", QFile::encodeName(script));
    }
    void TearDown() override
    {
        qunsetenv("ZEMBROLT_AUDIO_EDITOR");
        Engine::TearDown();
    }
    // Polls the log until the expected number of lines is there or 1.5 seconds have passed, since
    // the editor runs as a separate process. A test sets expectedLaunches before it calls this.
    QStringList launched()
    {
        QElapsedTimer t;
        t.start();
        QStringList lines;
        do {
            spin(50);
            QFile f(log);
            lines = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
        } while (t.elapsed() < 1500 && lines.size() < expectedLaunches);
        return lines;
    }
    QString log, script;
    int expectedLaunches = 0;
};

// The menus ask while they are built: the launcher is looked at once, in the background.
bool editorAnswer()
{
    // Drops the earlier answer, so the next question starts a new look. That first question must
    // return false at once; the real answer is read after the look is done, for which the loop
    // waits up to 10 seconds.
    RecordingModule::LookForRecordingEditorAgain();
    EXPECT_FALSE(RecordingModule::RecordingEditorAvailable()) << "the first answer waited for the launcher";
    QElapsedTimer t;
    t.start();
    while (!RecordingModule::RecordingEditorLookDone() && t.elapsed() < 10000) spin(20);
    EXPECT_TRUE(RecordingModule::RecordingEditorLookDone());
    return RecordingModule::RecordingEditorAvailable();
}

TEST_F(Editor, IsAvailableWhenTheLauncherFindsOne)
{
    EXPECT_TRUE(editorAnswer());
    // Named but missing, with nothing on the PATH to fall back on.
    const QByteArray path = qgetenv("PATH");
    qputenv("ZEMBROLT_AUDIO_EDITOR", "/nonexistent/editor");
    qputenv("PATH", QFile::encodeName(zbtest::home() + "/empty-bin"));
    EXPECT_FALSE(editorAnswer());
    // Put back because later tests in the same process find ffmpeg and ffprobe through it.
    qputenv("PATH", path);
}

TEST_F(Editor, SendsTheMessagesOwnFileAndKeepsACopy)
{
    // The name has spaces, an apostrophe, double quotes and a $(...) part. It reaches the log
    // unchanged only if it is passed as a single argument and no shell expands it.
    const QString path = addMessage(1, "00120090305190409_It's \"odd\" $(name).mov");
    makeCurrent(1, 1);
    expectedLaunches = 2;
    RecordingModule::SendToEditor();
    RecordingModule::SendToEditor();   // the copy exists already: the editor starts again
    // Both starts receive the message's own file; the copy under Edited is not what the editor
    // opens.
    EXPECT_EQ(launched(), QStringList({path, path}));
    EXPECT_TRUE(QFileInfo::exists(folder + "/Edited/00120090305190409_It's \"odd\" $(name).mov"));
    EXPECT_TRUE(sounds().isEmpty());
}

// A copy that cannot be made (a full disk) is reported with its reason, and the editor is
// not started on a message it was never given a copy of.
TEST_F(Editor, ACopyThatCannotBeMadeIsReportedAndStartsNoEditor)
{
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("Editor.ACopyThatCannotBeMadeIsReportedAndStartsNoEditor");
    ZB_REQUIRE(zbtest::mountSmallDisk(folder, "size=2m"));
    addMessage(1, "00120090305190409_Full.mov");
    makeCurrent(1, 1);
    // Made before the disk is filled, so that the step which fails is the copying and not the
    // creation of the folder.
    QDir().mkpath(folder + "/Edited");
    ZB_REQUIRE(zbtest::fillDisk(folder));
    RecordingModule::SendToEditor();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, "Error");
    EXPECT_TRUE(shown[0].explanation.startsWith("Error occurred while opening the recording file for editing."))
        << QString(shown[0].explanation).replace('\r', '|').toStdString();
    EXPECT_EQ(extraOf(shown[0]), "The disk is full");
    EXPECT_EQ(launched(), QStringList());
    // Nothing may remain of the copy that failed, not even a partial file.
    EXPECT_EQ(zbtest::entriesBesideFiller(folder + "/Edited"), QStringList());
    ::umount(QFile::encodeName(folder).constData());
}

TEST_F(Editor, NoCurrentMessageGivesTheLowSound)
{
    // SetUp leaves message number 0 and an empty current file, so there is nothing to send, and
    // the Edited folder is not created either.
    RecordingModule::SendToEditor();
    EXPECT_EQ(sounds(), QStringList{"Low"});
    EXPECT_FALSE(QFileInfo::exists(folder + "/Edited"));
}

}  // namespace
