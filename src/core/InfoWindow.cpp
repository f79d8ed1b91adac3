#include "core/InfoWindow.h"

#include "platform/Windows.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <cmath>

InfoWindow::InfoWindow()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      MessageText(QStringLiteral("-"), this), OKButton(QStringLiteral("OK"), this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(414, 112);
    MessageText.setGeometry(76, 38, 273, 26);
    OKButton.setGeometry(308, 74, 80, 20);
    OKButton.setDefault(true);
    QObject::connect(&OKButton, &QPushButton::clicked, this, [this] { OKButton_Action(); });
}

void InfoWindow::OKButton_Action() { close(); }

void InfoWindow::showEvent(QShowEvent*)
{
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
