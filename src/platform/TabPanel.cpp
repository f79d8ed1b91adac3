#include "platform/TabPanel.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

namespace platform {

TabPanel::TabPanel(QWidget* parent, const QStringList& captions) : Control<QWidget>(parent), mBar(new QTabBar(this))
{
    mBar->setDrawBase(false);
    mBar->setExpanding(false);
    for (const QString& c : captions) Append(c);
    if (parent) parent->window()->installEventFilter(this);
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

bool TabPanel::turnPage(const QKeyEvent& e)
{
    int step = 0;
    if (e.modifiers() & Qt::ControlModifier) {
        if (e.key() == Qt::Key_Tab) step = (e.modifiers() & Qt::ShiftModifier) ? -1 : 1;
        else if (e.key() == Qt::Key_Backtab || e.key() == Qt::Key_PageUp) step = -1;
        else if (e.key() == Qt::Key_PageDown) step = 1;
    }
    const int count = mBar->count();
    if (step == 0 || count < 2 || !isVisible()) return false;
    int page = mBar->currentIndex();
    for (int pass = 0; pass < count; ++pass) {
        page = (page + step + count) % count;
        if (mBar->isTabEnabled(page)) {
            mBar->setCurrentIndex(page);
            break;
        }
    }
    // The focus may have gone with the page it was on.
    if (!QApplication::focusWidget()) mBar->setFocus();
    return true;
}

bool TabPanel::eventFilter(QObject* o, QEvent* e)
{
    // A key that the focused control has no use for comes up to the window; so does one
    // typed in a window that has no focus on any control.
    if (o == window() && e->type() == QEvent::KeyPress && turnPage(*static_cast<QKeyEvent*>(e))) return true;
    return Control<QWidget>::eventFilter(o, e);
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
