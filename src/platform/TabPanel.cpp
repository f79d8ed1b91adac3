#include "platform/TabPanel.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

namespace platform {

TabPanel::TabPanel(QWidget* parent, const QStringList& captions) : Control<QWidget>(parent), mBar(new QTabBar(this))
{
    mBar->setDrawBase(false);
    mBar->setExpanding(false);
    for (const QString& c : captions) Append(c);
    QObject::connect(mBar, &QTabBar::currentChanged, this, [this](int index) {
        showPage(index);
        if (Change) Change();
    });
}

void TabPanel::Append(const QString& caption)
{
    auto* page = new QWidget(this);
    page->setGeometry(rect());
    mPages.append(page);
    mBar->addTab(caption);
    mBar->raise();
    showPage(mBar->currentIndex());
}

void TabPanel::showPage(int index)
{
    for (int i = 0; i < mPages.size(); ++i) mPages[i]->setVisible(i == index);
}

void TabPanel::resizeEvent(QResizeEvent*)
{
    for (QWidget* page : mPages) page->setGeometry(rect());
    const QSize bar = mBar->sizeHint();
    mBar->setGeometry(std::max(0, (width() - bar.width()) / 2), 0, std::min(bar.width(), width()), bar.height());
}

void TabPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    const int top = mBar->sizeHint().height() / 2;
    frame.rect = QRect(0, top, width(), height() - top);
    frame.tabBarSize = mBar->sizeHint();
    frame.shape = QTabBar::RoundedNorth;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}

}  // namespace platform
