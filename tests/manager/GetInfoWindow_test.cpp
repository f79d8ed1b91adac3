// The recording information sheet over real files of three sound formats, its formatting
// rules, and the description that OK saves only after an edit.

#include "ManagerFixture.h"

#include "core/GlobalModule.h"
#include "manager/GetInfoWindow.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>

#include <cmath>

namespace RM = RecordingModule;
using mgrfix::Manager;

namespace {

struct Format {
    std::string name;
    QString file;
    QStringList options;
    int channels, rate;
    QString kind, bits, sampleRate, channelText, compression, volume;
};

class InfoFormats : public Manager, public ::testing::WithParamInterface<Format> {};

TEST_P(InfoFormats, ShowTheSoundAsTheFileHoldsIt)
{
    const Format& c = GetParam();
    put(c.file, mgrfix::sound(c.options, 2.0, c.channels, c.rate));
    load();
    GlobalModule::Channel = 4;
    RM::RecordingNumber = 1;
    RM::ActivateRecording();
    ASSERT_TRUE(RM::ActiveRecording) << boxes.join("\n").toStdString();
    GetInfoWindow& w = platform::Implicit<GetInfoWindow>();
    EXPECT_EQ(w.MMTitle.Text(), "Message 1");
    EXPECT_EQ(w.MChannelNumber.Text(), "4");
    EXPECT_EQ(w.MChannelName.Text(), "Channel 4");
    EXPECT_EQ(w.MTime.Text(), "00:00:02");
    EXPECT_EQ(w.MKind.Text(), c.kind);
    EXPECT_EQ(w.MBitSize.Text(), c.bits);
    EXPECT_EQ(w.MSampleRate.Text(), c.sampleRate);
    EXPECT_EQ(w.MChannels.Text(), c.channelText);
    EXPECT_EQ(w.MCompression.Text(), c.compression);
    EXPECT_EQ(w.MVolume.Text(), c.volume);
    EXPECT_FALSE(w.MPath.Text().endsWith("/"));
    EXPECT_EQ(w.MPath.Text().remove(QChar(13)), RM::ActiveRecordingFile.NativePath());
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InfoFormats,
    ::testing::Values(
        Format{"MonoIma4At8kHz", "00420260101120000_.mov", {"-c:a", "adpcm_ima_qt", "-f", "mov"}, 1, 8000,
               "QuickTime", "16 bits", "8 kHz", "Mono", "IMA4", "256"},
        Format{"StereoPcmAt44k1", "00420260101120000_.mov", {"-c:a", "pcm_s16be", "-f", "mov"}, 2, 44100,
               "QuickTime", "16 bits", "44.1 kHz", "Stereo", "TWOS", "256"},
        Format{"WaveAt11k025", "00420260101120000_.wav", {"-c:a", "pcm_s16le", "-f", "wav"}, 1, 11025,
               "WAV", "16 bits", "11.025 kHz", "Mono", "WAV", ""}),
    mgrfix::caseName<Format>);

TEST(InfoFormatting, SizesComeFromWholeKilobytes)
{
    EXPECT_EQ(GetInfoWindow::SizeText(999999), "999 KB");
    EXPECT_EQ(GetInfoWindow::SizeText(1234567), "1.23 MB");
    EXPECT_EQ(GetInfoWindow::SizeText(2500000), "2.5 MB");
    EXPECT_EQ(GetInfoWindow::SizeText(1000999), "1 MB");
    EXPECT_EQ(GetInfoWindow::SizeText(0), "0 KB");
}

TEST(InfoFormatting, PathsWrapAtSlashesAndNeverEndWithOne)
{
    EXPECT_EQ(GetInfoWindow::WrapPath("/home/a/x.mov", 40), "/home/a/x.mov");
    // "/home/" is 6 characters; "recordings/" would make 17: at a limit of 17 it starts a line.
    const QChar cr(13);
    EXPECT_EQ(GetInfoWindow::WrapPath("/home/recordings/x.mov", 17),
              QString("/home/") + cr + "recordings/" + cr + "x.mov");
    EXPECT_EQ(GetInfoWindow::WrapPath("/home/recordings/x.mov", 18), "/home/recordings/" + QString(cr) + "x.mov");
}

TEST_F(Manager, DescriptionIsSavedOnlyAfterAnEdit)
{
    message(2, 1, "Keys");
    load();
    RM::SaveMessageDesc(2, 1, "first words");
    GlobalModule::Channel = 2;
    RM::RecordingNumber = 1;
    RM::ActivateRecording();
    {
        GetInfoWindow& w = platform::Implicit<GetInfoWindow>();
        EXPECT_EQ(w.DescriptionField.Text(), "first words");
        EXPECT_FALSE(w.InfoChanged) << "a text set by the program is no edit";
        w.CancelButton.Push();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
        GetInfoWindow& w = platform::Implicit<GetInfoWindow>();
        w.DescriptionField.SetText("cancelled words");
        w.InfoChanged = true;
        w.CancelButton.Push();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(RM::GetMessageDescription(RM::RecordingsArray(2, 1, 1)), "first words");
    {
        GetInfoWindow& w = platform::Implicit<GetInfoWindow>();
        w.DescriptionField.SetText("second words");
        w.InfoChanged = true;
        w.OKButton.Push();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(RM::GetMessageDescription(RM::RecordingsArray(2, 1, 1)), "second words");
    EXPECT_EQ(RM::RecordingsArray(2, 1, 3), "second words");
}

// The start-up's load leaves the current message's movie to its first need: the sheet is
// one. A damaged message is found as it opens, and the sheet shows the message the
// recorder's deletion made current after it.
TEST_F(Manager, TheSheetOpensAMovieTheLoadLeftAndShowsTheMessageCurrentAfterADamagedOne)
{
    const QString damaged = message(1, 1, "Damaged", "not a movie");
    const QString next = message(1, 2, "Next");
    load();
    ASSERT_EQ(RM::ActiveRecordingFile.Name(), damaged);
    ASSERT_FALSE(RM::ActiveRecording);
    // The recorder's deletion, as far as the sheet sees it: the next message is current.
    const RM::StoreCalls saved = RM::Calls();
    int deletions = 0;
    RM::Calls().DeleteLastMessage = [&] {
        ++deletions;
        RM::RemoveFromStore(1, 1);
        RM::ActivateRecording();
    };
    GetInfoWindow& w = platform::Implicit<GetInfoWindow>();
    RM::Calls() = saved;
    EXPECT_EQ(deletions, 1);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].endsWith(damaged + " has no movie - Moving to Trash.")) << boxes[0].toStdString();
    EXPECT_EQ(RM::ActiveRecordingFile.Name(), next);
    EXPECT_EQ(w.MMTitle.Text(), "Next");
    EXPECT_EQ(w.MTime.Text(), "00:00:01") << "the duration of the movie opened for it";
    EXPECT_EQ(w.MPath.Text().remove(QChar(13)), path(next));
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Manager, NoCurrentMessageLeavesTheLayoutTexts)
{
    load();
    GlobalModule::Channel = 3;
    RM::RecordingNumber = 0;
    GetInfoWindow& w = platform::Implicit<GetInfoWindow>();
    EXPECT_EQ(w.MMTitle.Text(), "MessageTitle");
    EXPECT_EQ(w.MSize.Text(), "-");
    EXPECT_EQ(w.DescriptionField.Text(), "");
    EXPECT_EQ(w.windowTitle(), "Recording Information");
    EXPECT_EQ(w.GeneralInfoText.Text(), "Message Title:\rChannel Number:\rChannel Name:\rDuration:\rSize:\rDate Created:\rWhere:");
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The manager keeps no current message while it is open: a sheet opened then shows none,
// and what is typed into it lands on no message, least of all the recorder's.
TEST_F(Manager, ASheetThatShowsNoMessageSavesOntoNone)
{
    message(2, 1, "Keys");
    load();
    RM::SaveMessageDesc(2, 1, "first words");
    GlobalModule::Channel = 2;
    RM::RecordingNumber = 1;
    RM::ReleaseCurrentMovie();
    RM::ActiveRecordingFile = platform::FolderItem();
    GetInfoWindow& w = platform::Implicit<GetInfoWindow>();
    EXPECT_EQ(w.MMTitle.Text(), "MessageTitle");
    w.DescriptionField.SetText("typed for another");
    w.InfoChanged = true;
    w.OKButton.Push();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(RM::GetMessageDescription(RM::RecordingsArray(2, 1, 1)), "first words");
}

}  // namespace

namespace {

// The rows of `image` that hold ink (dark pixels), grouped into runs: the lines of text drawn.
QList<QPair<int, int>> inkRows(const QImage& image)
{
    QList<QPair<int, int>> runs;
    bool inRun = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x) ink = image.pixelColor(x, y).lightness() < 128;
        if (ink && !inRun) runs.append({y, y});
        if (ink) runs.last().second = y;
        inRun = ink;
    }
    return runs;
}

