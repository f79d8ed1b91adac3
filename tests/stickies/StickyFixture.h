#pragma once
// What the sticky tests share: a fresh recordings folder, a 1280-pixel screen whose free
// area starts at 22, boxes noted instead of shown, the sounds read from the trace, and
// recordings of every kind a sticky holds, made by the ffmpeg command.

#include "stickies/StickyModule.h"
#include "stickies/StickyWindow.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace stickyfix {

enum class Sample { Mov, Caf };
// The movie user data a sticky stores itself in, and its text in a file ("" for none).
inline const QByteArray kInfo = QByteArray("\xA9") + "inf";
QString infoOf(const QString& path);
QByteArray sample(Sample kind);

// How many times a project sound (or "Alert") has played, waiting up to a few seconds
// for at least `atLeast`.
inline int soundsPlayed(const QString& name, int atLeast = 1) { return zbtest::soundsPlayed(name, atLeast, 3000); }
// Whether ffprobe decodes the file's sound to its end.
bool decodes(const QString& path);

class StickyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString folderPath() const;
    QString path(const QString& name) const { return folderPath() + QLatin1Char('/') + name; }
    void put(const QString& name, const QByteArray& bytes);
    void putSample(const QString& name, Sample kind = Sample::Mov) { put(name, sample(kind)); }
    bool exists(const QString& name) const;
    QStringList trashed() const;

    // The sticky of a recording, restored as the loader restores it.
    StickyWindow* restore(const QString& name);
    StickyWindow* newSticky();
    // Closes the sticky as the user or the quit does, and lets it go.
    void closeSticky(StickyWindow* w);
    static void settle();

    // Boxes shown: "title|explanation".
    QStringList boxes;
    bool boxShown(int number) const;
};

}  // namespace stickyfix
