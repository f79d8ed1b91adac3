/*
 * Fetches the update file, compares its version with the running program's and tells the user the
 * result. Constructing the window starts the request, and the reply comes back through
 * http_PageReceived or http_Error. A newer version or a failure is handed to afterReply, which
 * shows a box and then closes the window; if there is nothing newer, the window stays open and
 * says so itself. Instance keeps one current window for both ways of showing it, and closing that
 * window ends a request still running.
 */
#include "help/UpdateWindow.h"

#include "core/App.h"
#include "core/GlobalModule.h"
#include "help/UpdateReply.h"
#include "platform/MessageDialog.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/Windows.h"
#include "texts/LocalizationModule.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

namespace {

// Only an https address with a host is opened; anything else counts as absent.
bool openHttps(const QString& address)
{
    // Strict parsing rejects a malformed address where the default mode would try to repair it. An
    // empty address, as when the reply has no download marker, is invalid too, so nothing opens.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) return false;
    platform::Shell::OpenInDefaultApplication(url.toString(QUrl::FullyEncoded));
    return true;
}

// Boxes about the reply show once its handling has returned: their modal loop never runs
// inside the network's handler, and the window, which may close under the box, is closed
// afterwards only if it is still there.
void afterReply(UpdateWindow* window, std::function<void()> show)
{
    // The call is queued on the application object, not on the window: Qt drops queued calls whose
    // receiver has been destroyed, and the box would be lost if the user closed the window first.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [window = QPointer<UpdateWindow>(window), show = std::move(show)] {
            show();
            if (window) window->close();
        },
        Qt::QueuedConnection);
}

}  // namespace

UpdateWindow::UpdateWindow(bool modal)
    : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      StaticText1(this, QStringLiteral("Checking for updates...")),
      ProgressBar1(this, 100),
      CancelButton(this, LocalizationModule::kbCancel())
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Set before the window is shown, because Qt does not apply a new modality to a window that is
    // already visible.
    setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    setFixedSize(300, 112);
    setWindowTitle(LocalizationModule::ksUWZembroltUpdate());

    StaticText1.Place(20, 19, 266, 20);
    StaticText1.SetBold(true);
    ProgressBar1.Place(20, 46, 260, 12);
    ProgressBar1.SetValue(0);
    CancelButton.Place(208, 80, 72, 20);
    CancelButton.SetDefault(true);
    CancelButton.SetCancel(true);
    CancelButton.Action = [this] { CancelButton_Action(); };
    http.PageReceived = [this](const QString& url, int status, const platform::HttpsGet::Headers& headers,
                               const QByteArray& content) { http_PageReceived(url, status, headers, content); };
    http.Error = [this](int code) { http_Error(code); };
    // The update file is a few KB: a reply far larger, or one that does not come whole in
    // a while, is no update file, and the check ends with the failure.
    http.SetLimits(kMaxReplyBytes, kMaxWaitMs);

    StaticText1_Open();
    // Comes last because it sends the request: the handlers and the limits must be in place by
    // then.
    Event_Open();
}

void UpdateWindow::StaticText1_Open() { StaticText1.SetText(LocalizationModule::ksUWZembroltUpdate() + QStringLiteral("...")); }

// An override replaces the whole address, so it must bring its own scheme. It must not end in a
// slash, since the callers add the path, slash included.
QString UpdateWindow::ServerAddress()
{
    return ServerOverride.isEmpty() ? QStringLiteral("https://") + GlobalModule::ProductURL : ServerOverride;
}

// Gives four fields, such as 2.0.4.0. Missing fields count as 0 in the comparison, so an offered
// 2.0.4 is equal and not newer, while 2.0.10 is newer because 10 is compared with 4 as a number.
QString UpdateWindow::LocalVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(App::MajorVersion())
        .arg(App::MinorVersion())
        .arg(App::BugVersion())
        .arg(App::NonReleaseVersion());
}

void UpdateWindow::Event_Open()
{
    ProgressBar1.SetMaximum(0);
    http.Get(ServerAddress() + QStringLiteral("/za2update.xml"));
}

