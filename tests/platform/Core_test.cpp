#include "platform/FolderItem.h"
#include "platform/NamedMutex.h"
#include "platform/SpecialFolder.h"
#include "platform/Timer.h"
#include "platform/Windows.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cerrno>
#include <cstdio>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::FolderItem;

namespace {

void touch(const QString& path, const QByteArray& data = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

TEST(TestEnvironment, HasA1024PixelScreenAndAFreshHome)
{
    EXPECT_EQ(platform::Windows::MainScreen().size(), QSize(1024, 768));
    EXPECT_TRUE(zbtest::home().contains("zbhome-"));
    EXPECT_EQ(platform::SpecialFolder::Preferences().NativePath(), zbtest::home() + "/.config");
}

// Only a regular file (or a link to one) is opened; the rest is refused at once, never
// waited on, whatever the mode.
TEST(FolderItem, OpenRegularOpensRegularFilesAndRefusesTheRestAtOnce)
{
    const QString dir = zbtest::home() + "/open-regular";
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + "/folder");
    touch(dir + "/file", "bytes");
    ASSERT_TRUE(QFile::link(dir + "/file", dir + "/link"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/fifo").constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(dir + "/fifo", dir + "/link-to-fifo"));
    struct Case {
        const char* name;
        bool opens;
    };
    for (const Case c : {Case{"file", true}, Case{"link", true}, Case{"fifo", false}, Case{"link-to-fifo", false},
                         Case{"folder", false}, Case{"missing", false}})
        for (const QIODevice::OpenMode mode : {QIODevice::OpenMode(QIODevice::ReadOnly), QIODevice::ReadWrite | QIODevice::ExistingOnly}) {
            QFile f(dir + "/" + c.name);
            EXPECT_EQ(FolderItem::OpenRegular(f, mode), c.opens) << c.name;
            if (c.opens) {
                EXPECT_EQ(f.readAll(), QByteArray("bytes")) << c.name;
            }
        }
    QFile missing;
    EXPECT_FALSE(FolderItem::OpenRegular(missing));
}

// Names the file system holds in bytes that are not UTF-8 are listed apart, with those
// bytes replaced; every other name is not.
TEST(FolderItem, UndecodableChildNamesAreListedWithTheirBadBytesReplaced)
{
    const QString dir = zbtest::home() + "/undecodable";
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    touch(dir + QString::fromUtf8("/caf\u00e9.mov"));
    const QByteArray latin1 = QFile::encodeName(dir) + "/b\xe9" "b\xe9.mov";
    touch(dir + "/plain.mov");
    FILE* f = std::fopen(latin1.constData(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(FolderItem(dir).UndecodableChildNames(), QStringList{QString::fromUtf8("b\uFFFDb\uFFFD.mov")});
    ::unlink(latin1.constData());
    EXPECT_EQ(FolderItem(dir).UndecodableChildNames(), QStringList());
}

TEST(FolderItem, RenameNeverOverwrites)
{
    const QString dir = zbtest::home() + "/f";
    QDir().mkpath(dir);
    touch(dir + "/a.mov", "A");
    touch(dir + "/b.mov", "B");
    FolderItem a(dir + "/a.mov");
    EXPECT_FALSE(a.Rename("b.mov"));
    EXPECT_NE(a.LastErrorCode(), 0);
    QFile b(dir + "/b.mov");
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), QByteArray("B"));
    EXPECT_TRUE(a.Rename("c.mov"));
    EXPECT_EQ(a.LastErrorCode(), 0);
    EXPECT_EQ(a.Name(), QStringLiteral("c.mov"));
    EXPECT_FALSE(a.Rename("../escape.mov"));
}

// A file system that refuses RENAME_NOREPLACE (some network and FUSE ones).
TEST(FolderItem, RenameWorksWhereTheFileSystemRefusesTheNoReplaceFlag)
{
    const auto saved = FolderItem::RenameCall;
    FolderItem::RenameCall = [](const char*, const char*) {
        errno = EINVAL;
        return -1;
    };
    const QString dir = zbtest::home() + "/noflag";
    QDir().mkpath(dir + "/sub");
    touch(dir + "/a.mov", "A");
    touch(dir + "/b.mov", "B");
    FolderItem a(dir + "/a.mov");
    EXPECT_FALSE(a.Rename("b.mov"));
    EXPECT_EQ(a.LastErrorCode(), EEXIST);
    QFile b(dir + "/b.mov");
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), QByteArray("B"));
    EXPECT_TRUE(a.Rename("c.mov"));
    EXPECT_EQ(a.Name(), QStringLiteral("c.mov"));
    EXPECT_FALSE(QFile::exists(dir + "/a.mov"));
    QFile c(dir + "/c.mov");
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_EQ(c.readAll(), QByteArray("A"));
    FolderItem sub(dir + "/sub");
    EXPECT_FALSE(sub.Rename("sub2"));   // a folder cannot take the link route
    EXPECT_TRUE(QFileInfo(dir + "/sub").isDir());
    FolderItem::RenameCall = saved;
}

TEST(FolderItemVolumes, NoBirthTimeIsReportedAsNone)
{
    if (!zbtest::inMountChild()) return zbtest::runInMountNamespace("FolderItemVolumes.NoBirthTimeIsReportedAsNone");
    const QString dir = zbtest::home() + "/ram";
    QDir().mkpath(dir);
    // ramfs keeps no birth time.
    ASSERT_EQ(::mount("ramfs", QFile::encodeName(dir).constData(), "ramfs", 0, nullptr), 0);
    touch(dir + "/a.mov");
    EXPECT_TRUE(QFileInfo(dir + "/a.mov").lastModified().isValid());
    EXPECT_FALSE(FolderItem(dir + "/a.mov").CreationDate().isValid());
    ::umount(QFile::encodeName(dir).constData());
}

TEST(FolderItem, ChildrenComeInCaseBlindNameOrder)
{
    const QString dir = zbtest::home() + "/order";
    QDir().mkpath(dir);
    for (const char* n : {"b", "A", "a", "C", "_x"}) touch(dir + "/" + n);
    EXPECT_EQ(FolderItem(dir).ChildNames(), QStringList({"_x", "A", "a", "b", "C"}));
}

TEST(FolderItem, CopyAndMoveGoIntoAFolderAlsoThroughALink)
{
    const struct {
        const char* name;
        bool move;
        bool throughLink;
    } cases[] = {
        {"copy into a folder", false, false},
        {"copy into a linked folder", false, true},
        {"move into a folder", true, false},
        {"move into a linked folder", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = zbtest::home() + "/" + QString::fromLatin1(c.name).replace(' ', '-');
        QDir().mkpath(base + "/real");
        QDir().mkpath(base + "/from");
        ASSERT_TRUE(QFile::link(base + "/real", base + "/link"));
        touch(base + "/from/f.bin", "data");
        FolderItem file(base + "/from/f.bin");
        const FolderItem into(base + (c.throughLink ? "/link" : "/real"));

        EXPECT_TRUE(c.move ? file.MoveFileTo(into) : file.CopyFileTo(into));
        EXPECT_EQ(file.LastErrorCode(), 0);
        QFile landed(base + "/real/f.bin");
        ASSERT_TRUE(landed.open(QIODevice::ReadOnly));
        EXPECT_EQ(landed.readAll(), QByteArray("data"));
        EXPECT_TRUE(QFileInfo(base + "/link").isSymLink()) << "the link itself is left as it was";
        EXPECT_EQ(QFile::exists(base + "/from/f.bin"), !c.move);

        // A second time the name is taken: refused, and the first copy is kept.
        touch(base + "/from/f.bin", "other");
        FolderItem again(base + "/from/f.bin");
        EXPECT_FALSE(c.move ? again.MoveFileTo(into) : again.CopyFileTo(into));
        EXPECT_NE(again.LastErrorCode(), 0);
        QFile kept(base + "/real/f.bin");
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("data"));
    }
}

TEST(FolderItem, TrashKeepsTheFileAndItsOrigin)
{
    touch(zbtest::home() + "/gone.mov");
    FolderItem f(zbtest::home() + "/gone.mov");
    ASSERT_TRUE(f.MoveToTrash());
    EXPECT_FALSE(f.Exists());
    EXPECT_TRUE(QFile::exists(zbtest::home() + "/.local/share/Trash/files/gone.mov"));
    EXPECT_TRUE(QFile::exists(zbtest::home() + "/.local/share/Trash/info/gone.mov.trashinfo"));
    EXPECT_FALSE(FolderItem(zbtest::home() + "/missing").MoveToTrash());
}

TEST(FolderItem, NoTrashWhereTheDataFolderIsAFile)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    touch(zbtest::home() + "/notafolder");
    qputenv("XDG_DATA_HOME", QFile::encodeName(zbtest::home() + "/notafolder"));
    touch(zbtest::home() + "/kept.mov");
    FolderItem f(zbtest::home() + "/kept.mov");
    const bool trash = !FolderItem::TrashFolder().IsNil();
    const bool moved = f.MoveToTrash();
    if (saved.isEmpty()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", saved);
    EXPECT_FALSE(trash);
    EXPECT_FALSE(moved);
    EXPECT_EQ(f.LastErrorCode(), ENOTDIR);
    EXPECT_TRUE(f.Exists());
    EXPECT_TRUE(FolderItem::TrashFolder().Child("files").Directory());
}

TEST(NamedMutex, OneHolderAtATime)
{
    platform::NamedMutex a("zbtest"), b("zbtest");
    EXPECT_TRUE(a.TryEnter());
    EXPECT_FALSE(b.TryEnter());
    a.WriteOwner("1234");
    EXPECT_EQ(platform::NamedMutex::Owner("zbtest"), QStringLiteral("1234"));
    a.Leave();
    EXPECT_TRUE(b.TryEnter());
}

// A link at the lock file's name is never followed: no file is made or written where it leads.
TEST(NamedMutex, ALinkAtTheLockFilesNameIsNeverFollowed)
{
    const QString lock = platform::NamedMutex::LockPath("zbtest-linked");
    const QString outside = zbtest::home() + "/made-through-the-lock";
    QFile::remove(lock);
    ASSERT_TRUE(QFile::link(outside, lock));
    platform::NamedMutex m("zbtest-linked");
    EXPECT_FALSE(m.TryEnter());
    m.WriteOwner("1234");
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo(lock).isSymLink());
    QFile::remove(lock);
}

