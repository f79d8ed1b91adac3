#include "platform/TrayIcon.h"

#include "platform/Application.h"
#include "platform/SystemTray.h"
#include "platform/Trace.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

namespace platform {

namespace {

void runGuarded(const std::function<void()>& f)
{
    if (!f) return;
    if (auto* app = Application::Instance()) app->RunHandler(f);
    else f();
}

bool isSeparator(const QString& text) { return text.isEmpty() || text == QLatin1String("-"); }

// Until a picture is given: a plain disc, so that the tray never shows an empty slot.
QImage plainPicture()
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 44, 52));
    p.setPen(QPen(QColor(200, 200, 200), 2));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    return img;
}

}  // namespace

TrayIcon::TrayIcon()
{
    mIcon = new QSystemTrayIcon(this);
    mMenu = new QMenu;
    mIcon->setContextMenu(mMenu);
    QObject::connect(mMenu, &QMenu::aboutToShow, this, [this] { runGuarded([this] { rebuild(); }); });
    QObject::connect(mIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) Click();
    });
}

TrayIcon::~TrayIcon()
{
    mIcon->setContextMenu(nullptr);
    delete mMenu;
}

void TrayIcon::SetIcon(const QImage& picture)
{
    mHasPicture = !picture.isNull();
    mPicture = mHasPicture ? picture : plainPicture();
    mIcon->setIcon(QIcon(QPixmap::fromImage(mPicture)));
}

void TrayIcon::SetIconFile(const QString& path) { SetIcon(QImage(path)); }

void TrayIcon::SetToolTip(const QString& text)
{
    mToolTip = text;
    mIcon->setToolTip(text);
}

void TrayIcon::Show()
{
    if (!SystemTray::Available()) return;
    if (!mHasPicture) SetIcon({});
    mVisible = true;
    rebuild();
    // Only a real tray host takes the icon; an injected one is told apart by the desktop.
    if (QSystemTrayIcon::isSystemTrayAvailable()) mIcon->show();
}

void TrayIcon::Hide()
{
    mVisible = false;
    mIcon->hide();
}

void TrayIcon::rebuild()
{
    mEntries = BuildMenu ? BuildMenu() : QList<Entry>();
    mMenu->clear();
    for (int i = 0; i < mEntries.size(); ++i) {
        const Entry& e = mEntries[i];
        if (isSeparator(e.text)) {
            mMenu->addSeparator();
            continue;
        }
        QString shown = e.text;
        QAction* a = mMenu->addAction(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
        const auto action = e.action;
        const QString text = e.text;
        // Later, once the menu has closed: the action may rebuild this very menu.
        QObject::connect(a, &QAction::triggered, this, [this, action, text] {
            QTimer::singleShot(0, this, [this, action, text] { act(text, action); });
        });
    }
}

QStringList TrayIcon::MenuTexts()
{
    rebuild();
    QStringList texts;
    for (const Entry& e : mEntries) texts << (isSeparator(e.text) ? QStringLiteral("-") : e.text);
    return texts;
}

bool TrayIcon::Choose(const QString& text)
{
    rebuild();
    for (const Entry& e : mEntries)
        if (!isSeparator(e.text) && e.text == text) {
            const auto action = e.action;   // the action may rebuild the entries
            return act(text, action);
        }
    return false;
}

// The tray's menu is the desktop's, out of reach of the framework's modality: a command
// from it would act behind an open modal window (and may close the window under it).
bool TrayIcon::act(const QString& text, const std::function<void()>& action)
{
    if (QApplication::activeModalWidget()) return false;
    Trace::Write(QStringLiteral("tray"), {text});
    runGuarded(action);
    return true;
}

void TrayIcon::Click()
{
    Trace::Write(QStringLiteral("tray"), {QStringLiteral("click")});
    runGuarded(Clicked);
}

}  // namespace platform
