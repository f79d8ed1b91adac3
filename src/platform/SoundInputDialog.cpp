/*
 * Builds a form whose menus carry the real setting values as item data, so labels can be
 * translated while the code finds and reads back the values. The constructor fills each menu,
 * selects the entry matching the current settings, and polls the level if it was given a level
 * function. A change of compression runs offerSizes, which adjusts the sample size menu. Chosen
 * reads the widgets at the moment of the call, accepted or not, so the caller has to look at the
 * dialog's result first.
 */
#include "platform/SoundInputDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QProgressBar>
#include <QSlider>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

namespace platform {

namespace {
constexpr int kRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
constexpr int kSizes[] = {8, 16, 24, 32};

// Leaves the menu alone when no entry carries the value. A freshly filled menu then stays on its
// first entry, so a saved device missing from the list falls back to the default input.
void select(QComboBox* menu, const QVariant& value)
{
    const int i = menu->findData(value);
    if (i >= 0) menu->setCurrentIndex(i);
}
}  // namespace

SoundInputDialog::SoundInputDialog(const SoundGrabber::Settings& current, const QList<SoundInputDevice>& devices,
                                   LevelFn level, QWidget* parent)
    : QDialog(parent), mCurrent(current)
{
    setWindowTitle(tr("Sound Settings"));
    setModal(true);

    DeviceMenu = new QComboBox(this);
    DeviceMenu->setObjectName(QStringLiteral("DeviceMenu"));
    DeviceMenu->addItem(tr("Default input"), QByteArray());
    for (const SoundInputDevice& d : devices) DeviceMenu->addItem(d.Description, d.Id);
    select(DeviceMenu, current.Device);

    CompressionMenu = new QComboBox(this);
    CompressionMenu->setObjectName(QStringLiteral("CompressionMenu"));
    for (const QString& c : SoundGrabber::Compressions())
        if (SoundGrabber::CanEncode(c, 16) || SoundGrabber::CanEncode(c, 24) || SoundGrabber::CanEncode(c, 8))
            CompressionMenu->addItem(c, c);
    select(CompressionMenu, current.Compression);

    RateMenu = new QComboBox(this);
    RateMenu->setObjectName(QStringLiteral("RateMenu"));
    for (int r : kRates) RateMenu->addItem(tr("%1 Hz").arg(r), double(r));
    // A rate outside the list, say 12000, gets an entry of its own at the end, so that opening and
    // accepting the dialog does not change it.
    if (RateMenu->findData(current.Rate) < 0) RateMenu->addItem(tr("%1 Hz").arg(current.Rate), current.Rate);
    select(RateMenu, current.Rate);

    SizeMenu = new QComboBox(this);
    SizeMenu->setObjectName(QStringLiteral("SizeMenu"));
    for (int s : kSizes) SizeMenu->addItem(tr("%1 bits").arg(s), s);
    select(SizeMenu, current.SampleSize);
    // Only what the encoder can record is offered: sizes a compression cannot take are
    // disabled, and one that was chosen moves to one it can.
    connect(CompressionMenu, &QComboBox::currentIndexChanged, this, [this] { offerSizes(); });
    // The connection was made after the compression was selected, so that selection did not
    // trigger it and the first pass is made by hand. SizeMenu has to be filled by now.
    offerSizes();

    ChannelsMenu = new QComboBox(this);
    ChannelsMenu->setObjectName(QStringLiteral("ChannelsMenu"));
    ChannelsMenu->addItem(tr("Mono"), 1);
    ChannelsMenu->addItem(tr("Stereo"), 2);
    select(ChannelsMenu, current.Channels);

    GainSlider = new QSlider(Qt::Horizontal, this);
    GainSlider->setObjectName(QStringLiteral("GainSlider"));
    GainSlider->setRange(0, 100);
    GainSlider->setValue(current.Volume);

    LevelMeter = new QProgressBar(this);
    LevelMeter->setObjectName(QStringLiteral("LevelMeter"));
    LevelMeter->setRange(0, 255);
    LevelMeter->setValue(0);
    LevelMeter->setTextVisible(false);
    LevelTimer = new QTimer(this);
    LevelTimer->setInterval(100);
    if (level) {
        // The device is read from the menu on each tick, so the meter follows a change of input
        // without further wiring. Without a level function the timer never starts and the meter
        // stays at 0.
        connect(LevelTimer, &QTimer::timeout, this, [this, level] {
            LevelMeter->setValue(level(DeviceMenu->currentData().toByteArray()));
        });
        LevelTimer->start();
    }

    // Made without a parent, because addLayout below hands it to the outer layout, which belongs
    // to the dialog.
    auto* form = new QFormLayout;
    form->addRow(tr("Input:"), DeviceMenu);
    form->addRow(tr("Compression:"), CompressionMenu);
    form->addRow(tr("Rate:"), RateMenu);
    form->addRow(tr("Sample size:"), SizeMenu);
    form->addRow(tr("Channels:"), ChannelsMenu);
    form->addRow(tr("Gain:"), GainSlider);
    form->addRow(tr("Level:"), LevelMeter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Entries are disabled rather than removed, so they come back when another compression takes them.
// Replacements are tried in a fixed order: with a compression that takes 16 and 24 bits, a chosen
// 32 becomes 16. If none is accepted, the selection stays where it was.
void SoundInputDialog::offerSizes()
{
    const QString compression = CompressionMenu->currentData().toString();
    auto* model = qobject_cast<QStandardItemModel*>(SizeMenu->model());
    if (!model) return;
    for (int i = 0; i < SizeMenu->count(); ++i)
        if (QStandardItem* item = model->item(i)) item->setEnabled(SoundGrabber::CanEncode(compression, SizeMenu->itemData(i).toInt()));
    if (SoundGrabber::CanEncode(compression, SizeMenu->currentData().toInt())) return;
    // The nearest size it takes, 16 bits first.
    for (int size : {16, 24, 32, 8}) {
        const int i = SizeMenu->findData(size);
        if (i >= 0 && SoundGrabber::CanEncode(compression, size)) {
            SizeMenu->setCurrentIndex(i);
            return;
        }
    }
}

SoundGrabber::Settings SoundInputDialog::Chosen() const
{
    // Starting from the settings passed in lets fields without a widget here go through unchanged.
    SoundGrabber::Settings s = mCurrent;
    s.Device = DeviceMenu->currentData().toByteArray();
    s.Compression = CompressionMenu->currentData().toString();
    s.Rate = RateMenu->currentData().toDouble();
    s.SampleSize = SizeMenu->currentData().toInt();
    s.Channels = ChannelsMenu->currentData().toInt();
    s.Volume = GainSlider->value();
    return s;
}

}  // namespace platform
