/*
 * Fills a fixed-size modal sheet with the current message's details and saves its description if
 * the user changed it. The constructor lays out the controls and ends with a call of GetInfo,
 * which reads the recording module and the file and remembers the channel and file name shown.
 * OKButton_Action later uses those two to find the message again, as its number may have changed.
 * The ways of showing the sheet share one quit handler, and small helpers format sizes, rates and
 * paths.
 */
#include "manager/GetInfoWindow.h"

#include "core/GlobalModule.h"
#include "manager/ManagerDates.h"
#include "platform/ModalLoop.h"
#include "platform/MovieFile.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <QKeyEvent>
#include <QPointer>

#include <algorithm>
#include <functional>

namespace RM = RecordingModule;
namespace LM = LocalizationModule;

namespace {

const QChar kCR(13);

// One text control carries a whole column of labels: each gets a colon and they are joined by
// carriage returns, so "Size" and "Where" become two lines, "Size:" and "Where:".
QString labels(const QStringList& texts)
{
    QStringList lines;
    for (const QString& t : texts) lines << t + QLatin1Char(':');
    return lines.join(kCR);
}

// A decimal with at most `places` decimals and no trailing zeros.
QString trimmed(double v, int places)
{
    QString s = QString::number(v, 'f', places);
    // Only zeros after a decimal point may go: with no decimals asked for, 100 must not shrink to
    // 1. With two places, 1.50 becomes "1.5" and 2.00 first "2." and then "2".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}

}  // namespace

GetInfoWindow::GetInfoWindow()
    : MMTitle(this, QStringLiteral("MessageTitle")),
      StaticText1(this),
      DescriptionField(this),
      TabPanel1(this, {LM::ksInfo()}),
      GeneralInfoText(TabPanel1.Page(0)),
      MTitle(TabPanel1.Page(0), QStringLiteral("-")),
      MChannelNumber(TabPanel1.Page(0), QStringLiteral("-")),
      MChannelName(TabPanel1.Page(0), QStringLiteral("-")),
      MTime(TabPanel1.Page(0), QStringLiteral("-")),
      MSize(TabPanel1.Page(0), QStringLiteral("-")),
      MCreated(TabPanel1.Page(0), QStringLiteral("-")),
      MPath(TabPanel1.Page(0), QStringLiteral("-")),
      Separator1(TabPanel1.Page(0)),
      RecordingInfoText(TabPanel1.Page(0)),
      MKind(TabPanel1.Page(0), QStringLiteral("-")),
      MBitSize(TabPanel1.Page(0), QStringLiteral("-")),
      MSampleRate(TabPanel1.Page(0), QStringLiteral("-")),
      MChannels(TabPanel1.Page(0), QStringLiteral("-")),
      MCompression(TabPanel1.Page(0), QStringLiteral("-")),
      MVolume(TabPanel1.Page(0), QStringLiteral("-")),
      ScratchEditField(TabPanel1.Page(0)),
      PreviousButton(this, QStringLiteral("Previous")),
      NextButton(this, QStringLiteral("Next")),
      CancelButton(this, LM::kbCancel()),
      OKButton(this, LM::kbOK())
{
    setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint drops the default title bar buttons, so the sheet gets just the ones
    // listed: close and minimize, but no maximize, which suits its fixed size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(LM::ksGIWRecordingInformation());
    setFixedSize(530, 334);

    MMTitle.Place(21, 7, 194, 20);
    MMTitle.SetTextFont(QStringLiteral("Arial"), 13, true);
    StaticText1.Place(26, 33, 90, 20);
    StaticText1.SetTextFont(QStringLiteral("Arial"), 12, true);
    StaticText1.SetAlignment(platform::StaticText::Align::Right);
    StaticText1.SetTextColor(QColor(25, 25, 25));
    StaticText1.SetText(LM::ksDescription() + QLatin1Char(':'));
    DescriptionField.Place(120, 33, 391, 20);
    DescriptionField.SetTextFont(QStringLiteral("Arial"), 11);
    DescriptionField.SetBorder(true);
    TabPanel1.Place(20, 69, 490, 211);
    TabPanel1.SetTextFont(QStringLiteral("System"), 13, true);

    GeneralInfoText.Place(26, 119, 117, 120);
    RecordingInfoText.Place(280, 119, 96, 91);
    for (platform::StaticText* t : {&GeneralInfoText, &RecordingInfoText}) {
        t->SetTextFont(QStringLiteral("Arial"), 12, true);
        t->SetAlignment(platform::StaticText::Align::Right);
        t->SetMultiline(true);
    }
    // The order of the labels here and in the next column must match the top positions in the
    // value table below, as nothing else ties a label to its value.
    GeneralInfoText.SetText(labels({LM::ksMessageTitle(), LM::ksChannelNumber(), LM::ksChannelName(), LM::ksDuration(),
                                    LM::ksSize(), LM::ksDateCreated(), LM::ksWhere()}));
    RecordingInfoText.SetText(
        labels({LM::ksKind(), LM::ksBitRate(), LM::ksSampleRate(), LM::ksChannels(), LM::ksCompression(), LM::ksVolume()}));

    struct Value {
        platform::StaticText* text;
        int left, top, width, height;
    };
    const Value values[] = {{&MTitle, 149, 119, 120, 16},   {&MChannelNumber, 149, 134, 120, 16},
                            {&MChannelName, 149, 148, 120, 16}, {&MTime, 149, 162, 120, 16},
                            {&MSize, 149, 176, 120, 16},    {&MCreated, 149, 190, 120, 16},
                            {&MPath, 149, 207, 347, 46},    {&MKind, 386, 119, 110, 16},
                            {&MBitSize, 386, 134, 102, 16}, {&MSampleRate, 386, 148, 102, 16},
                            {&MChannels, 386, 162, 102, 16}, {&MCompression, 386, 176, 102, 16},
                            {&MVolume, 386, 192, 102, 16}};
    for (const Value& v : values) {
        v.text->Place(v.left, v.top, v.width, v.height);
        v.text->SetTextFont(QStringLiteral("Arial"), 12);
    }
    MTitle.SetBold(true);
    // Must follow the loop, which gives every value size 12; the path alone is set smaller and may
    // run over several lines.
    MPath.SetTextFont(QStringLiteral("Arial"), 11);
    MPath.SetMultiline(true);
    Separator1.Place(275, 114, 1, 96);
    ScratchEditField.Place(25, 251, 80, 18);
    ScratchEditField.SetTextFont(QStringLiteral("System"), 12);
    ScratchEditField.SetBorder(false);
    ScratchEditField.SetVisible(false);
    PreviousButton.Place(20, 299, 78, 20);
    NextButton.Place(110, 299, 78, 20);
    PreviousButton.SetVisible(false);
    NextButton.SetVisible(false);
    CancelButton.Place(359, 299, 70, 20);
    OKButton.Place(441, 299, 70, 20);
    OKButton.SetDefault(true);

    // GetInfo raises mFilling while it puts the stored description in, so a change reported then
    // does not count as an edit and OK does not save an untouched text.
    DescriptionField.TextChange = [this] {
        if (!mFilling) InfoChanged = true;
    };
    OKButton.Action = [this] { OKButton_Action(); };
    CancelButton.Action = [this] { CancelButton_Action(); };

    // Last, because GetInfo writes into the controls placed above and measures the path against
    // the width given to MPath.
    GetInfo();
}

void GetInfoWindow::keyPressEvent(QKeyEvent* e)
{
    // No button is the cancel button: Escape presses nothing and keeps what was typed.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

namespace {
// A quit while the sheet is open answers OK: the description typed so far is kept.
std::function<void()> okOnQuit(GetInfoWindow& w)
{
    // Closing deletes the sheet, so the handler holds a guarded pointer and does nothing if it is
    // called after that.
    return [p = QPointer<GetInfoWindow>(&w)] {
        if (p) p->OKButton_Action();
    };
}
}  // namespace

void GetInfoWindow::ShowFromMenu()
{
    GetInfoWindow& w = platform::Implicit<GetInfoWindow>();
    const QRect screen = platform::Windows::MainScreen();
    // Centred across the main screen at a fixed top of 120: on a screen 1920 wide starting at 0,
    // the left edge is 960 - 265 = 695.
    w.move(screen.left() + screen.width() / 2 - w.width() / 2, 120);
    platform::ModalLoop::Show(w, okOnQuit(w));
}

void GetInfoWindow::ShowDialog()
{
    GetInfoWindow& w = platform::Implicit<GetInfoWindow>();
    platform::ModalLoop::Show(w, okOnQuit(w));
}

void GetInfoWindow::ShowModalDialog()
{
    GetInfoWindow& w = platform::Implicit<GetInfoWindow>();
    platform::ModalLoop::Exec(w, okOnQuit(w));
}

QString GetInfoWindow::SizeText(qint64 bytes)
{
    // Counts in thousands, not 1024, and whole KB are cut, not rounded: 999 bytes give "0 KB".
    // From 1000 KB on it shows MB: 1234567 bytes give k = 1234, then "1.23 MB".
    const qint64 k = bytes / 1000;
    if (k < 1000) return QString::number(k) + QStringLiteral(" KB");
    return trimmed(double(k) / 1000.0, 2) + QStringLiteral(" MB");
}

// 44100 gives "44.1 kHz", 48000 gives "48 kHz".
QString GetInfoWindow::RateText(double hz) { return trimmed(hz / 1000.0, 3) + QStringLiteral(" kHz"); }

QString GetInfoWindow::WrapPath(const QString& path, int limit)
{
    // Breaks only after a slash, filling each line while it stays shorter than limit. With limit
    // 7, "ab/cd/ef" puts "ab/cd/" (6) on the first line, and "ef/" would make 9, so it starts the
    // second. A component longer than that is not split but gets a line to itself.
    QStringList lines{QString()};
    for (const QString& c : path.split(QLatin1Char('/'))) {
        const int cl = int(c.size()) + 1;
        const int ll = int(lines.last().size());
        if (ll + cl < limit) {
            lines.last() += c + QLatin1Char('/');
        } else {
            lines << c + QLatin1Char('/');
        }
    }
    QString text = lines.join(kCR);
    // A first component that was already too long leaves an empty first line.
    if (text.startsWith(kCR)) text.remove(0, 1);
    // The loop ends every component with a slash; the last one is not part of the path.
    text.chop(1);
    return text;
}

void GetInfoWindow::GetInfo()
{
    // First, as it may find the current message damaged: that one goes, and the sheet shows
    // the message current after it.
    const auto m = RM::CurrentMovie();
    const int c = GlobalModule::Channel;
    const int n = RM::RecordingNumber;
    const platform::FolderItem f = RM::ActiveRecordingFile;
    // Leaving here keeps the dashes set by the constructor and records no file name, so OK has
    // nothing to save to. Channels run from 0 to 21 and messages are counted from 1.
    if (f.IsNil() || c < 0 || c > 21 || RM::MessagesInChannel[c] == 0 || n < 1) return;
    const QString ext = GlobalModule::Extension(f).toLower();
    mChannel = c;
    mShownName = f.Name();

    const QString title = RM::RecordingsArray(c, n, 2);
    // An untitled message is shown by its number, such as "Message 3"; a channel without a name is
    // treated the same way below.
    MMTitle.SetText(title.isEmpty() ? QStringLiteral("Message ") + QString::number(n) : title);
    MTitle.SetText(MMTitle.Text());
    mFilling = true;
    DescriptionField.SetText(RM::GetMessageDescription(f.Name()));
    mFilling = false;
    MChannelNumber.SetText(QString::number(c));
    const QString name = GlobalModule::ChannelName[c];
    MChannelName.SetText(name.isEmpty() ? QStringLiteral("Channel ") + QString::number(c) : name);
    // Without a movie the duration keeps its dash, while the values taken from the file itself are
    // still filled in.
    if (m) MTime.SetText(GlobalModule::ConvertTime(m->Duration()));
    MSize.SetText(SizeText(f.Length()));
    MCreated.SetText(ManagerDates::Shown(f.CreationDate()));

    // The hidden field serves as a ruler: made as wide as MPath and given the path, it tells which
    // character lies at its right edge, and that position becomes the wrap limit. It is emptied
    // again afterwards.
    ScratchEditField.SetWidth(MPath.Width());
    ScratchEditField.SetText(f.NativePath());
    const int limit = ScratchEditField.CharacterAt(ScratchEditField.Width(), 5);
    ScratchEditField.SetText(QString());
    MPath.SetText(WrapPath(f.NativePath(), limit));

    // Judged by the extension alone, lower-cased above so that "WAV" and "wav" count as the same.
    MKind.SetText(ext == QLatin1String("mov")   ? QStringLiteral("QuickTime")
                  : ext == QLatin1String("wav") ? QStringLiteral("WAV")
                  : ext == QLatin1String("caf") ? QStringLiteral("Core Audio File")
                                                : QStringLiteral("unknown"));
    // With no movie or no sound track, the fields of this block keep their dashes.
    if (m && m->HasSoundTrack()) {
        const auto format = m->Format();
        MBitSize.SetText(QString::number(format.sampleSize) + QStringLiteral(" bits"));
        MSampleRate.SetText(RateText(format.sampleRate));
        MChannels.SetText(format.channels >= 2 ? QStringLiteral("Stereo") : QStringLiteral("Mono"));
        // For a wav file the compression is a fixed word and the volume is blank, not a dash;
        // other files show the codec in capitals and the volume of the first sound track.
        if (ext == QLatin1String("wav")) {
            MCompression.SetText(QStringLiteral("WAV"));
            MVolume.SetText(QString());
        } else {
            MCompression.SetText(format.codec.toUpper());
            MVolume.SetText(QString::number(m->TrackVolume(m->SoundTrack(1))));
        }
    }
}

void GetInfoWindow::OKButton_Action()
{
    // Saved to the message the sheet shows, wherever it stands in its channel now; a sheet
    // that shows none saves nowhere.
    if (InfoChanged && !mShownName.isEmpty()) {
        // Searches by file name, not by the number shown at opening: if message 3 has become
        // message 2 since, the text goes to 2. The bound keeps the search at 201 entries whatever
        // the channel's count says, and if no name matches nothing is saved.
        for (int n = 1; n <= std::min(RM::MessagesInChannel[mChannel], 201); ++n) {
            if (RM::RecordingsArray(mChannel, n, 1) != mShownName) continue;
            RM::SaveMessageDesc(mChannel, n, DescriptionField.Text());
            break;
        }
    }
    // Reached whether or not something was saved; closing also disposes of the sheet, so the next
    // one is filled afresh.
    close();
}