TEST(Timer, SingleShotSwitchesItselfOff)
{
    platform::Timer t(10);
    int fired = 0;
    QEventLoop loop;
    t.Action = [&] { ++fired; };
    t.SetMode(platform::Timer::ModeSingle);
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(t.Mode(), platform::Timer::ModeOff);

    t.SetMode(platform::Timer::ModeMultiple);
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GT(fired, 3);
    EXPECT_EQ(t.Mode(), platform::Timer::ModeMultiple);
}

// An action that opens a box (a nested event loop) is not entered again from inside it.
TEST(Timer, NeverFiresAgainWhileItsOwnActionRuns)
{
    platform::Timer t(5);
    int depth = 0, deepest = 0, entered = 0;
    t.Action = [&] {
        ++entered;
        deepest = std::max(deepest, ++depth);
        t.Reset();   // an action that restarts its countdown (a new system timer)
        if (entered == 1) {
            QEventLoop box;
            QTimer::singleShot(120, &box, &QEventLoop::quit);
            box.exec();
        }
        --depth;
    };
    t.SetMode(platform::Timer::ModeMultiple);
    QEventLoop loop;
    QTimer::singleShot(250, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(deepest, 1);
    EXPECT_GT(entered, 3);   // and it goes on firing once the box is closed
}

}  // namespace

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

}  // namespace

