#include "platform/ModalLoop.h"

#include "platform/MessageDialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QThread>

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

StandIn& standIn()
{
    static StandIn s;
    return s;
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

// How many of Run's loops are running.
int gRunning = 0;

// How deep in waiting loops this moment is: event loops, and Run's own.
int level() { return QThread::currentThread()->loopLevel() + gRunning; }

void answerAt(QPointer<QWidget> window, int outerLevel, std::shared_ptr<const bool> wanted,
              std::function<void()> answer)
{
    if (!window) return;
    QMetaObject::invokeMethod(
        window.data(),
        [window, outerLevel, wanted, answer = std::move(answer)]() mutable {
            if (!*wanted || !window || !window->isVisible()) return;
            // Only the window's own loop answers it, never the code that is still opening it.
            if (level() <= outerLevel) return answerAt(window, outerLevel, wanted, std::move(answer));
            answer();
        },
        Qt::QueuedConnection);
}

// The stand-in's answer for a window of ours, when one stands in; wanted while the result lives.
std::shared_ptr<bool> standInFor(QWidget& window, const std::function<void()>& byDefault)
{
    if (standIn()) {
        QPointer<QWidget> w = &window;
        return AnswerInside(window, [w] {
            if (w && standIn()) standIn()(*w);
        });
    }
    if (AnsweringAutomatically()) return AnswerInside(window, byDefault);
    return nullptr;
}

// Drops the answer once its loop is over: a window left open by a loop that could not run
// (the application ending) is not answered by another.
struct Unwanted {
    std::shared_ptr<bool> wanted;
    ~Unwanted()
    {
        if (wanted) *wanted = false;
    }
};
}  // namespace

bool Run(QWidget& window, std::function<void()> byDefault)
{
    if (MessageDialog::AnsweringByDefault()) return false;
    QPointer<QWidget> w = &window;
    const Unwanted answer{standInFor(window, byDefault)};
    Waiting waiting(window, std::move(byDefault));
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    ++gRunning;
    while (w && w->isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    --gRunning;
    return true;
}

int Exec(QDialog& dialog, std::function<void()> byDefault)
{
    if (MessageDialog::AnsweringByDefault()) return QDialog::Rejected;
    const Unwanted answer{standInFor(dialog, byDefault)};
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

std::shared_ptr<bool> AnswerInside(QWidget& window, std::function<void()> answer)
{
    auto wanted = std::make_shared<bool>(true);
    answerAt(&window, level(), wanted, std::move(answer));
    return wanted;
}

bool AnsweringAutomatically() { return qEnvironmentVariable("ZB_DIALOGS") == QLatin1String("auto"); }

void SetStandIn(StandIn s) { standIn() = std::move(s); }

}  // namespace platform::ModalLoop
