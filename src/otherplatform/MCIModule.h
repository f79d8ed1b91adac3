#pragma once
// MCIModule: the other desktop platform's wave-audio back end. Its settings are carried in
// the preferences file; the back end itself is never selected here.

#include <QString>

namespace MCIModule {

inline int mMCI_USR_Channels = 0;        // preferences field 52
inline int mMCI_USR_BitsPerSample = 0;   // 53
inline int mMCI_USR_SamplesPerSec = 0;   // 54

inline int MCI_SendCommand(const QString&) { return 0; }

}  // namespace MCIModule
