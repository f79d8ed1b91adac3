#pragma once
// A stand-in xdg-open first on PATH that records what it was asked to open and ends with
// the given status (3: nothing set up to open it); or, when told, no opener on PATH at all.
// PATH is as it was once it ends.

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

namespace zbtest {

class Opener {
public:
    explicit Opener(bool present = true, int status = 0);
    ~Opener();
    Opener(const Opener&) = delete;
    Opener& operator=(const Opener&) = delete;
    // What was opened, in no particular order, once `count` openings have been seen (or
    // what there is after five seconds).
    QStringList opened(int count) const;
    QString dir() const { return mDir.path(); }

private:
    QStringList files() const;
    QTemporaryDir mDir;
    QByteArray mPath;
};

}  // namespace zbtest
