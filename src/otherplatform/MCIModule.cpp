/*
 * Drives two wave-audio devices by command strings: voice1 makes the recordings, and voice2 is
 * opened beside it and given the same format. Commands go through MCI_SendCommand to a replaceable
 * sender, and a code other than 0 is a failure that ErrorName can turn into text. MCI_Initialize
 * loads the names and opens both devices; MCI_Record then reopens voice1 for a new take, and
 * MCI_StopRecording saves it. The format comes from the module's three user settings, which
 * MCI_SetWAVcharacteristics corrects before sending. RecordingModule supplies the target file and
 * the timed-recording values and holds the recording flag.
 */
#include "otherplatform/MCIModule.h"

#include "platform/MessageDialog.h"
#include "platform/SpecialFolder.h"
#include "recording/RecordingModule.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace MCIModule {

namespace {

Sender& sender()
{
    // Empty until SetSender gives it a function; MCI_SendCommand tests for that before calling it.
    static Sender s;
    return s;
}

// Indexed by the error code itself; made at start and released at the end with the program.
std::vector<QString>& errorNames()
{
    // Valid indexes are 0 to 513, and the highest code listed below is 512. A larger code added to
    // the list needs a larger table, since the loader indexes without a check.
    static std::vector<QString> table(514);
    return table;
}

// The device interface's public error constants, by code.
constexpr struct {
    int code;
    const char* name;
} kErrorNames[] = {
    {0, "NOERROR"},
    {257, "MCIERR_INVALID_DEVICE_ID"}, {259, "MCIERR_UNRECOGNIZED_KEYWORD"},
    {261, "MCIERR_UNRECOGNIZED_COMMAND"}, {262, "MCIERR_HARDWARE"}, {263, "MCIERR_INVALID_DEVICE_NAME"},
    {264, "MCIERR_OUT_OF_MEMORY"}, {265, "MCIERR_DEVICE_OPEN"}, {266, "MCIERR_CANNOT_LOAD_DRIVER"},
    {267, "MCIERR_MISSING_COMMAND_STRING"}, {268, "MCIERR_PARAM_OVERFLOW"},
    {269, "MCIERR_MISSING_STRING_ARGUMENT"}, {270, "MCIERR_BAD_INTEGER"}, {271, "MCIERR_PARSER_INTERNAL"},
    {272, "MCIERR_DRIVER_INTERNAL"}, {273, "MCIERR_MISSING_PARAMETER"}, {274, "MCIERR_UNSUPPORTED_FUNCTION"},
    {275, "MCIERR_FILE_NOT_FOUND"}, {276, "MCIERR_DEVICE_NOT_READY"}, {277, "MCIERR_INTERNAL"},
    {278, "MCIERR_DRIVER"}, {279, "MCIERR_CANNOT_USE_ALL"}, {280, "MCIERR_MULTIPLE"},
    {281, "MCIERR_EXTENSION_NOT_FOUND"}, {282, "MCIERR_OUTOFRANGE"}, {284, "MCIERR_FLAGS_NOT_COMPATIBLE"},
    {286, "MCIERR_FILE_NOT_SAVED"}, {287, "MCIERR_DEVICE_TYPE_REQUIRED"}, {288, "MCIERR_DEVICE_LOCKED"},
    {289, "MCIERR_DUPLICATE_ALIAS"}, {290, "MCIERR_BAD_CONSTANT"}, {291, "MCIERR_MUST_USE_SHAREABLE"},
    {292, "MCIERR_MISSING_DEVICE_NAME"}, {293, "MCIERR_BAD_TIME_FORMAT"}, {294, "MCIERR_NO_CLOSING_QUOTE"},
    {295, "MCIERR_DUPLICATE_FLAGS"}, {296, "MCIERR_INVALID_FILE"}, {297, "MCIERR_NULL_PARAMETER_BLOCK"},
    {298, "MCIERR_UNNAMED_RESOURCE"}, {299, "MCIERR_NEW_REQUIRES_ALIAS"}, {300, "MCIERR_NOTIFY_ON_AUTO_OPEN"},
    {301, "MCIERR_NO_ELEMENT_ALLOWED"}, {302, "MCIERR_NONAPPLICABLE_FUNCTION"},
    {303, "MCIERR_ILLEGAL_FOR_AUTO_OPEN"}, {304, "MCIERR_FILENAME_REQUIRED"}, {305, "MCIERR_EXTRA_CHARACTERS"},
    {306, "MCIERR_DEVICE_NOT_INSTALLED"}, {307, "MCIERR_GET_CD"}, {308, "MCIERR_SET_CD"},
    {309, "MCIERR_SET_DRIVE"}, {310, "MCIERR_DEVICE_LENGTH"}, {311, "MCIERR_DEVICE_ORD_LENGTH"},
    {312, "MCIERR_NO_INTEGER"}, {320, "MCIERR_WAVE_OUTPUTSINUSE"}, {321, "MCIERR_WAVE_SETOUTPUTINUSE"},
    {322, "MCIERR_WAVE_INPUTSINUSE"}, {323, "MCIERR_WAVE_SETINPUTINUSE"}, {324, "MCIERR_WAVE_OUTPUTUNSPECIFIED"},
    {325, "MCIERR_WAVE_INPUTUNSPECIFIED"}, {326, "MCIERR_WAVE_OUTPUTSUNSUITABLE"},
    {327, "MCIERR_WAVE_SETOUTPUTUNSUITABLE"}, {328, "MCIERR_WAVE_INPUTSUNSUITABLE"},
    {329, "MCIERR_WAVE_SETINPUTUNSUITABLE"}, {336, "MCIERR_SEQ_DIV_INCOMPATIBLE"},
    {337, "MCIERR_SEQ_PORT_INUSE"}, {338, "MCIERR_SEQ_PORT_NONEXISTENT"}, {339, "MCIERR_SEQ_PORT_MAPNODEVICE"},
    {340, "MCIERR_SEQ_PORT_MISCERROR"}, {341, "MCIERR_SEQ_TIMER"}, {342, "MCIERR_SEQ_PORTUNSPECIFIED"},
    {343, "MCIERR_SEQ_NOMIDIPRESENT"}, {346, "MCIERR_NO_WINDOW"}, {347, "MCIERR_CREATEWINDOW"},
    {348, "MCIERR_FILE_READ"}, {349, "MCIERR_FILE_WRITE"}, {512, "MCIERR_CUSTOM_DRIVER_BASE"},
};

QString n(qint64 v) { return QString::number(v); }

QString formatCommand(const char* device, int rate, int channels, int bits, int align, int bytesPerSec)
{
    // The alignment is the bytes of one sample across the channels, and the last value is that
    // times the rate. Both must agree with the three values before them.
    return QStringLiteral("set %1 samplespersec %2 channels %3 bitspersample %4 alignment %5 bytespersec %6")
        .arg(QLatin1String(device), n(rate), n(channels), n(bits), n(align), n(bytesPerSec));
}

QString status(const char* what)
{
    QString reply;
    // A reply counts only with code 0. On failure the caller gets empty text, which the
    // preferences window shows as it is, or as a rate of 0.
    return MCI_SendCommand(QStringLiteral("status voice1 ") + QLatin1String(what), reply) == 0 ? reply : QString();
}

// The platform's command-line form of a folder, the device's separator and the file's name.
QString savePath(const platform::FolderItem& folder, const QString& name)
{
    return folder.NativePath() + QLatin1Char('\\') + name;
}

}  // namespace