// A replace is whole or not at all: on a full disk the old file stays byte for byte, the
// reason is said in words, and no part of the new one is left.
TEST(FolderItemVolumes, AReplaceOrACopyOnAFullDiskKeepsWhatWasThereAndLeavesNothing)
{
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("FolderItemVolumes.AReplaceOrACopyOnAFullDiskKeepsWhatWasThereAndLeavesNothing");
    const QString disk = zbtest::home() + "/small";
    ZB_REQUIRE(zbtest::mountSmallDisk(disk));
    const QString outside = zbtest::home() + "/outside.bin";
    touch(outside, QByteArray(20000, 'o'));
    touch(disk + "/settings", "old settings");
    ZB_REQUIRE(zbtest::fillDisk(disk));

    FolderItem settings(disk + "/settings");
    EXPECT_FALSE(settings.ReplaceWith(QByteArray(10000, 'n')));
    EXPECT_EQ(settings.LastErrorCode(), ENOSPC);
    EXPECT_EQ(settings.LastErrorText(), "The disk is full");
    EXPECT_EQ(contentOf(disk + "/settings"), "old settings");

    FolderItem source(outside);
    EXPECT_FALSE(source.CopyFileTo(FolderItem(disk + "/copy.bin")));
    EXPECT_EQ(source.LastErrorText(), "The disk is full");
    EXPECT_FALSE(QFileInfo::exists(disk + "/copy.bin"));
    // A move onto another disk is such a copy: the file stays where it was.
    EXPECT_FALSE(source.MoveFileTo(FolderItem(disk + "/moved.bin")));
    EXPECT_EQ(source.LastErrorText(), "The disk is full");
    EXPECT_EQ(contentOf(outside), QByteArray(20000, 'o'));

    EXPECT_EQ(zbtest::entriesBesideFiller(disk), QStringList{"settings"});
    ::umount(QFile::encodeName(disk).constData());
}