void UpdateWindow::http_PageReceived(const QString&, int status, const platform::HttpsGet::Headers&,
                                     const QByteArray& content)
{
    // An error page is no update file: reported with its status.
    if (status < 200 || status > 299) {
        http_Error(status);
        return;
    }
    // A successful reply without content closes the window with no message.
    if (content.isEmpty()) {
        close();
        return;
    }
    const QString text = QString::fromUtf8(content);
    const QString version = UpdateReply::returnValue(text, QStringLiteral("CurrentVersion"));
    const QString description = UpdateReply::returnValue(text, QStringLiteral("Description"));
    // The match is exact: "yes", a value with blanks around it or a missing marker all count as
    // not free.
    const bool isFree = UpdateReply::returnValue(text, QStringLiteral("Free")) == QLatin1String("Yes");
    const QString downloadURL = UpdateReply::returnValue(text, QStringLiteral("DownloadURLOSX"));
    ProgressBar1.hide();
    // A reply without a version marker gives an empty version, which is never newer, so it ends in
    // the "no update" text below.
    if (UpdateReply::IsNewer(LocalVersion(), version)) {
        // The strings are captured by value and the window is not captured, because the box may
        // outlive both this method and the window.
        afterReply(this, [version, description, downloadURL, isFree] { askUpgrade(version, description, downloadURL, isFree); });
        return;
    }
    StaticText1.SetText(LocalizationModule::ksUWNoUpdate());
    StaticText1.repaint();
    // The window now waits for the user; the button keeps its action and only its caption changes.
    CancelButton.SetCaption(LocalizationModule::kbOK());
}

void UpdateWindow::askUpgrade(const QString& version, const QString& description, const QString& downloadURL, bool isFree)
{
    platform::DialogSpec spec;
    spec.title = QStringLiteral("New version available!");
    spec.icon = platform::DialogIcon::Question;
    spec.message = QStringLiteral("Version ") + version + QStringLiteral(" is now available. ") +
                   QStringLiteral("(You're current version is ") + App::ShortVersion() + QStringLiteral(".)  ") +
                   QStringLiteral("\r\r") +
                   (isFree ? QStringLiteral("This update includes fixes and enhancements. Automatically download this free update?")
                           : QStringLiteral("This is a major upgrade with new features and is not free."));
    spec.explanation = description;
    spec.cancelVisible = true;
    spec.alternateVisible = true;
    spec.alternateCaption = QStringLiteral("Go to Website");
    // Blocks until the user has chosen. An address that openHttps refuses leads to nothing
    // further, as its result is not used here.
    switch (platform::MessageDialog::ShowDialog(spec)) {
    case platform::DialogButton::Action: openHttps(downloadURL); break;
    case platform::DialogButton::Alternate: openHttps(ServerAddress() + QStringLiteral("/")); break;
    case platform::DialogButton::Cancel: break;
    }
}

// Serves two cases: a request that failed, with the code from http, and an error page, with its
// HTTP status passed on by http_PageReceived.
void UpdateWindow::http_Error(int code)
{
    // What failed, in words, after the code: empty for an error page, whose status says it.
    const QString why = http.LastErrorText();
    afterReply(this, [code, why] {
        platform::Sound::Beep();
        platform::MessageDialog::SimpleAlert(QStringLiteral("Error while communicating with the website. Please try ") +
                                             QStringLiteral("again later.") + QStringLiteral("\r\r(Error code: ") +
                                             QString::number(code) + QStringLiteral(")") +
                                             (why.isEmpty() ? QString() : QStringLiteral("\r\r") + why));
    });
}

UpdateWindow& UpdateWindow::Instance(bool modal)
{
    static QPointer<UpdateWindow> current;
    // The modal argument counts only when a window is created: if one is already open it is
    // returned with the modality it has. mClosed rules out a window that has closed but that Qt
    // has not yet deleted.
    if (!current || current->mClosed) current = new UpdateWindow(modal);
    return *current;
}

void UpdateWindow::ShowModal() { platform::Windows::BringToFront(&Instance()); }

void UpdateWindow::ShowWindow() { platform::Windows::BringToFront(&Instance(false)); }

void UpdateWindow::closeEvent(QCloseEvent* e)
{
    // A reply that arrives after the window closed is not handled.
    http.Abort();
    mClosed = true;
    e->accept();
}
