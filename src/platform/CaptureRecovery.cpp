#include "platform/CaptureRecovery.h"

#include "platform/CaptureEncoder.h"
#include "platform/MovieFile.h"

#include <QFile>

#include <unistd.h>

namespace platform {

namespace {
const QLatin1String kSuffix(".capture");
const QLatin1String kWholeSuffix(".whole");
}  // namespace

FolderItem CaptureRecovery::CaptureFileFor(const FolderItem& movie)
{
    if (movie.IsNil()) return {};
    return movie.Parent().Child(QLatin1Char('.') + movie.Name() + kSuffix);
}

FolderItem CaptureRecovery::MovieFileFor(const FolderItem& capture)
{
    const QString name = capture.Name();
    if (!name.startsWith(QLatin1Char('.')) || !name.endsWith(kSuffix) || name.size() <= 1 + kSuffix.size())
        return {};
    return capture.Parent().Child(name.mid(1, name.size() - 1 - kSuffix.size()));
}

bool CaptureRecovery::RecoverOne(const FolderItem& capture)
{
    const FolderItem movie = MovieFileFor(capture);
    if (movie.IsNil()) return false;
    const int r = CaptureEncoder::MakeWhole(capture.NativePath(), movie.NativePath(), false);
    if (r == 0) {
        FolderItem(capture).Delete();
        return true;
    }
    if (r == CaptureEncoder::NoSamples || r == CaptureEncoder::NotAMovie) {
        // Nothing was recorded: the capture goes, and so does the empty file made for it.
        FolderItem(capture).Delete();
        if (movie.IsRegularFile() && movie.Length() == 0) FolderItem(movie).Delete();
        return false;
    }
    // No room or no access to make it whole: the capture itself is a playable movie.
    if (!movie.Exists() || movie.Length() == 0)
        ::rename(QFile::encodeName(capture.NativePath()).constData(), QFile::encodeName(movie.NativePath()).constData());
    return movie.Exists() && movie.Length() > 0;
}

CaptureRecovery::Result CaptureRecovery::Recover(const FolderItem& folder)
{
    Result result;
    for (const QString& name : folder.ChildNames()) {
        const FolderItem item = folder.Child(name);
        // A half-written whole movie of an interrupted stop: its capture is still there.
        if (name.startsWith(QLatin1Char('.')) && name.endsWith(kWholeSuffix)) {
            FolderItem(item).Delete();
            continue;
        }
        const FolderItem movie = MovieFileFor(item);
        if (movie.IsNil()) {
            // A capture kept as the movie when the disk was full: made whole once there is room.
            if (!name.startsWith(QLatin1Char('.')) && item.IsRegularFile() && MovieFile::LooksFragmented(item.NativePath()) &&
                MovieFile::MakeWholeInPlace(item.NativePath()) == 0)
                result.MadeWhole << name;
            continue;
        }
        if (!item.IsRegularFile()) continue;
        if (RecoverOne(item)) result.Recovered << movie.Name();
        else result.Discarded << movie.Name();
    }
    return result;
}

}  // namespace platform