// A replace takes the place of what stands at the name: a link is replaced, its target
// never written; a FIFO, a device or a folder is refused and stays.
TEST(FolderItem, AReplaceNeverWritesThroughALinkAndLeavesOtherKindsOfFileAlone)
{
    const QString dir = zbtest::home() + "/replace";
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + "/folder");
    touch(dir + "/target", "target");
    ASSERT_TRUE(QFile::link(dir + "/target", dir + "/link"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/fifo").constData(), 0644), 0);
    touch(dir + "/private", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(dir + "/private").constData(), 0600), 0);
    struct Case {
        const char* name;
        bool replaced;
    };
    for (const Case c : {Case{"link", true}, Case{"fifo", false}, Case{"folder", false}, Case{"private", true},
                         Case{"new", true}}) {
        SCOPED_TRACE(c.name);
        FolderItem f(dir + "/" + c.name);
        EXPECT_EQ(f.ReplaceWith("new bytes"), c.replaced);
        EXPECT_EQ(f.LastErrorCode() == 0, c.replaced);
        EXPECT_EQ(f.LastErrorText().isEmpty(), c.replaced);
        if (c.replaced) {
            EXPECT_TRUE(f.IsRegularFile());
            EXPECT_EQ(contentOf(f.NativePath()), "new bytes");
        }
    }
    EXPECT_EQ(contentOf(dir + "/target"), "target");
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(dir + "/fifo").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(dir + "/folder").isDir());
    ASSERT_EQ(::stat(QFile::encodeName(dir + "/private").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a replaced file keeps who may read it";
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"fifo", "folder", "link", "new", "private", "target"}));
}

