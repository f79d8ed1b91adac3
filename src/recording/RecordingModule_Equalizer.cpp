// Equalizer levels and the level meter of a playing movie's sound tracks.

#include "recording/RecordingModule.h"

#include "core/GlobalModule.h"
#include "platform/MovieFile.h"

namespace RecordingModule {

// With several sound tracks the last one's result is returned; -1 stands when there is no movie or
// no sound track.
int InitializeEQ(const std::shared_ptr<platform::MovieFile>& m)
{
    int result = -1;
    if (!m) return result;
    for (int t = 1; t <= m->TrackCount(); ++t) {
        if (m->TrackMediaType(t) != QLatin1String("soun")) continue;
        result = m->SoundSetDefaultEqualizerBands(t);
        // Metering is switched on per track here; GetEQLevels reads it.
        m->SetSoundLevelMeteringEnabled(t, true);
    }
    return result;
}

QByteArray GetEQLevels(const std::shared_ptr<platform::MovieFile>& m, int n)
{
    // Unlike InitializeEQ, a null movie throws, before the meter globals change.
    if (!m) throw platform::NilObjectException(QStringLiteral("GetEQLevels: no movie"));
    // Zeroed first, so a movie without a meter reading doesn't keep the previous call's values.
    GlobalModule::EQmeterRight = 0;
    GlobalModule::EQMeterLeft = 0;
    GlobalModule::EQmeterCount = 0;
    for (int t = 1; t <= m->TrackCount(); ++t) {
        if (m->TrackMediaType(t) != QLatin1String("soun")) continue;
        int channels = 0, left = 0, right = 0;
        if (m->SoundLevelMeterInfo(t, channels, left, right)) {
            GlobalModule::EQmeterCount = channels;
            GlobalModule::EQMeterLeft = left;
            GlobalModule::EQmeterRight = right;
        }
        const QByteArray levels = m->SoundGetEqualizerBandLevels(t, n);
        // The first track with band levels ends the search; after an empty answer, a later track's
        // meter reading can replace this one's.
        if (!levels.isEmpty()) return levels;
    }
    return {};
}

}  // namespace RecordingModule
