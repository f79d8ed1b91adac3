#pragma once
// The grabber's modal sound-settings dialog: input device, compression, rate, sample size,
// channels and input gain. Only real input devices are listed (no monitors of outputs),
// and only the compressions that can be encoded here, each with the sample sizes it takes.

#include "platform/SoundGrabber.h"

#include <QDialog>

class QComboBox;
class QSlider;

namespace platform {

class SoundInputDialog : public QDialog {
public:
    SoundInputDialog(const SoundGrabber::Settings& current, const QList<SoundInputDevice>& devices,
                     QWidget* parent = nullptr);

    SoundGrabber::Settings Chosen() const;

    QComboBox* DeviceMenu = nullptr;
    QComboBox* CompressionMenu = nullptr;
    QComboBox* RateMenu = nullptr;
    QComboBox* SizeMenu = nullptr;
    QComboBox* ChannelsMenu = nullptr;
    QSlider* GainSlider = nullptr;

private:
    void offerSizes();
    SoundGrabber::Settings mCurrent;
};

}  // namespace platform
