#pragma once
// Menu: the application's one menu bar, built from one declarative table, and the menus'
// entry points for the rest of the program.

#include "platform/MenuItem.h"

#include <QPoint>
#include <QString>

class App;

class Menu : public platform::MenuBar {
public:
    // The one menu bar, built on first use and kept until the program ends.
    static Menu& Instance();
    // Tests: drops the bar with all it holds of the application (its watch over the events,
    // its shortcuts in the windows); the next use builds it anew, as in a fresh process.
    static void Discard();

    // One row of the declaration: depth 0 is a menu of the bar, 1 an item of it, and so on.
    struct Row {
        int depth;
        QString name;
        Kind kind;
        QString text;
        QString shortcut;
        bool autoEnable;
        int index;          // a control-array member's Index, -1 outside one
        bool appHandler;    // the application has a handler named after the item
    };
    static const std::vector<Row>& Declaration();

private:
    Menu();
};

namespace Menus {

// The application's handler table (each item bound by name to App's handler of that name)
// and its enabling rules; makes the bar the application's. Before the event loop.
void Build(App& app);

// The item of that name anywhere in the bar, or member index of a control array; a name
// that is not there raises a nil-object failure.
platform::MenuItem& Item(const QString& name);
platform::MenuItem& Item(const QString& name, int index);
// Channel n's entry of Messages > Select Message, reached by position.
platform::MenuItem& ChannelEntry(int channel);

// Runs the enabling pass now, or on the next turn of the event loop.
void Update();
void RequestUpdate();

// Gives a window of ours the menu bar (the desktop's global menu where there is one); the
// shortcuts then work while it is shown.
void AttachTo(QWidget* window);
// The six menus as one pop-up at a screen point: a contextual click the window left alone.
void PopUpAllMenusAt(const QPoint& screenPos);

// The product site's bare host, and the "Go to " item's text that names it.
QString ProductHost();
QString GoToText();

}  // namespace Menus
