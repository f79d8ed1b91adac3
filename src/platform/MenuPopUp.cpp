#include "platform/MenuPopUp.h"

#include <QAction>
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

QString Show(const QStringList& texts, const QPoint& screenPos)
{
    if (chooser()) return chooser()(texts, screenPos);
    QMenu menu;
    for (const QString& t : texts) {
        if (t == QLatin1String("-")) {
            menu.addSeparator();
            continue;
        }
        QString shown = t;
        QAction* a = menu.addAction(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
        a->setData(t);
    }
    QAction* chosen = menu.exec(screenPos);
    return chosen ? chosen->data().toString() : QString();
}

}  // namespace platform::MenuPopUp
