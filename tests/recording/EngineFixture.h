#pragma once
// A small message store for the engine's tests: a recordings folder in the test's home,
// files made by ffmpeg, the numbered messages shown, and what was shown and played.

#include "core/GlobalModule.h"
#include "platform/MovieFile.h"
#include "platform/MessageDialog.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace enginefix {

inline void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class Engine : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes a message file in the folder with ffmpeg and puts it into the store.
    QString addMessage(int channel, const QString& name, const QStringList& ffmpegArgs = {},
                       const QString& source = QStringLiteral("sine=frequency=1000:sample_rate=44100:duration=1"));
    void makeCurrent(int channel, int number);
    // The sounds played since the test began ("Low", "High", ...).
    QStringList sounds(int settleMs = 300);

    QString folder;
    QString trace;
    std::vector<platform::AlertSpec> shown;
};

// The message box's explanation holds the extra text after three carriage returns.
inline QString extraOf(const platform::AlertSpec& s)
{
    const int at = s.explanation.indexOf(QStringLiteral("\r\r\r"));
    return at < 0 ? QString() : s.explanation.mid(at + 3);
}

}  // namespace enginefix
