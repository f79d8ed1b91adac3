#pragma once
// The framework's tab panel: a row of tabs over a frame; Value is the index of the page
// shown (from 0) and Change runs whenever it changes, by a click or by the program. Each
// page covers the whole panel, so that controls placed on it in window coordinates stand
// where the window's layout puts them.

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

private:
    void showPage(int index);
    QTabBar* mBar;
    QList<QWidget*> mPages;
};

}  // namespace platform