// A file opened for writing as a log is one of its own: a link is not followed and a FIFO
// is never waited on; both are refused at once and stay as they were.
TEST(FolderItem, CreateRegularTakesOnlyARegularFileOfThatName)
{
    const QString dir = zbtest::home() + "/create-regular";
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    touch(dir + "/file", "old log");
    touch(dir + "/target", "target");
    ASSERT_TRUE(QFile::link(dir + "/target", dir + "/link"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/fifo").constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(dir + "/fifo", dir + "/link-to-fifo"));
    struct Case {
        const char* name;
        bool opens;
    };
    for (const Case c : {Case{"file", true}, Case{"missing", true}, Case{"link", false}, Case{"fifo", false},
                         Case{"link-to-fifo", false}}) {
        SCOPED_TRACE(c.name);
        QFile f(dir + "/" + c.name);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(FolderItem::CreateRegular(f), c.opens);
        EXPECT_LT(t.elapsed(), 2000);
        if (c.opens) {
            EXPECT_EQ(f.size(), 0);
            EXPECT_EQ(f.write("entry"), 5);
            f.close();
            EXPECT_EQ(contentOf(dir + "/" + c.name), "entry");
        }
    }
    EXPECT_EQ(contentOf(dir + "/target"), "target");
    EXPECT_TRUE(QFileInfo(dir + "/link").isSymLink());
    // A file with another name too (a hard link) is not emptied under that other name.
    touch(dir + "/shared", "somebody's file");
    ASSERT_EQ(::link(QFile::encodeName(dir + "/shared").constData(), QFile::encodeName(dir + "/hard").constData()), 0);
    {
        QFile f(dir + "/hard");
        ASSERT_TRUE(FolderItem::CreateRegular(f));
        EXPECT_EQ(f.write("entry"), 5);
    }
    EXPECT_EQ(contentOf(dir + "/shared"), "somebody's file");
    EXPECT_EQ(contentOf(dir + "/hard"), "entry");
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(dir + "/fifo").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Every file of a disk, by its path inside it, the filler left out.
QStringList filesOn(const QString& disk)
{
    QStringList out;
    QDirIterator it(disk, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next().mid(disk.size() + 1);
        if (path != zbtest::kFiller) out << path;
    }
    out.sort();
    return out;
}

// A file goes to the Trash only with an info entry that can put it back: on a full disk
// the entry cannot be written, and the file comes back to its place whole.
TEST(FolderItemVolumes, AMoveToTheTrashOnAFullDiskBringsTheFileBack)
{
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("FolderItemVolumes.AMoveToTheTrashOnAFullDiskBringsTheFileBack");
    const QString disk = zbtest::home() + "/small";
    ZB_REQUIRE(zbtest::mountSmallDisk(disk));
    touch(disk + "/message.mov", "the sound");
    ZB_REQUIRE(zbtest::fillDisk(disk));

    FolderItem f(disk + "/message.mov");
    EXPECT_FALSE(f.MoveToTrash());
    EXPECT_EQ(f.LastErrorText(), "The disk is full");
    EXPECT_EQ(contentOf(disk + "/message.mov"), "the sound");
    EXPECT_EQ(filesOn(disk), QStringList{"message.mov"});

    // With room again the same move goes through, with a whole entry (in the disk's own
    // Trash, as it is not the home's disk).
    ASSERT_TRUE(QFile::remove(disk + "/" + zbtest::kFiller));
    EXPECT_TRUE(f.MoveToTrash());
    const QStringList files = filesOn(disk);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    EXPECT_TRUE(files[0].endsWith("/files/message.mov")) << files[0].toStdString();
    EXPECT_TRUE(files[1].endsWith("/info/message.mov.trashinfo")) << files[1].toStdString();
    const QByteArray info = contentOf(disk + "/" + files[1]);
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=")) << info.toStdString();
    EXPECT_TRUE(info.contains("message.mov\nDeletionDate=")) << info.toStdString();
    ::umount(QFile::encodeName(disk).constData());
}

namespace {

// A folder of this mount namespace made read-only where it stands.
QString bindReadOnly(const QString& folder)
{
    if (zbtest::run("mount", {"--bind", folder, folder}) != 0 || zbtest::run("mount", {"-o", "remount,bind,ro", folder}) != 0)
        return "cannot make " + folder + " read-only";
    return {};
}

// A disk of that many inodes, with every one of them taken.
QString useEveryInode(const QString& disk)
{
    for (int i = 0; i < 100000; ++i) {
        QFile f(disk + QStringLiteral("/inode-%1").arg(i));
        if (!f.open(QIODevice::WriteOnly)) return {};
    }
    return "the disk's inodes did not run out";
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// A Trash that cannot take an entry refuses the move at once with the reason: the file
// stays whole in its place and no entry is left behind. A Trash whose every name is taken
// is tried a bounded number of times.
TEST(FolderItemVolumes, AMoveTheTrashCannotTakeFailsAtOnceWithTheReason)
{
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("FolderItemVolumes.AMoveTheTrashCannotTakeFailsAtOnceWithTheReason");
    struct Case {
        const char* name;
        const char* reason;
    };
    for (const Case c : {Case{"ReadOnlyInfoFolder", "Read-only file system"}, Case{"NoInodeLeft", "The disk is full"},
                         Case{"EveryNameTaken", "File exists"}}) {
        SCOPED_TRACE(c.name);
        // The home's data folder and the message on one disk of their own.
        const QString disk = zbtest::home() + "/disk-" + c.name;
        ZB_REQUIRE(zbtest::mountSmallDisk(disk, "size=1m,nr_inodes=64"));
        const QString data = disk + "/data", trash = data + "/Trash";
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        QDir().mkpath(disk + "/recordings");
        touch(disk + "/recordings/message.mov", "the sound");
        ASSERT_FALSE(FolderItem::TrashFolder().IsNil());
        const QString name(c.name);
        if (name == "ReadOnlyInfoFolder") ZB_REQUIRE(bindReadOnly(trash + "/info"));
        if (name == "NoInodeLeft") ZB_REQUIRE(useEveryInode(disk));
        if (name == "EveryNameTaken") {
            ::umount(QFile::encodeName(disk).constData());
            ZB_REQUIRE(zbtest::mountSmallDisk(disk, "size=8m"));
            QDir().mkpath(disk + "/recordings");
            touch(disk + "/recordings/message.mov", "the sound");
            ASSERT_FALSE(FolderItem::TrashFolder().IsNil());
            touch(trash + "/info/message.mov.trashinfo");
            for (int n = 2; n <= 1000; ++n) touch(trash + QStringLiteral("/info/message %1.mov.trashinfo").arg(n));
        }
        const QStringList infoBefore = entriesOf(trash + "/info");

        FolderItem f(disk + "/recordings/message.mov");
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(f.MoveToTrash());
        EXPECT_LT(t.elapsed(), 2000);
        EXPECT_EQ(f.LastErrorText(), c.reason);
        EXPECT_EQ(contentOf(disk + "/recordings/message.mov"), "the sound");
        EXPECT_EQ(entriesOf(trash + "/files"), QStringList());
        EXPECT_EQ(entriesOf(trash + "/info"), infoBefore);
        if (name == "ReadOnlyInfoFolder") ::umount(QFile::encodeName(trash + "/info").constData());
        ::umount(QFile::encodeName(disk).constData());
        qputenv("XDG_DATA_HOME", savedData);
    }
}

// A taken name in the Trash, an entry's or a file's left without one, gives the next its
// own name; the entry names where the file came from and when.
TEST(FolderItem, ATakenNameInTheTrashGivesTheFileANameOfItsOwn)
{
    const QString trash = zbtest::home() + "/.local/share/Trash";
    ASSERT_FALSE(FolderItem::TrashFolder().IsNil());
    touch(trash + "/info/same.mov.trashinfo", "someone else's");
    touch(trash + "/files/same 2.mov", "left without an entry");
    QDir().mkpath(zbtest::home() + "/with space");
    touch(zbtest::home() + "/with space/same.mov", "ours");
    FolderItem f(zbtest::home() + "/with space/same.mov");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(f.MoveToTrash()) << f.LastErrorText().toStdString();
    EXPECT_EQ(contentOf(trash + "/files/same 3.mov"), "ours");
    EXPECT_EQ(contentOf(trash + "/files/same 2.mov"), "left without an entry");
    const QByteArray info = contentOf(trash + "/info/same 3.mov.trashinfo");
    const QByteArray path = QFile::encodeName(zbtest::home()).toPercentEncoding("/") + "/with%20space/same.mov";
    ASSERT_TRUE(info.startsWith("[Trash Info]\nPath=" + path + "\nDeletionDate=")) << info.toStdString();
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(info.split('=').last().trimmed()), Qt::ISODate);
    EXPECT_TRUE(when >= before && when <= QDateTime::currentDateTime()) << info.toStdString();
    EXPECT_TRUE(info.endsWith('\n'));
}

// A file of another disk goes to that disk's Trash: the administrator's sticky ".Trash"
// with a folder per user, else the user's own ".Trash-UID", made when missing; its entry
// names the file from the disk's top. A disk where neither can be had keeps the file and
// says why.
TEST(FolderItemVolumes, AFileOfAnotherDiskGoesToThatDisksTrash)
{
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("FolderItemVolumes.AFileOfAnotherDiskGoesToThatDisksTrash");
    const QString uid = QString::number(::getuid());
    struct Case {
        const char* name;
        std::function<void(const QString& disk)> prepare;
        const char* trash;    // where the file goes, from the disk's top; empty: nowhere
        const char* reason;
    };
    const Case cases[] = {
        {"NoTrashYet", [](const QString&) {}, ".Trash-UID", ""},
        {"AStickyTrashOfTheDisk",
         [](const QString& disk) {
             QDir().mkpath(disk + "/.Trash");
             ::chmod(QFile::encodeName(disk + "/.Trash").constData(), 01777);
         },
         ".Trash/UID", ""},
        {"ATrashOfTheDiskThatIsNotSticky",
         [](const QString& disk) {
             QDir().mkpath(disk + "/.Trash");
             ::chmod(QFile::encodeName(disk + "/.Trash").constData(), 0777);
         },
         ".Trash-UID", ""},
        {"ATrashOfTheDiskThatIsALink",
         [](const QString& disk) {
             QDir().mkpath(disk + "/elsewhere");
             ::chmod(QFile::encodeName(disk + "/elsewhere").constData(), 01777);
             QFile::link(disk + "/elsewhere", disk + "/.Trash");
         },
         ".Trash-UID", ""},
        {"AUsersTrashThatIsALink",
         [uid](const QString& disk) {
             QDir().mkpath(disk + "/elsewhere/files");
             QDir().mkpath(disk + "/elsewhere/info");
             QFile::link(disk + "/elsewhere", disk + "/.Trash-" + uid);
         },
         "", "Not a directory"},
        {"AReadOnlyDisk",
         [](const QString& disk) { ASSERT_EQ(zbtest::run("mount", {"-o", "remount,ro", disk}), 0); }, "",
         "Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString disk = zbtest::home() + "/other-" + c.name;
        ZB_REQUIRE(zbtest::mountSmallDisk(disk));
        QDir().mkpath(disk + "/sub");
        touch(disk + "/sub/message.mov", "the sound");
        c.prepare(disk);
        FolderItem f(disk + "/sub/message.mov");
        QElapsedTimer t;
        t.start();
        const bool moved = f.MoveToTrash();
        EXPECT_LT(t.elapsed(), 2000);
        const QString trash = QString::fromLatin1(c.trash).replace("UID", uid);
        EXPECT_EQ(moved, !trash.isEmpty()) << f.LastErrorText().toStdString();
        if (trash.isEmpty()) {
            EXPECT_EQ(f.LastErrorText(), c.reason);
            EXPECT_EQ(contentOf(disk + "/sub/message.mov"), "the sound");
        } else {
            EXPECT_FALSE(f.Exists());
            EXPECT_EQ(contentOf(disk + "/" + trash + "/files/message.mov"), "the sound");
            const QByteArray info = contentOf(disk + "/" + trash + "/info/message.mov.trashinfo");
            EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=sub/message.mov\nDeletionDate=")) << info.toStdString();
            struct stat st;
            ASSERT_EQ(::lstat(QFile::encodeName(disk + "/" + trash).constData(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
        // Nothing of it reached the home's Trash.
        EXPECT_EQ(entriesOf(zbtest::home() + "/.local/share/Trash/files"), QStringList());
        ::umount(QFile::encodeName(disk).constData());
    }
}
