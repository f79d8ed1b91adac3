#pragma once
// The update check: fetches the update file from the product's web server and offers a
// newer version, or says there is none. The window's request ends with the window.

#include "platform/HttpsGet.h"
#include "platform/ProgressBar.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include <QWidget>

class UpdateWindow : public QWidget {
public:
    explicit UpdateWindow(bool modal = true);

    platform::StaticText StaticText1;
    platform::ProgressBar ProgressBar1;
    platform::HttpsGet http;
    platform::PushButton CancelButton;

    void StaticText1_Open();
    void Event_Open();
    void http_PageReceived(const QString& url, int status, const platform::HttpsGet::Headers& headers,
                           const QByteArray& content);
    void http_Error(int code);
    void CancelButton_Action() { close(); }
    static void askUpgrade(const QString& version, const QString& description, const QString& downloadURL, bool isFree);

    // The one window: an open one as it is, else a new one (modal or not), which starts a
    // new check. A closed window no longer counts, even before it is deleted.
    static UpdateWindow& Instance(bool modal = true);
    // The Help menu's command: the window, shown modally (without waiting).
    static void ShowModal();
    // The other menu strip's command: the same window as an ordinary one.
    static void ShowWindow();
    // The local version, its four fields joined by ".".
    static QString LocalVersion();
    // The server the update file and web site come from: "https://" and the product's host,
    // unless set (tests point it at a local server).
    static QString ServerAddress();
    static inline QString ServerOverride;
    // The most an update file may hold, and how long the whole check may take.
    static constexpr qint64 kMaxReplyBytes = 256 * 1024;
    static constexpr int kMaxWaitMs = 15 * 1000;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool mClosed = false;
};