class InfoLanguages : public mgrfix::Manager, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QString(GetParam())));
        LocalizationModule::InstallTranslator();
        Manager::SetUp();
    }
};

// Each label of the sheet stands on one line of its column, beside its value, in every
// language: a label that wrapped pushed those under it down a line, beside another value.
TEST_P(InfoLanguages, EachLabelStandsOnOneLineBesideItsValue)
{
    // In a process of its own: the program takes its language once per run.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    put("00420260101120000_.mov", mgrfix::sound({"-c:a", "adpcm_ima_qt", "-f", "mov"}, 2.0, 1, 8000));
    load();
    GlobalModule::Channel = 4;
    RM::RecordingNumber = 1;
    RM::ActivateRecording();
    GetInfoWindow& w = platform::Implicit<GetInfoWindow>();
    w.show();
    QCoreApplication::processEvents();
    const struct {
        platform::StaticText* labels;
        QList<platform::StaticText*> values;
    } columns[] = {
        {&w.GeneralInfoText, {&w.MTitle, &w.MChannelNumber, &w.MChannelName, &w.MTime, &w.MSize, &w.MCreated, &w.MPath}},
        {&w.RecordingInfoText, {&w.MKind, &w.MBitSize, &w.MSampleRate, &w.MChannels, &w.MCompression, &w.MVolume}},
        {&w.StaticText1, {}},
    };
    for (const auto& c : columns) {
        const QStringList lines = c.labels->Text().split(QChar(13));
        SCOPED_TRACE(c.labels->Text().replace(QChar(13), " | ").toStdString());
        const QFontMetrics fm(c.labels->font());
        for (const QString& line : lines)
            EXPECT_LE(fm.horizontalAdvance(line), c.labels->contentsRect().width()) << qPrintable(line) << " is wider than its column";
        const QList<QPair<int, int>> drawn = inkRows(c.labels->grab().toImage());
        ASSERT_EQ(drawn.size(), lines.size()) << "the labels take more lines than they are";
        for (int i = 0; i < c.values.size(); ++i) {
            const QList<QPair<int, int>> value = inkRows(c.values[i]->grab().toImage());
            ASSERT_FALSE(value.isEmpty()) << qPrintable(lines[i]) << ": no value shown";
            const double labelMiddle = c.labels->mapTo(&w, QPoint(0, 0)).y() + (drawn[i].first + drawn[i].second) / 2.0;
            const double valueMiddle = c.values[i]->mapTo(&w, QPoint(0, 0)).y() + (value[0].first + value[0].second) / 2.0;
            // Nearer its own value than half the 14-pixel line pitch: a label one line off
            // stands beside the next value.
            EXPECT_LT(std::abs(labelMiddle - valueMiddle), 6.0) << qPrintable(lines[i]) << " beside " << qPrintable(c.values[i]->Text());
        }
    }
    const QString dir = qEnvironmentVariable("ZB_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(dir + "/getinfo_" + GetParam() + ".png");
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(Languages, InfoLanguages, ::testing::Values("en", "fr", "de"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
