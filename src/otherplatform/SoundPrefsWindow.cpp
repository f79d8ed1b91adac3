/*
 * Builds the window in which the sample size, rate and channel count for recording are chosen, and
 * shows what voice1 reports at present. The choices live in the MCIModule settings: the Open
 * methods select the rows that match them, and the Change methods write a new choice straight
 * back. Closing the window sends the settings to the devices through MCI_SetWAVcharacteristics.
 * The report is read while the window is being built, so it shows the format from before any
 * choice made in it.
 */
#include "otherplatform/SoundPrefsWindow.h"

#include "otherplatform/MCIModule.h"
#include "texts/LocalizationModule.h"

#include <cmath>

namespace L = LocalizationModule;
using namespace MCIModule;

namespace {

// The first row whose text satisfies the test, or none.
template <typename Test>
void selectFirst(platform::PopupMenu& pop, Test matches)
{
    for (int i = 0; i < pop.ListCount(); ++i) {
        if (matches(pop.List(i))) {
            pop.SetListIndexQuietly(i);
            return;
        }
    }
    // A setting that no row offers, such as a rate of 8000, shows no selection. The Change methods
    // ignore index -1, so the setting keeps its value until a row is picked.
    pop.SetListIndexQuietly(-1);
}

const QString kSystem = QStringLiteral("System");

}  // namespace

SoundPrefsWindow::SoundPrefsWindow()
    : platform::ModalWindow(false), TabPanel1(this, {L::ksSPWSettings()}), GroupBoxes0(this, L::ksSPWSet()),
      StaticText1(this), RatePop(this, {QStringLiteral("11.025"), QStringLiteral("22.050"), QStringLiteral("44.100")}),
      SizePop(this, {QStringLiteral("8"), QStringLiteral("16")}),
      ChanPop(this, {QStringLiteral("Mono"), QStringLiteral("Stereo")}), GroupBoxes1(this, L::ksSPWCurrentSettings()),
      st(this, QStringLiteral("-")), OKButton(this, L::kbOK())
{
    SetTitle(QStringLiteral("Sound Preferences"));
    SetContentSize(339, 273);

    TabPanel1.Place(7, 8, 325, 230);
    TabPanel1.SetTextFont(QStringLiteral("Microsoft Sans Serif"), 11);
    TabPanel1.SetValue(0);
    QWidget* page = TabPanel1.Page(0);

    GroupBoxes0.SetParent(page);
    GroupBoxes0.Place(22, 40, 294, 109);
    GroupBoxes0.SetTextFont(kSystem, 0);
    for (platform::PopupMenu* pop : {&RatePop, &SizePop, &ChanPop}) {
        GroupBoxes0.Adopt(pop);
        pop->SetTextFont(kSystem, 0);
        pop->SetListIndexQuietly(-1);
    }
    GroupBoxes0.Adopt(&StaticText1);
    StaticText1.Place(29, 64, 148, 70);
    StaticText1.SetTextFont(kSystem, 0);
    StaticText1.SetMultiline(true);
    StaticText1.SetAlignment(platform::StaticText::Align::Right);
    StaticText1.SetTextColor(Qt::black);
    RatePop.Place(183, 88, 118, 20);
    SizePop.Place(183, 61, 118, 20);
    ChanPop.Place(183, 115, 118, 20);

    GroupBoxes1.SetParent(page);
    GroupBoxes1.Place(23, 159, 293, 63);
    GroupBoxes1.SetTextFont(kSystem, 0);
    GroupBoxes1.Adopt(&st);
    st.Place(54, 177, 247, 36);
    st.SetTextFont(QStringLiteral("Arial"), 10, true);
    st.SetTextColor(QColor(128, 0, 0));
    st.SetAlignment(platform::StaticText::Align::Left);
    st.SetMultiline(true);

    OKButton.Place(260, 244, 72, 22);
    OKButton.SetTextFont(QStringLiteral("Microsoft Sans Serif"), 11);

    // The handlers are connected before the Open methods run, which read the settings and fill in
    // texts and selections.
    RatePop.Change = [this] { RatePop_Change(); };
    SizePop.Change = [this] { SizePop_Change(); };
    ChanPop.Change = [this] { ChanPop_Change(); };
    OKButton.Action = [this] { OKButton_Action(); };

    StaticText1_Open();
    RatePop_Open();
    SizePop_Open();
    ChanPop_Open();
    st_Open();
}

