// What reaches the disk when the disk fails: the program's own file code runs with a stand-in
// for the system calls loaded before it (LD_PRELOAD), which makes one call fail on the files
// of one folder. A sync that fails leaves no new file and the old one as it was; a read that
// fails half-way leaves no copy and the source where it was.

#include "import/SyncModule.h"
#include "platform/FolderItem.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <cerrno>
#include <dlfcn.h>
#include <functional>
#include <sys/mount.h>

using platform::FolderItem;

namespace {

enum Fault { None = 0, SyncFails = 1, ReadFailsAfter = 2 };

using Arm = void (*)(int, const char*, long);

// Runs one test of this program again with the stand-in loaded, in a mount namespace of its
// own where it may mount small disks.
void runWithFaults(const char* test)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZB_FAULTS_LIBRARY));
#ifdef ZB_SANITIZED_BUILD
    // The stand-in comes before the sanitizer's runtime, as LD_PRELOAD puts it.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0"));
#endif
    zbtest::runInMountNamespace(test, env);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Its bytes differ from place to place, so that a copy cut anywhere is told from the whole.
QByteArray sourceBytes()
{
    QByteArray b(600 * 1024, '\0');
    for (int i = 0; i < b.size(); ++i) b[i] = char((i * 7 + i / 251) & 0xFF);
    return b;
}

struct Case {
    const char* name;
    Fault fault;
    const char* faultyFolder;   // "from" or "to": the files the fault hits
    // Does the operation on the source "from/source" and the target "to/target"; true when it
    // reported success.
    std::function<bool(const QString& from, const QString& to)> operation;
    bool targetKeepsOldBytes;   // the target held "old bytes" before
};

TEST(FileFaults, AFailedSyncOrReadLeavesNoNewFileAndTheOldOneAsItWas)
{
    if (!zbtest::inMountChild())
        return runWithFaults("FileFaults.AFailedSyncOrReadLeavesNoNewFileAndTheOldOneAsItWas");
    const auto arm = reinterpret_cast<Arm>(::dlsym(RTLD_DEFAULT, "zb_faults_arm"));
    ASSERT_TRUE(arm) << "the stand-in is not loaded";

    const auto replace = [](const QString&, const QString& to) {
        return FolderItem(to + "/target").ReplaceWith("new bytes that never reach the disk");
    };
    const auto copy = [](const QString& from, const QString& to) {
        FolderItem source(from + "/source");
        return source.CopyFileTo(FolderItem(to + "/target"));
    };
    const auto copyOver = [](const QString& from, const QString& to) {
        FolderItem source(from + "/source");
        return source.CopyFileOver(FolderItem(to + "/target"));
    };
    const auto move = [](const QString& from, const QString& to) {
        FolderItem source(from + "/source");
        return source.MoveFileTo(FolderItem(to + "/target"));
    };
    const auto import = [](const QString& from, const QString& to) {
        QFile source(from + "/source");
        if (!source.open(QIODevice::ReadOnly)) return false;
        return SyncModule::CopyToNewFile(source, source.size(), FolderItem(to + "/target")) == 0;
    };
    const Case cases[] = {
        {"a replace whose sync fails", SyncFails, "to", replace, true},
        {"a copy whose sync fails", SyncFails, "to", copy, false},
        {"a copy whose read fails half-way", ReadFailsAfter, "from", copy, false},
        {"a copy over a file whose sync fails", SyncFails, "to", copyOver, true},
        {"a copy over a file whose read fails half-way", ReadFailsAfter, "from", copyOver, true},
        {"a move to another disk whose sync fails", SyncFails, "to", move, false},
        {"a move to another disk whose read fails half-way", ReadFailsAfter, "from", move, false},
        {"the import's copy whose sync fails", SyncFails, "to", import, false},
        {"the import's copy whose read fails half-way", ReadFailsAfter, "from", import, false},
    };
    const QByteArray bytes = sourceBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two disks of their own, fresh for each case: a move between them is a copy.
        const QString root = zbtest::home() + "/faults";
        const QString from = root + "/from", to = root + "/to";
        for (const QString& d : {from, to}) {
            ::umount(QFile::encodeName(d).constData());
            QDir(d).removeRecursively();
            const QString why = zbtest::mountSmallDisk(d, "size=4m");
            ASSERT_TRUE(why.isEmpty()) << qPrintable(why);
        }
        write(from + "/source", bytes);
        if (c.targetKeepsOldBytes) write(to + "/target", "old bytes");

        arm(c.fault, QFile::encodeName((QLatin1String(c.faultyFolder) == QLatin1String("to") ? to : from) + "/").constData(),
            200 * 1024);
        const bool ok = c.operation(from, to);
        arm(None, "", 0);

        EXPECT_FALSE(ok) << "the failure was not reported";
        EXPECT_EQ(readAll(from + "/source"), bytes) << "the source is not as it was";
        EXPECT_EQ(entries(from), QStringList{"source"});
        if (c.targetKeepsOldBytes) {
            EXPECT_EQ(readAll(to + "/target"), QByteArray("old bytes"));
            EXPECT_EQ(entries(to), QStringList{"target"});
        } else {
            EXPECT_EQ(entries(to), QStringList()) << "a new file was left";
        }
    }
}

}  // namespace
