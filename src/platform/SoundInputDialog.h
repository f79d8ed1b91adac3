#pragma once
// The grabber's modal sound-settings dialog: input device, compression, rate, sample size,
// channels and input gain, with the level of the chosen input. Only real input devices are
// listed (no monitors of outputs), and only the compressions that can be encoded here, each
// with the sample sizes it takes.

#include "platform/SoundGrabber.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QProgressBar;
class QSlider;
class QTimer;

namespace platform {

class SoundInputDialog : public QDialog {
public:
    // The level (0..255) of a device (empty: the default input); read every 100 ms while
    // the dialog shows.
    using LevelFn = std::function<int(const QByteArray& device)>;

    SoundInputDialog(const SoundGrabber::Settings& current, const QList<SoundInputDevice>& devices,
                     LevelFn level = {}, QWidget* parent = nullptr);

    SoundGrabber::Settings Chosen() const;

    QComboBox* DeviceMenu = nullptr;
    QComboBox* CompressionMenu = nullptr;
    QComboBox* RateMenu = nullptr;
    QComboBox* SizeMenu = nullptr;
    QComboBox* ChannelsMenu = nullptr;
    QSlider* GainSlider = nullptr;
    QProgressBar* LevelMeter = nullptr;
    QTimer* LevelTimer = nullptr;

private:
    void offerSizes();
    SoundGrabber::Settings mCurrent;
};

}  // namespace platform
