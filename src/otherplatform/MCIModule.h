#pragma once
// MCIModule: the other desktop platform's wave-audio back end, two "waveaudio" devices driven
// by command strings. Its settings are carried in the preferences file; here the sender
// reaches no device and the back end is never selected by the engine.

#include <QString>

#include <functional>

namespace MCIModule {

inline int mMCI_USR_Channels = 0;        // preferences field 52
inline int mMCI_USR_BitsPerSample = 0;   // 53
inline int mMCI_USR_SamplesPerSec = 0;   // 54

// Both forms return the device interface's code, 0 for success; the second also hands back
// the device's reply. Here no device is reached: 0, and the reply as the caller gave it.
int MCI_SendCommand(const QString& command);
int MCI_SendCommand(const QString& command, QString& reply);

// The device interface behind the sender (tests record the commands and answer them).
using Sender = std::function<int(const QString& command, QString& reply)>;
void SetSender(Sender sender);   // empty: the platform's

// The name of an error code's constant; empty text for a code without one, never a failure.
QString ErrorName(int code);
void MCI_LoadErrorCodes();

QString MCI_WAV_Mode();
QString MCI_WAV_SamplesPerSec();
QString MCI_WAV_BitsPerSample();
QString MCI_WAV_Channels();

void MCI_Initialize();
void MCI_OpenWaveAudio();
void MCI_SetWAVcharacteristics();
int MCI_Record();
int MCI_StopRecording();

}  // namespace MCIModule
