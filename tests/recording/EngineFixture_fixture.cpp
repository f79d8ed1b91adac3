/*
 * Prepares and takes down the surroundings of an engine test: an empty home with a recordings
 * folder, cleared module state, the numbered messages and a presenter that collects boxes.
 * RecordingModule and GlobalModule keep their state in globals, so SetUp resets it before each
 * test, and a derived fixture has to call it before adding files of its own. Tests then call
 * addMessage to fill the store and, where a current message is needed, makeCurrent.
 */
#include "EngineFixture.h"

#include "texts/LocalizationModule.h"

namespace enginefix {

void Engine::SetUp()
{
    zbtest::clearHome();   // nothing of an earlier case stays in the home
    folder = zbtest::home() + QStringLiteral("/Documents/Zembrolt/Zembrolt Recordings");
    QDir().mkpath(folder);
    trace = zbtest::home() + QStringLiteral("/trace.txt");
    // Names the trace file that sounds() reads back.
    qputenv("ZB_TRACE", QFile::encodeName(trace));
    RecordingModule::RecordingsFolder = platform::FolderItem(folder);
    // Covers channels 0 to 11, messages 0 to 201 and fields 0 to 5, so no name or title is carried
    // over from the test before.
    for (int c = 0; c <= 11; ++c) {
        RecordingModule::MessagesInChannel[c] = 0;
        for (int m = 0; m <= 201; ++m)
            for (int f = 0; f <= 5; ++f) RecordingModule::RecordingsArray(c, m, f).clear();
    }
    GlobalModule::Channel = 1;
    RecordingModule::RecordingNumber = 0;
    RecordingModule::ActiveRecordingFile = {};
    RecordingModule::ReleaseCurrentMovie();
    RecordingModule::RecordingNow = false;
    RecordingModule::PlayingNow = false;
    GlobalModule::KeepPlaying = false;
    // The table needs its size before entries up to 206 are stored.
    LocalizationModule::mZB_ERROR.Redim(500);
    // A word before the underscore becomes the box's heading and the rest its explanation: 204 is
    // shown with the message "Saved".
    const struct {
        int n;
        const char* text;
    } messages[] = {{72, "Error_An error occurred while playing the message. Sorry."},
                    {92, "Error_Error occurred while opening the recording file for editing."},
                    {108, "Unable to save message description."},
                    {203, "Unable to open the recording file."},
                    {204, "Saved_Recording converted and saved to the Desktop:"},
                    {205, "Error_Error converting the recording:"},
                    {206, "Error_Unable to open the AAC exporter."}};
    for (const auto& m : messages) LocalizationModule::mZB_ERROR[m.n] = QString::fromUtf8(m.text);
    // The presenter holds a pointer to this fixture, so TearDown must remove it before the object
    // goes away.
    platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) { shown.push_back(s); });
}

void Engine::TearDown()
{
    platform::MessageDialog::SetPresenter({});
    qunsetenv("ZB_TRACE");
}

QString Engine::addMessage(int channel, const QString& name, const QStringList& ffmpegArgs, const QString& source)
{
    const QString path = folder + QLatin1Char('/') + name;
    QStringList args = {"-v", "error", "-y", "-f", "lavfi", "-i", source, "-ac", "1"};
    // The caller's arguments come after the first input, so they may add a second input, choose a
    // codec or set the output format.
    args << ffmpegArgs;
    // An "-f" among the caller's arguments turns off both defaults, the codec and the format.
    if (name.endsWith(QLatin1String(".mov"), Qt::CaseInsensitive) && !ffmpegArgs.contains("-f"))
        args << "-c:a" << "adpcm_ima_qt" << "-f" << "mov";
    args << path;
    QString log;
    EXPECT_EQ(zbtest::run("ffmpeg", args, &log, 60000), 0) << log.toStdString();
    // The count goes up first, so messages are numbered from 1. Field 1 is the file name.
    const int n = ++RecordingModule::MessagesInChannel[channel];
    RecordingModule::RecordingsArray(channel, n, 1) = name;
    return path;
}

void Engine::makeCurrent(int channel, int number)
{
    GlobalModule::Channel = channel;
    RecordingModule::RecordingNumber = number;
    const QString name = RecordingModule::RecordingsArray(channel, number, 1);
    // A number without a message gives an empty file item and a null movie.
    RecordingModule::ActiveRecordingFile = name.isEmpty() ? platform::FolderItem()
                                                          : RecordingModule::RecordingsFolder.Child(name);
    RecordingModule::ActiveRecording =
        name.isEmpty() ? nullptr : platform::MovieFile::Open(RecordingModule::ActiveRecordingFile.NativePath());
}

QStringList Engine::sounds(int settleMs)
{
    // Events are processed for a while first, so that sounds still under way reach the trace.
    spin(settleMs);
    QStringList out;
    for (const auto& line : zbtest::readTrace(trace))
        if (line.kind == QLatin1String("sound")) out << line.fields.value(0);
    return out;
}

}  // namespace enginefix
