// Handing an imported mobile recording (a Core Audio file) to iTunes: an AIFF copy in a
// folder of its own, opened by the desktop's default application.

#include "import/SyncModule.h"

#include "core/GlobalModule.h"
#include "platform/MessageDialog.h"
#include "platform/MovieExporter.h"
#include "platform/MovieFile.h"
#include "platform/RuntimeException.h"
#include "platform/Shell.h"
#include "platform/SpecialFolder.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "recording/RecordingModule.h"

#include <QRegularExpression>

namespace SyncModule {

namespace {

// The sample rate as 16.16 fixed point, whole hertz in the upper bits: 22050 * 65536 = 1445068800.
// The LL suffix makes the shift 64-bit; a rate of 44100 would give 2890137600, past a signed
// 32-bit integer.
constexpr qint64 Rate22050Fixed = 22050LL << 16;
constexpr quint32 RawCode = 0x72617720;   // 'raw '
constexpr int ShortNameLength = 31;

void alert(const QString& text) { platform::MessageDialog::SimpleAlert(text); }

// Casting a pointer yields null on a mismatch, where casting a reference would throw. Classes
// derived from Kind match too.
template <typename Kind>
bool is(const std::exception& e) { return dynamic_cast<const Kind*>(&e) != nullptr; }

}  // namespace

QString iTunesPath() { return {}; }

// Builds the path only and creates nothing; SendToiTunes_CAF makes the last folder when it is
// absent.
platform::FolderItem iTunesExportFolder()
{
    return platform::SpecialFolder::Documents()
        .Child(QStringLiteral("Zembrolt"))
        .Child(QStringLiteral("Zembrolt Mobile Recordings Exported To iTunes"));
}

// Replaces ".caf" in any letter case wherever it occurs, not just at the end: "011_a.CAF" becomes
// "011_a.aif". A name without it comes back unchanged, so the copy then has the recording's own
// name.
QString iTunesCopyName(const QString& recordingName)
{
    QString name = recordingName;
    static const QRegularExpression caf(QStringLiteral("\\.caf"), QRegularExpression::CaseInsensitiveOption);
    return name.replace(caf, QStringLiteral(".aif"));
}

// Turns an exception into the text used in the log. The tests run from top to bottom and the first
// match wins, so a class derived from another one listed here must be tested before its base. An
// exception of no listed kind gives an empty string.
QString typeOfException(const std::exception& e)
{
    using namespace platform;
    if (is<IllegalCastException>(e)) return QStringLiteral("IllegalCastException");
    if (is<KeyNotFoundException>(e)) return QStringLiteral("KeyNotFoundException");
    if (is<OutOfBoundsException>(e)) return QStringLiteral("OutOfBoundsException");
    // The standard library reports a failed allocation as std::bad_alloc, which is given the same
    // text as the platform's own class.
    if (is<OutOfMemoryException>(e) || is<std::bad_alloc>(e)) return QStringLiteral("OutOfMemoryException");
    // The object supplies its own class name, so one branch serves both script exceptions.
    if (is<ScriptAlreadyRunningException>(e) || is<ScriptException>(e))
        return static_cast<const RuntimeException&>(e).ClassName();
    if (is<RegExException>(e)) return QStringLiteral("RegExException");
    if (is<ShellNotAvailableException>(e)) return QStringLiteral("ShellNotAvailableException");
    if (is<ShellNotRunningException>(e)) return QStringLiteral("ShellNotRunningException");
    if (is<StackOverflowException>(e)) return QStringLiteral("StackOverflowException");
    if (is<TypeMismatchException>(e)) return QStringLiteral("TypeMismatchException");
    if (is<UnsupportedFormatException>(e)) return QStringLiteral("UnsupportedFormatException");
    if (is<NoOpenTransportException>(e)) return QStringLiteral("NoOpenTransportException");
    if (is<InvalidParentException>(e)) return QStringLiteral("InvalidParentException");
    if (is<EndException>(e)) return QStringLiteral("EndException");
    // This text is not the class name, so code comparing the result has to look for "Missing
    // Object".
    if (is<NilObjectException>(e)) return QStringLiteral("Missing Object");
    if (const auto* x = dynamic_cast<const XMLException*>(&e))
        return QStringLiteral("XmlException at line ") + QString::number(x->ErrorNumber()) + QStringLiteral(" node ") +
               x->Message();
    return {};
}

// Opens the recording, converts it to an AIFF copy in the export folder, then hands that copy to
// the desktop. Each stage depends on the one before, and a failure that stops the work shows an
// alert and returns; a nil file returns silently. The variable step is declared outside the try
// block so that the handler can log which stage threw.
void SendToiTunes_CAF(const platform::FolderItem& file)
{
    QString step;
    try {
        step = QStringLiteral("openRecording");
        if (file.IsNil()) return;
        // Opened before the folder is touched, so an invalid recording leaves no new export folder
        // behind.
        const auto movie = platform::MovieFile::Open(file.NativePath());
        if (!movie) {
            alert(QStringLiteral("Error:  The recording file ") + file.Name() + QStringLiteral(" is not valid."));
            return;
        }

        step = QStringLiteral("initExporter");
        platform::MovieExporter exporter;
        exporter.Progress = true;

        step = QStringLiteral("openExporter");
        if (!exporter.OpenExporter(QStringLiteral("AIFF"), QStringLiteral("appl"))) {
            alert(QStringLiteral("Error: Unable to open the AIFF conversion exporter."));
            return;
        }
        const QString targetName = iTunesCopyName(file.Name());
        exporter.SetSoundFormat(16, Rate22050Fixed, RawCode, 1);
        // Only a warning: the conversion still goes ahead after a sound format error.
        if (exporter.Lasterror() != 0)
            alert(QStringLiteral("Warning:  Enable to set the sound format of the audio conversion exporter."));
        platform::FolderItem folder = iTunesExportFolder();
        if (!folder.IsNil() && !folder.Exists()) {
            folder.CreateAsFolder();
            // Creation is judged by looking for the folder again, not by a result from the call.
            if (!folder.Exists()) {
                alert(QStringLiteral("Error: Unable to create the folder used for exporting recordings to iTunes."));
                return;
            }
        }

        step = QStringLiteral("setup output file");
        // Catches what the block above lets through: a nil folder, or an ordinary file that
        // already has the folder's name.
        if (folder.IsNil() || !folder.Exists() || !folder.Directory()) {
            alert(QStringLiteral("Error: Unable to access the folder used for exporting recordings to iTunes."));
            return;
        }
        const platform::FolderItem target = folder.Child(targetName);
        if (target.IsNil()) {
            alert(QStringLiteral("Error: Unable to open the export output file used for converting the recording to "
                                 "an iTunes compatible format."));
            return;
        }

        step = QStringLiteral("exportRecording");
        // The exporter writes under a temporary name and puts the copy in place: an earlier
        // copy of the same name is replaced.
        if (!exporter.ConvertMovieToFile(*movie, target.NativePath(), QStringLiteral("AIFF"), QStringLiteral("TVOD"), 0)) {
            alert(QStringLiteral("Error converting the recording: ") + QString::number(exporter.Lasterror()));
            return;
        }

        step = QStringLiteral("fix filename");
        // Only a copy cut to the short name is given its whole name; a rename never overwrites.
        if (targetName.size() > ShortNameLength && !target.Exists()) {
            // For a 40-character name with no file under it, the first 31 characters are looked up
            // and that file is renamed to the full 40. The opener below uses the full path, so
            // this has to come first.
            platform::FolderItem cut = folder.Child(targetName.left(ShortNameLength));
            if (!cut.IsNil() && cut.Exists()) cut.Rename(targetName);
        }

        step = QStringLiteral("sendToiTunes");
        // Reported only once the copy was opened; an opener that is missing or fails is
        // reported with its reason, the copy staying in the export folder.
        platform::Shell::OpenInDefaultApplication(target.NativePath(), [targetName](const QString& failure) {
            // The callback holds its own copy of targetName, so the text stays valid however late
            // the opener reports. An empty failure string means the copy was opened.
            if (!failure.isEmpty()) {
                alert(QStringLiteral("Error: ") + targetName + QStringLiteral(" could not be opened in iTunes. ") + failure);
                return;
            }
            platform::Windows::BringToFront(&platform::Implicit<ZBWindow>());
            alert(targetName + QStringLiteral(" exported to iTunes."));
        });
    } catch (const platform::QuitSignal&) {
        // Placed ahead of the general handler, so a quit request reaches the caller and is not
        // logged as an export error.
        throw;
    } catch (const std::exception& e) {
        LogEvent(QStringLiteral("An ") + typeOfException(e) +
                 QStringLiteral(" error occurred exporting to iTunes in subroutine = ") + step);
    }
}

// Fills the slots through which RecordingModule reaches this export, its exception names and the
// import log. It has to run before a recording is sent through them.
void RegisterHandOffs()
{
    RecordingModule::iTunes.SendCaf = SendToiTunes_CAF;
    RecordingModule::iTunes.ErrorKind = typeOfException;
    RecordingModule::iTunes.Log = LogEvent;
}

}  // namespace SyncModule
