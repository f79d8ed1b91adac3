/*
 * Puts a shell script named xdg-open first on PATH for the whole process until the destructor
 * restores it; each run of the script leaves its argument in a file, which opened() waits for and
 * reads back.
 */
#include "support/Opener.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace zbtest {

Opener::Opener(bool present, int status)
{
    const QString bin = mDir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    if (present) {
        QFile f(bin + QStringLiteral("/xdg-open"));
        f.open(QIODevice::WriteOnly);
        const QByteArray d = mDir.path().toUtf8();
        // The shell's PID keeps openings apart, and the rename makes a file match opened.* only
        // once it is fully written.
        f.write("#!/bin/sh\nprintf '%s' \"$1\" > \"" + d + "/part.$$\" && mv \"" + d + "/part.$$\" \"" + d +
                "/opened.$$\"\nexit " + QByteArray::number(status) + "\n");
        f.setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
    }
    mPath = qgetenv("PATH");
    // Without an opener, PATH holds only the empty folder.
    qputenv("PATH", present ? bin.toLocal8Bit() + ':' + mPath : bin.toLocal8Bit());
}

Opener::~Opener() { qputenv("PATH", mPath); }

QStringList Opener::files() const { return QDir(mDir.path()).entryList({QStringLiteral("opened.*")}, QDir::Files); }

QStringList Opener::opened(int count) const
{
    (void)QTest::qWaitFor([&] { return files().size() >= count; }, 5000);
    QStringList out;
    for (const QString& n : files()) {
        QFile f(mDir.filePath(n));
        f.open(QIODevice::ReadOnly);
        out << QString::fromUtf8(f.readAll());
    }
    return out;
}

}  // namespace zbtest
