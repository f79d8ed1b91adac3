/*
 * Prepares the shared recording state that the palette cases work on. SetUp runs the base fixture
 * first, then empties the recordings folder and the message tables, leaving channel 1 selected
 * with no message current. Cases then fill channels through addMessage, which copies one cached
 * sample movie under a new name. TearDown closes the palette before the base fixture is torn down.
 */
#include "PaletteFixture.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

namespace palettefix {

QString Palette::sampleMovie()
{
    static QString made;
    if (!made.isEmpty() && QFile::exists(made)) return made;   // each case's home is emptied
    const QString dir = zbtest::home() + QStringLiteral("/samples");
    QDir().mkpath(dir);
    const QString out = dir + QStringLiteral("/tone.mov");
    QString output;
    const int status = zbtest::run(QStringLiteral("ffmpeg"),
                                   {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                    "sine=frequency=440:duration=0.6", "-ac", "1", "-ar", "44100", "-c:a",
                                    "adpcm_ima_qt", out},
                                   &output);
    EXPECT_EQ(status, 0) << output.toStdString();
    made = out;
    return made;
}

void Palette::SetUp()
{
    Recorder::SetUp();
    RecordingModule::RecordingsFolder.CreateAsFolder();
    for (const QString& n : QDir(RecordingModule::RecordingsFolder.NativePath()).entryList(QDir::Files))
        QFile::remove(RecordingModule::RecordingsFolder.NativePath() + QLatin1Char('/') + n);
    // These tables are static and outlast a case, so rows 0 to 200 of all 11 channels are blanked.
    for (int c = 1; c <= 11; ++c) {
        RecordingModule::MessagesInChannel[c] = 0;
        for (int m = 0; m <= 200; ++m) {
            RecordingModule::RecordingsArray(c, m, 1) = QString();
            RecordingModule::RecordingsArray(c, m, 2) = QString();
        }
    }
    RecordingModule::ActiveRecording.reset();
    RecordingModule::ActiveRecordingFile = platform::FolderItem();
    RecordingModule::RecordingNumber = 0;
    GlobalModule::Channel = 1;
}

void Palette::TearDown()
{
    PaletteWindow::ClosePalette();
    Recorder::TearDown();
}

QString Palette::addMessage(int channel, const QString& title, const QString& stamp)
{
    const int n = ++RecordingModule::MessagesInChannel[channel];
    // Channel 2 titled "First" gives 00220260314092653_First.mov. Repeating channel, stamp and
    // title repeats the name, and QFile::copy does not overwrite, so vary one of them.
    QString name = QStringLiteral("%1%2_%3.mov").arg(channel, 3, 10, QLatin1Char('0')).arg(stamp).arg(title);
    QFile::copy(sampleMovie(), RecordingModule::RecordingsFolder.NativePath() + QLatin1Char('/') + name);
    RecordingModule::RecordingsArray(channel, n, 1) = name;
    RecordingModule::RecordingsArray(channel, n, 2) = title;
    return name;
}

}  // namespace palettefix
