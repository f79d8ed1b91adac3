// The start-up file checks: the pixel font and the recordings folders. Missing pieces are
// put in place silently; only an unexpected failure is reported.

#include "core/GlobalModule.h"
#include "core/GlobalModule_SettingsSupport.h"

#include "platform/FontInstaller.h"
#include "platform/ProgramFiles.h"
#include "platform/SpecialFolder.h"
#include "platform/Trace.h"
#include "recording/RecordingModule.h"

namespace GlobalModule {

namespace {

const QString kFontFamily = QStringLiteral("04b-08");
const QString kFontFile = QStringLiteral("04b-08.ttf");

// The child of that name, looked up without regard to case as the program's own files are.
platform::FolderItem childNamed(const platform::FolderItem& folder, const QString& name)
{
    for (const QString& n : folder.ChildNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0) return folder.Child(n);
    return folder.Child(name);
}

// Regular files both; one of another size is never read.
bool sameBytes(const platform::FolderItem& a, const platform::FolderItem& b)
{
    const qint64 size = b.Length();
    if (a.Length() != size || size > platform::FontInstaller::kMaxFontFileSize) return false;
    const std::optional<QByteArray> x = platform::FolderItem::ReadRegular(a.NativePath(), size);
    const std::optional<QByteArray> y = platform::FolderItem::ReadRegular(b.NativePath(), size);
    return x && y && *x == *y;
}

platform::FolderItem shippedFont()
{
    return platform::FolderItem(platform::ProgramFiles::Share(QStringLiteral("fonts/") + kFontFile));
}

void checkFont()
{
    platform::FolderItem shipped = shippedFont();
    platform::FolderItem fonts = platform::SpecialFolder::Fonts();
    if (!platform::FontInstaller::GetFontFamily(kFontFamily).isEmpty()) {
        platform::Trace::Write(QStringLiteral("font"), {QStringLiteral("installed")});
        return;
    }
    if (!shipped.IsRegularFile()) return;
    if (fonts.IsNil()) return;
    if (!fonts.Exists() && !fonts.CreateAsFolder()) return;

    platform::FolderItem installed = childNamed(fonts, kFontFile);
    if (!installed.Exists()) {
        shipped.CopyFileTo(fonts);
        if (shipped.LastErrorCode() != 0) return;
        platform::Trace::Write(QStringLiteral("font"), {QStringLiteral("copied")});
        installed = fonts.Child(kFontFile);
    }
    if (installed.Exists() && platform::FontInstaller::FontActivate(installed))
        platform::Trace::Write(QStringLiteral("font"), {QStringLiteral("activated")});
}

void checkFolders()
{
    platform::FolderItem product =
        SettingsSupport::Required(platform::SpecialFolder::Documents()).Child(QStringLiteral("Zembrolt"));
    platform::FolderItem recordings = product.Child(QStringLiteral("Zembrolt Recordings"));
    if (!product.Exists()) {
        product.CreateAsFolder();
        recordings.CreateAsFolder();
        RecordingModule::RecordingsFolder = recordings;
    } else if (!recordings.Exists()) {
        recordings.CreateAsFolder();
        RecordingModule::RecordingsFolder = recordings;
    }
}

}  // namespace

// A link is replaced, never followed; a cut copy is no font; a folder of that name is not ours.
void RepairInstalledFont()
{
    platform::FolderItem shipped = shippedFont();
    const platform::FolderItem fonts = platform::SpecialFolder::Fonts();
    if (!shipped.IsRegularFile() || fonts.IsNil()) return;
    platform::FolderItem installed = childNamed(fonts, kFontFile);
    if (!installed.Exists() || installed.Directory()) return;
    if (installed.IsRegularFile() && sameBytes(installed, shipped)) return;
    if (!installed.Delete()) return;
    if (shipped.CopyFileTo(fonts.Child(kFontFile)))
        platform::Trace::Write(QStringLiteral("font"), {QStringLiteral("replaced")});
}

void CheckFiles()
{
    UseBuiltinInterface = true;
    SettingsSupport::Guarded(
        [] {
            checkFont();
            checkFolders();
        },
        [](const platform::RuntimeException& e) { ZBMsg(41, e); });
}

}  // namespace GlobalModule
