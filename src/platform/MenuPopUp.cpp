/*
 * Both shorter calls end in the three-argument Show, which asks the injected chooser if one is set
 * and otherwise runs a QMenu until the user picks or dismisses.
 */
#include "platform/MenuPopUp.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace platform::MenuPopUp {

namespace {
Chooser& chooser()
{
    static Chooser c;
    return c;
}
}  // namespace

void SetChooser(Chooser c) { chooser() = std::move(c); }

QString ShowAtPointer(const QStringList& texts) { return Show(texts, {}, QCursor::pos()); }

QString Show(const QStringList& texts, const QPoint& screenPos) { return Show(texts, {}, screenPos); }

QString Show(const QStringList& texts, const QStringList& labels, const QPoint& screenPos)
{
    // The chooser sees the raw texts, "-" entries included, but no labels.
    if (chooser()) return chooser()(texts, screenPos);
    QMenu menu;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& t = texts[i];
        if (t == QLatin1String("-")) {
            menu.addSeparator();
            continue;
        }
        QString shown = t;
        // QMenu takes a single ampersand as a mnemonic mark, so "A & B" is passed as "A && B".
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        // Text after a tab is the menu's shortcut column.
        if (i < labels.size() && !labels[i].isEmpty()) shown += QLatin1Char('\t') + labels[i];
        QAction* a = menu.addAction(shown);
        // Keeps the caller's text, since the shown one may carry doubled ampersands and a label.
        a->setData(t);
    }
    QAction* chosen = menu.exec(screenPos);
    return chosen ? chosen->data().toString() : QString();
}

}  // namespace platform::MenuPopUp