int MCI_SendCommand(const QString& command)
{
    QString reply;
    return MCI_SendCommand(command, reply);
}

int MCI_SendCommand(const QString& command, QString& reply)
{
    if (sender()) return sender()(command, reply);
    return 0;
}

void SetSender(Sender s) { sender() = std::move(s); }

QString ErrorName(int code)
{
    const auto& table = errorNames();
    // The range test makes negative and large codes harmless to look up. Before MCI_LoadErrorCodes
    // has run, every code gives empty text.
    return code >= 0 && code < int(table.size()) ? table[size_t(code)] : QString();
}

void MCI_LoadErrorCodes()
{
    auto& table = errorNames();
    for (const auto& e : kErrorNames) table[size_t(e.code)] = QLatin1String(e.name);
}

QString MCI_WAV_Mode()
{
    QString reply;
    // The code is not looked at here, unlike in status(): whatever the sender put in the reply is
    // returned.
    MCI_SendCommand(QStringLiteral("status voice1 mode"), reply);
    return reply;
}

QString MCI_WAV_SamplesPerSec() { return status("samplespersec"); }
QString MCI_WAV_BitsPerSample() { return status("bitspersample"); }
QString MCI_WAV_Channels() { return status("channels"); }

void MCI_Initialize()
{
    // The names come first, so that an alert from opening voice1 can name its error.
    MCI_LoadErrorCodes();
    // voice2 is opened before MCI_OpenWaveAudio, because the format set from there is sent to
    // voice2 as well.
    MCI_SendCommand(QStringLiteral("open new type waveaudio alias voice2"));
    MCI_SendCommand(QStringLiteral("set voice2 time format milliseconds"));
    MCI_OpenWaveAudio();
}

