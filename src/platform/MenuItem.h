#pragma once
// The framework's menu items and menu bar, on QAction, QMenu and QMenuBar.
//
// Items are found by name at any depth, members of a control array by name and Index.
// A command goes to the handler registered under the item's name: the front window's own
// table, else the application's. Before a menu shows, before a shortcut acts and after a
// window is activated or deactivated, the bar runs its update pass: every item disabled,
// the application's rules, the front window's rules, then every auto-enabled item that
// has a handler enabled; a menu is enabled when a rule enabled it or an item inside is.

#include <QHash>
#include <QKeySequence>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace platform {

class MenuBar;

class MenuItem {
public:
    enum class Kind { Item, Submenu, Separator, Quit, Prefs, AppMenu, AppMenuSeparator };

    MenuItem(const QString& name, Kind kind, const QString& text = {});
    virtual ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const QString& Name() const { return mName; }
    Kind ItemKind() const { return mKind; }
    bool IsSeparator() const { return mKind == Kind::Separator || mKind == Kind::AppMenuSeparator; }
    bool IsMenu() const { return mMenu != nullptr; }

    int Index = -1;            // the member's place in its control array; -1 outside one
    bool AutoEnable = false;
    QVariant Tag;

    QString Text() const { return mText; }
    void SetText(const QString& text);   // "&" shows literally
    // "Cmd+Shift+F" form: Cmd is Ctrl here, Option is Alt. Empty for none.
    QString KeyboardShortcut() const { return mShortcutText; }
    void SetKeyboardShortcut(const QString& shortcut);
    QKeySequence Shortcut() const;
    static QKeySequence ShortcutFromText(const QString& shortcut);

    bool Checked() const;
    void SetChecked(bool checked);
    // The check mark is this flag: reading and writing the item reads and writes it.
    void BindChecked(bool* flag);
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    void Enable() { SetEnabled(true); }
    bool Visible() const { return mVisible; }
    void SetVisible(bool visible);

    MenuItem* Parent() const { return mParent; }
    int Count() const { return int(mChildren.size()); }
    MenuItem* Item(int index) const;
    MenuItem* Child(const QString& name) const;
    MenuItem& Append(std::unique_ptr<MenuItem> item);
    // Removes the item from its parent and destroys it.
    void Close();

    // A submenu filled only when it is about to open (or on FillNow), so that building a
    // long one costs nothing until then; replaces a fill not yet run, and an empty function
    // drops it.
    void FillBeforeOpening(std::function<void()> fill);
    void FillNow();
    bool FillPending() const { return bool(mFill); }

    // At any depth below this item; nullptr when not present.
    MenuItem* Lookup(const QString& name);
    MenuItem* Lookup(const QString& name, int index);
    void ForEach(const std::function<void(MenuItem&)>& f);

    QAction* QtAction() const { return mAction; }
    QMenu* QtMenu() const { return mMenu; }

protected:
    MenuBar* Bar();

private:
    friend class MenuBar;
    void applyEnabled();
    void syncChecked();
    void remove(MenuItem* child);

    QString mName;
    Kind mKind;
    QString mText;
    QString mShortcutText;
    bool mEnabled = true;
    bool mVisible = true;
    bool mChecked = false;
    bool* mCheckedFlag = nullptr;
    std::function<void()> mFill;
    MenuItem* mParent = nullptr;
    std::vector<std::unique_ptr<MenuItem>> mChildren;
    QAction* mAction = nullptr;
    QMenu* mMenu = nullptr;
};

class MenuBar : public MenuItem {
public:
    // A handler returns whether it handled the command; a control array's gets the Index.
    using Handler = std::function<bool(int index)>;
    using Handlers = QHash<QString, Handler>;

    MenuBar();
    ~MenuBar() override;

    // The application's menu bar (the last one made current).
    static MenuBar* Current();
    void MakeCurrent();

    // The application's handler table and enabling rules.
    void AddMenuHandler(const QString& name, Handler handler);
    bool HasHandler(const QString& name) const { return mHandlers.contains(name); }
    QStringList HandlerNames() const;
    std::function<void()> EnableMenuItems;

    // A window's own table and rules, used while it is the front window; removed with it.
    void SetWindowHandlers(QWidget* window, Handlers handlers, std::function<void()> enableMenuItems);
    QWidget* FrontWindow() const;

    // The update pass, now or on the next turn of the event loop.
    void Update();
    void RequestUpdate();
    int UpdateCount() const { return mUpdates; }

    // What choosing the item does: its handler runs (the quit item quits). Returns the
    // handler's result; false when the item is disabled or has none, or while a modal window
    // is open (the quit item quits then too).
    bool Choose(MenuItem& item);

    // A new member of a control array: the declared member 0's text and AutoEnable, no
    // shortcut, the next Index, appended where the members are. nullptr for no such array.
    MenuItem* NewMember(const QString& arrayName);

    // Gives the window a menu bar over these menus: the desktop's global menu where the
    // session offers one, none drawn where it does not. The shortcuts work in every
    // window of the application while this window is shown. A window that shows the bar
    // in any case (drawn inside it where no global menu exists) asks for it; returns the bar.
    QWidget* AttachTo(QWidget* window, bool drawnWithoutGlobalMenu = false);
    // Makes the window answer the shortcuts while it is shown; every window gets this when
    // it is activated. A modal window answers Quit alone.
    void carryShortcuts(QWidget* window);
    // The menus as one pop-up at a screen point (a contextual click); returns at once in
    // tests that inject a chooser.
    void PopUpAt(const QPoint& screenPos);
    // Tests: receives the pop-up's position in place of the modal menu; empty restores it.
    static void SetPopUpHook(std::function<void(const QPoint&)> hook);

private:
    friend class MenuItem;
    void itemAdded(MenuItem& item);
    const Handler* handlerFor(const QString& name) const;
    struct WindowTable {
        QPointer<QWidget> window;
        Handlers handlers;
        std::function<void()> enableMenuItems;
    };
    const WindowTable* frontTable() const;
    bool enableMenusFromItems(MenuItem& menu);

    Handlers mHandlers;
    std::vector<WindowTable> mWindowTables;
    struct Declared {
        QString text;
        bool autoEnable;
    };
    QHash<QString, Declared> mArrays;
    bool mInPass = false;
    bool mUpdateQueued = false;
    int mUpdates = 0;
    QObject* mFilter = nullptr;
};

}  // namespace platform
