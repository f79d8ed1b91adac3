/*
 * Shows a list that reports that no mail account was found. The constructor adds a blank first
 * row; the first showEvent runs Event_Open, which adds the message and then widens the column to
 * fit. The width is measured last because it depends on the rows present.
 */
#include "mail/SMTPLookupWindow.h"

#include "platform/Windows.h"
#include "texts/LocalizationModule.h"

#include <QAbstractItemDelegate>
#include <QStyleOptionViewItem>

#include <algorithm>

SMTPLookupWindow::SMTPLookupWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      KList(this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LocalizationModule::ksSMTPLookup());
    setFixedSize(620, 298);
    KList.Place(0, 0, 618, 298);
    KList.SetTextFont(QStringLiteral("Courier New"), 13, true);
    KList.SetColumnWidths(QStringLiteral("558"));
    KList.SetHasHeading(false);
    KList.SetScrollBars(true, true);   // each shown only while needed
    KList.AddRow({QStringLiteral(" ")});
}

void SMTPLookupWindow::Show() { platform::Windows::BringToFront(this); }

void SMTPLookupWindow::showEvent(QShowEvent*)
{
    if (mOpened) return;
    mOpened = true;
    Event_Open();
}

void SMTPLookupWindow::Event_Open()
{
    KList.AddRow({QStringLiteral("Unable to find any internet accounts in the Internet Accounts Manager. Nil")});
    // -1 selects no row, so the message is not highlighted.
    KList.SetListIndex(-1);
    // The column is as wide as its rows need, so that no row is cut short.
    QStyleOptionViewItem option;
    option.initFrom(KList.viewport());
    option.font = KList.font();
    option.fontMetrics = QFontMetrics(option.font);
    // 558 is the least width: a row hint of 700 gives a 700-pixel column, wider than the 618-pixel
    // list, which then scrolls sideways.
    int width = 558;
    for (int row = 0; row < KList.ListCount(); ++row)
        width = std::max(width, KList.itemDelegate()->sizeHint(option, KList.model()->index(row, 0)).width());
    KList.SetColumnWidths(QString::number(width));
}