void MCI_OpenWaveAudio()
{
    const int err = MCI_SendCommand(QStringLiteral("open new type waveaudio alias voice1"));
    if (err != 0) {
        platform::MessageDialog::SimpleAlert(ErrorName(err) + QStringLiteral("  Opening the audio input device."));
        // Without an open device there is nothing to set, so the format and time commands are
        // skipped.
        return;
    }
    MCI_SetWAVcharacteristics();
    MCI_SendCommand(QStringLiteral("set voice1 time format milliseconds"));
}

void MCI_SetWAVcharacteristics()
{
    // References, so the corrected values replace the settings themselves and are not just used
    // for this command.
    int& channels = mMCI_USR_Channels;
    int& bits = mMCI_USR_BitsPerSample;
    int& rate = mMCI_USR_SamplesPerSec;
    // Settings still at their initial 0 become one channel, 16 bits and 11025 samples per second.
    if (channels < 1 || channels > 2) channels = 1;
    if (bits == 0 || bits > 16) bits = 16;
    if (rate == 0) rate = 11025;
    // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes; at 44100 samples per second that makes 176400
    // bytes per second. The defaults give 2 and 22050.
    const int align = int(double(channels) * double(bits) / 8.0);
    // 32-bit arithmetic as the device takes it; unsigned so that an overflow wraps, not traps.
    const int bytesPerSec = int(quint32(rate) * quint32(align));
    const int err = MCI_SendCommand(formatCommand("voice1", rate, channels, bits, align, bytesPerSec));
    if (err != 0) {
        platform::MessageDialog::SimpleAlert(ErrorName(err) + QStringLiteral(" setting WAV characteristics"));
        // If voice1 refuses the format, voice2 is not sent it either.
        return;
    }
    MCI_SendCommand(formatCommand("voice2", rate, channels, bits, align, bytesPerSec));
}

int MCI_Record()
{
    RecordingModule::RecordingNow = true;
    // Stopping, closing and reopening gives the take a new, empty waveform with the current
    // settings, instead of adding to what voice1 held.
    MCI_SendCommand(QStringLiteral("stop voice1"));
    MCI_SendCommand(QStringLiteral("close voice1"));
    MCI_OpenWaveAudio();
    // MCI_OpenWaveAudio has set voice1 to milliseconds, so the duration is multiplied by 1000: 90
    // gives "record voice1 to 90000".
    if (RecordingModule::TimedRecording)
        return MCI_SendCommand(QStringLiteral("record voice1 to ") +
                               n(qint64(RecordingModule::TimedRecordingDuration * 1000)));
    return MCI_SendCommand(QStringLiteral("record voice1"));
}

int MCI_StopRecording()
{
    MCI_SendCommand(QStringLiteral("stop voice1"));
    int result = 0;
    if (RecordingModule::RecordingFile) {
        // The device is given just the folder and the name of the recording file; the folder is
        // RecordingsFolder, whatever folder the file item itself is in.
        result = MCI_SendCommand(QStringLiteral("save voice1 ") +
                                 savePath(RecordingModule::RecordingsFolder, RecordingModule::RecordingFile.Name()));
    } else {
        platform::MessageDialog::SimpleAlert(QStringLiteral(
            "Error, Could not save recording data to the specified recording file - Nil RecordingFile.  Will "
            "attempt to save the recording to the Desktop."));
        const platform::FolderItem desktop = platform::SpecialFolder::Desktop();
        if (desktop.IsNil()) return -1;
        // The seconds since the epoch keep takes saved at different times under different names.
        const QString name = QStringLiteral("Zembrolt Recording_") + n(QDateTime::currentSecsSinceEpoch()) +
                             QStringLiteral(".wav");
        result = MCI_SendCommand(QStringLiteral("save voice1 ") + savePath(desktop, name));
    }
    // Closing voice1 discards its waveform, so this waits for a successful save. After a failed
    // one the take stays in the device until voice1 is next closed, as MCI_Record does.
    if (result == 0) {
        MCI_SendCommand(QStringLiteral("close voice1"));
        MCI_OpenWaveAudio();
    }
    RecordingModule::RecordingNow = false;
    return result;
}

}  // namespace MCIModule
