#pragma once
// FileTypes: the named file types the program registers before its application object exists.

#include "platform/FileType.h"

namespace FileTypes {

inline platform::FileType pZembrolt, pZBPrefs, pSpecialAny, pPref, pAudioMp3, pAudioAiff, pAudioWav,
    pAudioMp4, pAudioXMsWma, pAudioMpeg, pAudioXRealaudio, pAudioXAiff, pAudioXMidi, pAudioMidi,
    pAudioVndRnRealaudio, pAudioXMp3, pAudioXMpeg, pAudioXMpeg3, pVideoQuicktime,
    pApplicationXQuicktimeplayer;

void Register();

}  // namespace FileTypes
