#pragma once
// What the composer's tests share: a recordings folder with one real message as the
// current one, the settings of a mail account, alerts and messages caught, and the trace.

#include "mail/ZBMailWindow.h"

#include <gtest/gtest.h>

#include "platform/MessageDialog.h"
#include "support/SmtpServer.h"
#include "support/TestEnv.h"

#include <QLockFile>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

namespace mailtest {

// Held by a test while it keeps the SMTP password in the test environment's keyring, which
// all test processes share: no other test of ours writes or removes the entry meanwhile.
std::unique_ptr<QLockFile> lockKeyringEntry();

class ComposerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the message file (a real movie, by ffmpeg) and makes it current.
    void makeCurrentMessage(const QString& name, int seconds = 1);
    // Points the settings at the server (no login unless a user name is given).
    void useServer(const zbtest::SmtpServer& server, const QString& user = {}, const QString& password = {});
    // The composer, shown, with the recipients typed.
    ZBMailWindow& compose(const QString& to);
    // Presses Send and waits until the send has settled (the indicator stopped).
    void sendAndSettle(ZBMailWindow& w, int timeoutMs = 15000);

    QString status(ZBMailWindow& w) const { return w.StaticNoticeText.Text(); }
    // Alerts shown: "msg:TITLE|EXPLANATION|EXTRA" for numbered messages, the text for the simple alert.
    QStringList alerts;
    QStringList traced(const QString& kind) const;
    QByteArray fileBytes() const;

    QTemporaryDir dir;
    QString trace;
    QString messagePath;
    int releases = 0;
    QPointer<ZBMailWindow> window;
};

}  // namespace mailtest
