#include "platform/CaptureRecovery.h"

#include "platform/CaptureEncoder.h"
#include "platform/MovieFile.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {
const QLatin1String kSuffix(".capture");
const QLatin1String kWholeSuffix(".whole");
const QLatin1String kMarkSuffix(".fragments");

// The movie a hidden ".NAME<suffix>" stands for; nil for any other name.
FolderItem movieOf(const FolderItem& hidden, QLatin1String suffix)
{
    const QString name = hidden.Name();
    if (!name.startsWith(QLatin1Char('.')) || !name.endsWith(suffix) || name.size() <= 1 + suffix.size()) return {};
    return hidden.Parent().Child(name.mid(1, name.size() - 1 - suffix.size()));
}
}  // namespace

FolderItem CaptureRecovery::CaptureFileFor(const FolderItem& movie)
{
    if (movie.IsNil()) return {};
    return movie.Parent().Child(QLatin1Char('.') + movie.Name() + kSuffix);
}

FolderItem CaptureRecovery::MovieFileFor(const FolderItem& capture) { return movieOf(capture, kSuffix); }

FolderItem CaptureRecovery::MarkFor(const FolderItem& movie)
{
    if (movie.IsNil()) return {};
    return movie.Parent().Child(QLatin1Char('.') + movie.Name() + kMarkSuffix);
}

void CaptureRecovery::MarkKeptInFragments(const FolderItem& movie)
{
    // Should even this fail, the movie still plays and is made whole when it is next loaded.
    // A mark already there is kept; a link there is never followed.
    const int fd = ::open(QFile::encodeName(MarkFor(movie).NativePath()).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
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
    if ((!movie.Exists() || movie.Length() == 0) &&
        ::rename(QFile::encodeName(capture.NativePath()).constData(), QFile::encodeName(movie.NativePath()).constData()) == 0)
        MarkKeptInFragments(movie);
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
        // Only hidden names are a recording's leftovers; the movies themselves are not opened.
        if (!name.startsWith(QLatin1Char('.'))) continue;
        if (const FolderItem kept = movieOf(item, kMarkSuffix); !kept.IsNil()) {
            // A capture kept as the movie when the disk was full: made whole once there is
            // room. The mark goes when the movie is whole (perhaps made so by the player) or
            // gone, and stays while there is still no room.
            if (kept.IsRegularFile() && MovieFile::LooksFragmented(kept.NativePath())) {
                if (MovieFile::MakeWholeInPlace(kept.NativePath()) != 0) continue;
                result.MadeWhole << kept.Name();
            }
            FolderItem(item).Delete();
            continue;
        }
        const FolderItem movie = MovieFileFor(item);
        if (movie.IsNil()) continue;
        if (!item.IsRegularFile()) continue;
        if (RecoverOne(item)) result.Recovered << movie.Name();
        else result.Discarded << movie.Name();
    }
    return result;
}

}  // namespace platform
