#pragma once
// An icon in the desktop's system tray (QSystemTrayIcon): its picture, its tool tip, a
// menu built anew each time it opens, and a click. Shown only where a tray host exists
// (platform::SystemTray). One object may live for the whole program.

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QSystemTrayIcon;

namespace platform {

class TrayIcon : public QObject {
public:
    // An entry of the menu; an empty text or "-" makes a separator.
    struct Entry {
        QString text;
        std::function<void()> action;
    };

    TrayIcon();
    ~TrayIcon() override;

    void SetIcon(const QImage& picture);
    void SetIconFile(const QString& path);   // a picture file; a plain disc when unreadable
    // The picture shown now.
    const QImage& Icon() const { return mPicture; }
    void SetToolTip(const QString& text);
    QString ToolTip() const { return mToolTip; }

    void Show();
    void Hide();
    bool IsVisible() const { return mVisible; }

    // Asked for the entries each time the menu opens.
    std::function<QList<Entry>()> BuildMenu;
    std::function<void()> Clicked;

    // What the user sees and does. MenuTexts builds the menu as an opening does; Choose
    // runs the entry of that text (false when there is none, or while a modal window is
    // open: the rest of the program takes no command then).
    QStringList MenuTexts();
    bool Choose(const QString& text);
    void Click();

private:
    void rebuild();
    bool act(const QString& text, const std::function<void()>& action);
    QSystemTrayIcon* mIcon = nullptr;
    QMenu* mMenu = nullptr;
    QList<Entry> mEntries;
    QString mToolTip;
    bool mVisible = false;
    bool mHasPicture = false;
    QImage mPicture;
};

}  // namespace platform
