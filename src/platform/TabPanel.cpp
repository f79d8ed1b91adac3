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
    // Watched for the whole application: the focused control must not see a page key first,
    // since pop-ups, sliders, spin boxes and lists take Ctrl+PgDown and Ctrl+PgUp as steps.
    qApp->installEventFilter(this);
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

bool TabPanel::isPageKey(const QKeyEvent& e)
{
    if (!(e.modifiers() & Qt::ControlModifier)) return false;
    const int k = e.key();
    return k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_PageUp || k == Qt::Key_PageDown;
}

bool TabPanel::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return Control<QWidget>::eventFilter(o, e);
    // Only keys sent to this panel's own window or a control in it; a pop-up's open list
    // is a window of its own and keeps its keys.
    auto* target = qobject_cast<QWidget*>(o);
    if (!target || target->window() != window() || !isVisible()) return Control<QWidget>::eventFilter(o, e);
    auto* key = static_cast<QKeyEvent*>(e);
    if (!isPageKey(*key)) return Control<QWidget>::eventFilter(o, e);
    if (type == QEvent::ShortcutOverride) {
        // Claimed, so that no shortcut takes it; the press then comes here first.
        key->accept();
        return true;
    }
    turnPage(*key);
    return true;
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
