#pragma once
// Win32MenuCanvas: the other platform's menu strip inside the recorder window, four titles
// whose menus hold that platform's commands. Here the window keeps it hidden.

#include "platform/Canvas.h"
#include "platform/Picture.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class Win32MenuCanvas : public platform::Canvas {
public:
    explicit Win32MenuCanvas(QWidget* parent = nullptr);

    QStringList MenuText{QString(), QString(), QString(), QString()};
    QList<int> MenuWidth{0, 0, 0, 0};
    QList<int> MenuX{0, 0, 0, 0};
    int MouseIn = -1;
    bool MenuOpen = false;
    int MenuMargin = 0;
    QColor TextColor = Qt::black;
    // The title font of the strip's own drawing context.
    QString FontName;
    int FontSize = 0;

    void Initialize();
    void Draw(platform::Graphics& g);
    void Redraw();
    void OpenMenu(const QString& name);

    // One entry of a strip menu: its text ("-" a separator) and the label shown beside it.
    struct Entry {
        QString text;
        QString label;
        bool operator==(const Entry&) const = default;
    };
    // The entries of menu i (0 File .. 3 Help) as the state makes them now.
    static QList<Entry> MenuEntries(int i);
    // Hides (last window first) or shows every sticky window, then retitles the Stickies
    // menu's item, the one record of their state.
    static void ShowStickies(bool show);

    // What the strip reaches outside itself: its window, the system and the application.
    // Defaults reach the recorder window and the real system; tests put recorders in.
    struct Outside {
        std::function<platform::Picture()> ActiveStateImage, RolloverStateImage;
        std::function<QPoint()> WindowOrigin;      // the window's content area on the screen
        std::function<void()> RepaintWindow;       // with its background erased
        std::function<void(bool)> SetVolumeMeterVisible;
        std::function<float()> OSVersion;
        std::function<void(const QString& program, const QStringList& args, int timeoutMs)> Run;
        std::function<void()> Quit;
    };
    static Outside& Reach();
    static void ResetReach();

    // How many times the strip has drawn itself (tests of when it redraws).
    int RedrawCount = 0;

    bool Event_MouseDown(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_MouseMove(int x, int y) override;
    void Event_MouseExit() override;

protected:
    void Event_Paint(platform::Graphics& g) override;

private:
    int textWidth(const QString& text) const;
    // Runs the chosen entry of menu i; false when the operation ends at once.
    bool perform(int i, const QString& chosen);
};
