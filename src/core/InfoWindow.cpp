#include "core/InfoWindow.h"

#include "platform/Windows.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTextLeft = 76, kTextTop = 38, kTextWidth = 273, kLineBox = 26;
constexpr int kWidth = 414, kHeight = 112;

// Lays the text out in lines of that width; returns the height of the lines.
qreal layOut(QTextLayout& layout, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

}  // namespace

int NoticeText::heightForWidth(int width) const
{
    QTextLayout layout(text(), font());
    return int(std::ceil(layOut(layout, width)));
}

void NoticeText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    QTextLayout layout(text(), font());
    const qreal h = layOut(layout, width());
    // One line stands in the middle of its box, as a label's does.
    layout.draw(&p, QPointF(0, std::max<qreal>(0, (height() - h) / 2)));
}

InfoWindow::InfoWindow()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      MessageText(QStringLiteral("-"), this), OKButton(QStringLiteral("OK"), this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    MessageText.setTextFormat(Qt::PlainText);
    OKButton.setDefault(true);
    fitText();
    QObject::connect(&OKButton, &QPushButton::clicked, this, [this] { OKButton_Action(); });
}

void InfoWindow::OKButton_Action() { close(); }

// A text of one line keeps the notice's own size; a longer one grows it by its lines.
void InfoWindow::fitText()
{
    const int extra = std::max(0, MessageText.heightForWidth(kTextWidth) - kLineBox);
    MessageText.setGeometry(kTextLeft, kTextTop, kTextWidth, kLineBox + extra);
    OKButton.setGeometry(308, 74 + extra, 80, 20);
    setFixedSize(kWidth, kHeight + extra);
}

bool InfoWindow::event(QEvent* e)
{
    // A new text asks for a new layout, also while the notice shows.
    if (e->type() == QEvent::LayoutRequest) fitText();
    return QWidget::event(e);
}

void InfoWindow::showEvent(QShowEvent*)
{
    fitText();
    if (mOpened) return;
    mOpened = true;
    const QRect s = platform::Windows::MainScreen();
    move(int(std::floor(s.width() / 2.0 - width() / 2.0)), 120);
}

void InfoWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    p.drawPixmap(16, 10, icon.pixmap(48, 48));
}
