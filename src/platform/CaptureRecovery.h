#pragma once
// Leftover captures: a recording cut short by a crash or a power loss leaves its capture
// (a hidden fragmented movie beside the movie it was meant to become). Recover makes each
// one a whole movie under the movie's own name, or deletes it when it holds no sound.
// The capture's name ends in ".capture", so nothing that lists movies takes it, and it
// lives on the movie's own volume, never in a temporary folder. A movie that was kept in
// its fragments because the disk was full is marked so (".NAME.fragments" beside it) and
// made whole here too. Only these hidden files are read: the movies of the folder are
// never opened, so that a start costs the same with one message or thousands.

#include "platform/FolderItem.h"

#include <QStringList>

namespace platform {

class CaptureRecovery {
public:
    // The capture file of a movie: ".NAME.capture" in the movie's folder.
    static FolderItem CaptureFileFor(const FolderItem& movie);
    // The movie a capture file belongs to; nil when `capture` is no capture's name.
    static FolderItem MovieFileFor(const FolderItem& capture);
    // The mark of a movie kept in its fragments: ".NAME.fragments" in the movie's folder.
    static FolderItem MarkFor(const FolderItem& movie);
    // Marks a movie that a full disk left as a capture in its own place. The mark is an empty
    // file, which needs no room for data.
    static void MarkKeptInFragments(const FolderItem& movie);

    struct Result {
        QStringList Recovered;   // movie names made whole
        QStringList Discarded;   // movie names whose capture held no sound
        QStringList MadeWhole;   // movies kept in fragments (a full disk) made whole now
    };
    // Works through every leftover capture and every marked movie of the folder.
    static Result Recover(const FolderItem& folder);
    // One capture: true when its movie now holds the sound recorded.
    static bool RecoverOne(const FolderItem& capture);
};

}  // namespace platform
