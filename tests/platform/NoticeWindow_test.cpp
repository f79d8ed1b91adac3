/*
 * Puts up one notice with a many-line text, looks its window up among the application's top-level
 * widgets and, once pending events have run, measures its two labels against the room they got.
 */
#include "platform/NoticeWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

namespace {

// A text of several wrapped lines is shown whole: every line inside the notice, none cut.
TEST(NoticeWindow, ALongTextIsShownWhole)
{
    const QString text = QStringLiteral("Sunday, 27 December 2026  18:42\n\nThis reminder is silent.\nThe sound library "
                                        "libavcodec.so.59 could not be loaded (Debian package libavcodec59): it has no "
                                        "function av_packet_alloc.\nIt stays queued and plays once the library can be loaded.");
    platform::NoticeWindow::Show(QStringLiteral("Call the dentist"), text, 60000);
    QWidget* notice = nullptr;
    // Qt::Tool is made of several bits, some shared with plain windows and dialogs, so the masked
    // flags must equal the whole value; a nonzero test would match those too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowFlags() & Qt::Tool) == Qt::Tool) notice = w;
    ASSERT_NE(notice, nullptr);
    QApplication::processEvents();
    const QList<QLabel*> labels = notice->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    for (const QLabel* l : labels) {
        SCOPED_TRACE(l->text().left(20).toStdString());
        EXPECT_GE(l->height(), l->heightForWidth(l->width()));
        EXPECT_TRUE(notice->rect().contains(l->geometry())) << l->geometry().bottom() << " in " << notice->height();
    }
    notice->close();
}

}  // namespace
