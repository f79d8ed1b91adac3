#pragma once
// What the help windows' tests share: a stand-in xdg-open first on PATH that records what it
// was asked to open.

#include <QStringList>
#include <QTemporaryDir>

namespace helptest {

class Opener {
public:
    Opener();
    ~Opener();
    // What was opened, in no particular order, once `count` openings have been seen (or
    // what there is after five seconds).
    QStringList opened(int count) const;
    QString dir() const { return mDir.path(); }

private:
    QStringList files() const;
    QTemporaryDir mDir;
    QByteArray mPath;
};

}  // namespace helptest
