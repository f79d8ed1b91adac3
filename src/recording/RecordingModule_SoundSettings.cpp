// The sound-input settings: the four plain settings of the preferences file and the
// grabber's own saved settings in "QTCon1.zbaf", applied in that order.

#include "recording/RecordingModule.h"

#include "core/GlobalModule.h"
#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"
#include "platform/SoundGrabber.h"


namespace RecordingModule {

namespace {

void applyPlainSettings()
{
    q->SetAudioInputParameters(SampleSize, SoundChannels, QTCompression);
    q->SetAudioInputRate(SampleRate);
}

}  // namespace

void GetSoundPreferences(bool ask)
{
    if (!mUseQuickTime) return;
    try {
        if (SampleSize == 0) SampleSize = 16;
        // One the grabber cannot write would refuse every recording.
        if (QTCompression == QLatin1String("0") || QTCompression.isEmpty() ||
            !platform::SoundGrabber::Compressions().contains(QTCompression))
            QTCompression = QStringLiteral("ima4");
        if (SoundChannels == 0) SoundChannels = 1;
        if (SampleRate == 0) SampleRate = 44100;
        if (!q) throw platform::NilObjectException();
        applyPlainSettings();

        const platform::FolderItem& file = GlobalModule::QTPrefsFile;
        if (!file.IsNil() && file.Exists()) {
            // A FIFO or a device is taken as an unreadable file, never waited on; so is one
            // longer than any settings the grabber writes, never read whole.
            const std::optional<QByteArray> bytes =
                platform::FolderItem::ReadRegular(file.NativePath(), platform::SoundGrabber::kMaxSettingsSize);
            if (bytes) q->SetAudioSettings(*bytes);
            if (!bytes || q->LastError() != 0) applyPlainSettings();
        }

        if (!ask) return;
        q->AskAudioSettings();
        if (q->LastError() != 0) return;
        q->GetAudioInputParameters(SampleSize, SoundChannels, QTCompression);
        SampleRate = q->AudioInputRate();
        SoundVolume = q->AudioVolume();
        if (file.IsNil()) return;
        // Replaced whole or not at all; a link in its place is replaced, never written through.
        platform::FolderItem out = file;
        if (!out.ReplaceWith(q->AudioSettings()))
            GlobalModule::ZBMsg(209, file.NativePath() + QLatin1Char('\r') + out.LastErrorText());
    } catch (const platform::RuntimeException& e) {
        GlobalModule::ZBMsg(210, e);
    }
}

}  // namespace RecordingModule
