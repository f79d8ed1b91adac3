/*
 * Builds a frameless, topmost widget and places it in the top right corner of the available screen
 * area. Its height is worked out from the wrapped text before it is placed and shown. A click and
 * the timer both end in close(), which also deletes the widget, so a pointer kept by the caller
 * dangles after that.
 */
#include "platform/NoticeWindow.h"

#include "platform/Windows.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace platform::NoticeWindow {

namespace {

class Notice : public QWidget {
public:
    Notice(const QString& heading, const QString& text)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose);
        setStyleSheet(QStringLiteral("background: #202830; color: #f0f0f0;"));
        auto* layout = new QVBoxLayout(this);
        auto* head = new QLabel(heading, this);
        // Plain text keeps Qt from reading markup in the caller's strings.
        head->setTextFormat(Qt::PlainText);
        QFont bold = head->font();
        bold.setBold(true);
        head->setFont(bold);
        auto* body = new QLabel(text, this);
        body->setTextFormat(Qt::PlainText);
        body->setWordWrap(true);
        layout->addWidget(head);
        layout->addWidget(body);
        setFixedWidth(300);
        // A wrapped text is as tall as its lines at this width, which the size hint is not.
        setFixedHeight(layout->totalHeightForWidth(300));
    }

protected:
    void mousePressEvent(QMouseEvent*) override { close(); }
};

}  // namespace

QWidget* Show(const QString& heading, const QString& text, int milliseconds)
{
    auto* n = new Notice(heading, text);
    const QRect area = Windows::AvailableGeometry();
    // With an area whose right edge is 1919, the 300 wide notice starts at x = 1603.
    n->move(area.right() - n->width() - 16, area.top() + 16);
    n->show();
    // Its whole time, not up to a twentieth less.
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, n, &QWidget::close);
    return n;
}

}  // namespace platform::NoticeWindow
