#include "platform/ModalLoop.h"

#include "platform/MessageDialog.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>

namespace platform::ModalLoop {

namespace {
struct Open {
    QPointer<QWidget> window;
    std::function<void()> byDefault;
};
QList<Open>& open()
{
    static QList<Open> windows;
    return windows;
}

// Keeps the window on the list while it is waited for.
class Waiting {
public:
    Waiting(QWidget& w, std::function<void()> byDefault) : mWindow(&w) { open().append({&w, std::move(byDefault)}); }
    ~Waiting()
    {
        open().removeIf([&](const Open& o) { return o.window == mWindow || !o.window; });
    }

private:
    QPointer<QWidget> mWindow;
};
}  // namespace

bool Run(QWidget& window, std::function<void()> byDefault)
{
    if (MessageDialog::AnsweringByDefault()) return false;
    QPointer<QWidget> w = &window;
    Waiting waiting(window, std::move(byDefault));
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    while (w && w->isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

int Exec(QDialog& dialog, std::function<void()> byDefault)
{
    if (MessageDialog::AnsweringByDefault()) return QDialog::Rejected;
    Waiting waiting(dialog, std::move(byDefault));
    return dialog.exec();
}

void CloseOpenByDefault()
{
    // A copy: pressing a button may end a loop, and so take its window off the list.
    const QList<Open> now = open();
    for (const Open& o : now)
        if (o.window && o.byDefault) o.byDefault();
}

}  // namespace platform::ModalLoop
