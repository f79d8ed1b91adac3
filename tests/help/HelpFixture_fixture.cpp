/*
 * While an Opener lives, a shell script named xdg-open stands first on PATH and leaves the address
 * of each call in a file, which opened() waits for and reads back.
 */
#include "HelpFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace helptest {

Opener::Opener()
{
    const QString bin = mDir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    QFile f(bin + QStringLiteral("/xdg-open"));
    f.open(QIODevice::WriteOnly);
    const QByteArray d = mDir.path().toUtf8();
    // Written under another name and then renamed, so opened() cannot read a half-written file;
    // the process number keeps calls apart.
    f.write("#!/bin/sh\nprintf '%s' \"$1\" > \"" + d + "/part.$$\" && mv \"" + d + "/part.$$\" \"" + d + "/opened.$$\"\n");
    f.setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
    mPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ':' + mPath);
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

}  // namespace helptest