void SoundPrefsWindow::StaticText1_Open()
{
    // The order is size, rate, channels, following the pop-ups' tops of 61, 88 and 115. The double
    // line breaks leave a blank line between labels to keep them level with the pop-ups.
    StaticText1.SetText(L::ksSPWSize() + QStringLiteral(" (bits):\r\r") + L::ksSPWRate() + QStringLiteral(" (kHz):\r\r") +
                        L::ksSPWChannels() + QStringLiteral(":"));
}

void SoundPrefsWindow::RatePop_Change()
{
    // In the order of RatePop's rows: row 1, "22.050", stores 22050. A row added in the
    // constructor needs its value here and a wider range test below.
    static const int rates[] = {11025, 22050, 44100};
    const int i = RatePop.ListIndex();
    if (i >= 0 && i < 3) mMCI_USR_SamplesPerSec = rates[i];
}

void SoundPrefsWindow::RatePop_Open()
{
    // Compared in whole hertz: "22.050" times 1000 is not exactly 22050 in binary.
    selectFirst(RatePop, [](const QString& t) { return std::llround(t.toDouble() * 1000) == mMCI_USR_SamplesPerSec; });
}

void SoundPrefsWindow::SizePop_Change()
{
    const int i = SizePop.ListIndex();
    // Tested for both rows, so that no selection is not taken for 16 bits.
    if (i == 0 || i == 1) mMCI_USR_BitsPerSample = i == 0 ? 8 : 16;
}

void SoundPrefsWindow::SizePop_Open()
{
    const QString sought = QString::number(mMCI_USR_BitsPerSample);
    // Compared as text: the rows are plain whole numbers, so 16 matches "16" exactly, and an unset
    // 0 matches neither.
    selectFirst(SizePop, [&](const QString& t) { return t == sought; });
}

void SoundPrefsWindow::ChanPop_Change()
{
    const int i = ChanPop.ListIndex();
    // Row 0 is Mono and row 1 Stereo, so the channel count is the row plus one.
    if (i == 0 || i == 1) mMCI_USR_Channels = i + 1;
}

void SoundPrefsWindow::ChanPop_Open()
{
    // A count other than 1 or 2, such as the initial 0, matches neither row and leaves the pop-up
    // without a selection.
    const QString sought = mMCI_USR_Channels == 1   ? QStringLiteral("Mono")
                           : mMCI_USR_Channels == 2 ? QStringLiteral("Stereo")
                                                    : QString();
    selectFirst(ChanPop, [&](const QString& t) { return t == sought; });
}

void SoundPrefsWindow::st_Open() { Refresh_MCI_WAV_Characteristics(); }

// Nothing is stored here: the Change methods have done that already, and closeEvent applies it.
void SoundPrefsWindow::OKButton_Action() { close(); }

void SoundPrefsWindow::Event_Close() { MCI_SetWAVcharacteristics(); }

void SoundPrefsWindow::closeEvent(QCloseEvent* e)
{
    // Done here and not in the button's action, so that closing the window by other means applies
    // the settings too.
    Event_Close();
    platform::ModalWindow::closeEvent(e);
}

void SoundPrefsWindow::Refresh_MCI_WAV_Characteristics()
{
    // The device replies in hertz: "11025" shows as 11.025. An empty reply converts to 0 and shows
    // as 00.000, as the format pads to six characters with zeros.
    const double kHz = MCI_WAV_SamplesPerSec().toDouble() / 1000;
    st.SetText(L::ksSPWSize() + QStringLiteral(" = ") + MCI_WAV_BitsPerSample() + QStringLiteral(" bit\r") +
               L::ksSPWRate() + QStringLiteral(" = ") + QString::asprintf("%06.3f", kHz) + QStringLiteral(" kHz\r") +
               L::ksSPWChannels() + QStringLiteral(" = ") + MCI_WAV_Channels());
}
