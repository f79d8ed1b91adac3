#pragma once
// The framework's tab panel: a row of tabs over a frame; Value is the index of the page
// shown (from 0) and Change runs whenever it changes, by a click or by the program. Each
// page covers the whole panel, so that controls placed on it in window coordinates stand
// where the window's layout puts them.
//
// The keys of Qt's own tab widget: Ctrl+Tab and Ctrl+PgDown show the next page,
// Ctrl+Shift+Tab and Ctrl+PgUp the previous one (round at the ends), from wherever the
// focus is in the panel's window, before the focused control sees them; the arrow keys move
// along a tab bar that has the focus.

#include "platform/Control.h"

#include <QList>
#include <QStringList>
#include <QTabBar>

#include <functional>

namespace platform {

class TabPanel : public Control<QWidget> {
public:
    explicit TabPanel(QWidget* parent, const QStringList& captions = {});

    void Append(const QString& caption);
    int PanelCount() const { return int(mPages.size()); }
    // The parent of the controls of page `index` (from 0).
    QWidget* Page(int index) const { return mPages.value(index); }
    QString Caption(int index) const { return mBar->tabText(index); }
    void SetCaption(int index, const QString& caption) { mBar->setTabText(index, caption); }
    int Value() const { return mBar->currentIndex(); }
    void SetValue(int index) { mBar->setCurrentIndex(index); }

    std::function<void()> Change;

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showPage(int index);
    static bool isPageKey(const QKeyEvent& e);
    bool turnPage(const QKeyEvent& e);
    QTabBar* mBar;
    QList<QWidget*> mPages;
};

}  // namespace platform
