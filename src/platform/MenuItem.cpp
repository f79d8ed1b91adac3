#include "platform/MenuItem.h"

#include "platform/Application.h"
#include "platform/Keyboard.h"
#include "platform/Trace.h"
#include "platform/Windows.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace platform {

namespace {

MenuBar* gCurrent = nullptr;

QString literal(const QString& text)
{
    QString t = text;
    return t.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void runGuarded(const std::function<void()>& f)
{
    if (auto* app = Application::Instance()) app->RunHandler(f);
    else f();
}

}  // namespace

// ---------------------------------------------------------------- MenuItem

MenuItem::MenuItem(const QString& name, Kind kind, const QString& text) : mName(name), mKind(kind)
{
    if (kind == Kind::Submenu) {
        mMenu = new QMenu;
        mAction = mMenu->menuAction();
        // A menu of the bar runs the update pass each time it opens.
        QObject::connect(mMenu, &QMenu::aboutToShow, mMenu, [this] {
            MenuBar* bar = Bar();
            if (mFill) {
                runGuarded([this] { FillNow(); });
                // The new items take their state from the pass like every other.
                if (bar && mParent != bar && !bar->mInPass) runGuarded([bar] { bar->Update(); });
            }
            if (bar && mParent == bar && !bar->mInPass) runGuarded([bar] { bar->Update(); });
        });
    } else {
        mAction = new QAction;
        if (IsSeparator()) mAction->setSeparator(true);
        // A held key gives its command once: a key's repeats make, open or delete nothing more.
        mAction->setAutoRepeat(false);
        QObject::connect(mAction, &QAction::triggered, mAction, [this] {
            // Qt turns a checkable action's mark over by itself; the handler decides here.
            mAction->setChecked(Checked());
            MenuBar* bar = Bar();
            if (!bar) return;
            // Later, so that a handler may close or rebuild the menu it came from.
            QPointer<QAction> alive(mAction);
            QTimer::singleShot(0, mAction, [this, bar, alive] {
                if (alive) runGuarded([this, bar] { bar->Choose(*this); });
            });
        });
    }
    mAction->setMenuRole(QAction::NoRole);
    mAction->setShortcutContext(Qt::ApplicationShortcut);
    SetText(text);
}

MenuItem::~MenuItem()
{
    mChildren.clear();
    if (mMenu) delete mMenu;
    else delete mAction;
}

void MenuItem::SetText(const QString& text)
{
    mText = text;
    if (mMenu) mMenu->setTitle(literal(text));
    else if (!IsSeparator()) mAction->setText(literal(text));   // a line shows no text
}

QKeySequence MenuItem::ShortcutFromText(const QString& shortcut)
{
    if (shortcut.isEmpty()) return {};
    Qt::KeyboardModifiers mods;
    // The key is the last character; the modifiers come before it, each followed by "+".
    const QString key = shortcut.right(1);
    const QStringList parts = shortcut.left(shortcut.size() - 1).split(QLatin1Char('+'), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        if (p == QLatin1String("Cmd")) mods |= Qt::ControlModifier;
        else if (p == QLatin1String("Shift")) mods |= Qt::ShiftModifier;
        else if (p == QLatin1String("Option")) mods |= Qt::AltModifier;
        else if (p == QLatin1String("Ctrl")) mods |= Qt::MetaModifier;
    }
    return QKeySequence(QKeyCombination(mods, Qt::Key(key.at(0).toUpper().unicode())));
}

void MenuItem::SetKeyboardShortcut(const QString& shortcut)
{
    mShortcutText = shortcut;
    if (!mMenu) mAction->setShortcut(ShortcutFromText(shortcut));
}

QKeySequence MenuItem::Shortcut() const { return mMenu ? QKeySequence() : mAction->shortcut(); }

bool MenuItem::Checked() const { return mCheckedFlag ? *mCheckedFlag : mChecked; }

void MenuItem::SetChecked(bool checked)
{
    mChecked = checked;
    if (mCheckedFlag) *mCheckedFlag = checked;
    syncChecked();
}

void MenuItem::BindChecked(bool* flag)
{
    mCheckedFlag = flag;
    syncChecked();
}

void MenuItem::syncChecked()
{
    if (mMenu || IsSeparator()) return;
    const bool c = Checked();
    if (c && !mAction->isCheckable()) mAction->setCheckable(true);
    if (mAction->isCheckable() && mAction->isChecked() != c) mAction->setChecked(c);
}

void MenuItem::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    MenuBar* bar = Bar();
    if (!bar || !bar->mInPass) applyEnabled();
}

void MenuItem::applyEnabled()
{
    MenuBar* bar = Bar();
    // The bar's own menus stay openable, so that opening one always runs the pass.
    const bool on = mEnabled || mKind == Kind::Quit || (bar && mParent == bar);
    if (mAction->isEnabled() != on) mAction->setEnabled(on);
}

void MenuItem::SetVisible(bool visible)
{
    mVisible = visible;
    mAction->setVisible(visible);
}

void MenuItem::FillBeforeOpening(std::function<void()> fill) { mFill = std::move(fill); }

void MenuItem::FillNow()
{
    // Dropped first: the fill may rebuild this very menu.
    if (auto fill = std::exchange(mFill, {})) fill();
}

MenuItem* MenuItem::Item(int index) const
{
    return index >= 0 && index < Count() ? mChildren[size_t(index)].get() : nullptr;
}

MenuItem* MenuItem::Child(const QString& name) const
{
    for (const auto& c : mChildren)
        if (c->mName == name) return c.get();
    return nullptr;
}

MenuItem& MenuItem::Append(std::unique_ptr<MenuItem> item)
{
    if (!mMenu) throw RuntimeException(QStringLiteral("Append to an item that is no menu"));
    MenuItem& added = *item;
    added.mParent = this;
    mMenu->addAction(added.mAction);
    mChildren.push_back(std::move(item));
    if (MenuBar* bar = Bar()) bar->itemAdded(added);
    return added;
}

void MenuItem::Close()
{
    if (mParent) mParent->remove(this);
}

void MenuItem::remove(MenuItem* child)
{
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it)
        if (it->get() == child) {
            mMenu->removeAction(child->mAction);
            mChildren.erase(it);
            return;
        }
}

MenuItem* MenuItem::Lookup(const QString& name)
{
    for (const auto& c : mChildren) {
        if (c->mName == name) return c.get();
        if (MenuItem* found = c->Lookup(name)) return found;
    }
    return nullptr;
}

MenuItem* MenuItem::Lookup(const QString& name, int index)
{
    for (const auto& c : mChildren) {
        if (c->mName == name && c->Index == index) return c.get();
        if (MenuItem* found = c->Lookup(name, index)) return found;
    }
    return nullptr;
}

void MenuItem::ForEach(const std::function<void(MenuItem&)>& f)
{
    for (const auto& c : mChildren) {
        f(*c);
        c->ForEach(f);
    }
}

MenuBar* MenuItem::Bar()
{
    MenuItem* root = this;
    while (root->mParent) root = root->mParent;
    return dynamic_cast<MenuBar*>(root);
}

// ---------------------------------------------------------------- MenuBar

namespace {

// Runs the pass before a shortcut is matched (a disabled action's shortcut never fires, so
// the items must be current first) and after a window is activated or deactivated.
class MenuBarFilter : public QObject {
public:
    explicit MenuBarFilter(MenuBar* bar) : mBar(bar) {}
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::ShortcutOverride: {
            auto* key = static_cast<QKeyEvent*>(ev);
            // A repeat the framework took for a press reaches the focus as a key, so that no
            // shortcut acts on it (those the framework sees as repeats it drops itself).
            if (!key->isAutoRepeat() && Keyboard::IsAutoRepeat(*key)) {
                key->accept();
                return true;
            }
            // One pass per key press, though the event visits the window and its widgets.
            if (key == mLastKey && key->timestamp() == mLastStamp) break;
            mLastKey = key;
            mLastStamp = key->timestamp();
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                runGuarded([this] { mBar->Update(); });
            break;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
            mLastKey = nullptr;
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (auto* w = qobject_cast<QWidget*>(obj); w && w->isWindow() && !w->inherits("QMenu")) {
                // Every window of ours answers the shortcuts, whether or not another is shown
                // (a modal one only Quit).
                if (ev->type() == QEvent::WindowActivate) mBar->carryShortcuts(w);
                mBar->RequestUpdate();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    MenuBar* mBar;
    const QKeyEvent* mLastKey = nullptr;
    quint64 mLastStamp = 0;
};

}  // namespace

MenuBar::MenuBar() : MenuItem(QStringLiteral("MenuBar"), Kind::Submenu)
{
    mFilter = new MenuBarFilter(this);
    if (qApp) qApp->installEventFilter(mFilter);
    Keyboard::TrackHeldKeys();
}

MenuBar::~MenuBar()
{
    delete mFilter;
    if (gCurrent == this) gCurrent = nullptr;
}

MenuBar* MenuBar::Current() { return gCurrent; }
void MenuBar::MakeCurrent() { gCurrent = this; }

void MenuBar::AddMenuHandler(const QString& name, Handler handler) { mHandlers.insert(name, std::move(handler)); }

QStringList MenuBar::HandlerNames() const
{
    QStringList names = mHandlers.keys();
    names.sort();
    return names;
}

void MenuBar::SetWindowHandlers(QWidget* window, Handlers handlers, std::function<void()> enableMenuItems)
{
    std::erase_if(mWindowTables, [window](const WindowTable& t) { return !t.window || t.window == window; });
    mWindowTables.push_back({window, std::move(handlers), std::move(enableMenuItems)});
}

QWidget* MenuBar::FrontWindow() const
{
    for (QWidget* w : Windows::FrontToBack())
        if (w->isVisible() && !w->inherits("QMenu")) return w;
    return nullptr;
}

const MenuBar::WindowTable* MenuBar::frontTable() const
{
    QWidget* front = FrontWindow();
    if (!front) return nullptr;
    for (const WindowTable& t : mWindowTables)
        if (t.window == front) return &t;
    return nullptr;
}

const MenuBar::Handler* MenuBar::handlerFor(const QString& name) const
{
    if (const WindowTable* t = frontTable())
        if (auto it = t->handlers.find(name); it != t->handlers.end()) return &it.value();
    if (auto it = mHandlers.find(name); it != mHandlers.end()) return &it.value();
    return nullptr;
}

void MenuBar::Update()
{
    if (mInPass) return;
    mInPass = true;
    mUpdateQueued = false;
    ++mUpdates;
    struct Finish {
        MenuBar* bar;
        ~Finish()
        {
            bar->ForEach([](MenuItem& i) {
                i.applyEnabled();
                i.syncChecked();
            });
            bar->mInPass = false;
        }
    } finish{this};

    ForEach([](MenuItem& i) { i.mEnabled = false; });
    if (EnableMenuItems) EnableMenuItems();
    const WindowTable* table = frontTable();
    if (table && table->enableMenuItems) table->enableMenuItems();
    ForEach([this](MenuItem& i) {
        if ((i.AutoEnable && handlerFor(i.mName)) || i.mKind == Kind::Quit) i.mEnabled = true;
    });
    for (const auto& menu : mChildren)
        if (menu->IsMenu()) enableMenusFromItems(*menu);
}

bool MenuBar::enableMenusFromItems(MenuItem& menu)
{
    bool any = false;
    for (const auto& c : menu.mChildren) {
        if (c->IsMenu()) enableMenusFromItems(*c);
        if (c->mVisible && !c->IsSeparator() && c->mEnabled) any = true;
    }
    if (any) menu.mEnabled = true;
    return menu.mEnabled;
}

void MenuBar::RequestUpdate()
{
    if (mUpdateQueued) return;
    mUpdateQueued = true;
    QTimer::singleShot(0, mFilter, [this] {
        if (mUpdateQueued) runGuarded([this] { Update(); });
    });
}

bool MenuBar::Choose(MenuItem& item)
{
    if (!item.mEnabled && item.mKind != Kind::Quit) return false;
    // While a modal window is open the rest of the program takes no command, whatever way
    // it came (a window a modal one does not block, the tray); quitting is never refused.
    if (item.mKind != Kind::Quit && QApplication::activeModalWidget()) return false;
    if (item.mKind == Kind::Quit) {
        if (auto* app = Application::Instance()) app->Quit(0);
        return true;
    }
    const Handler* h = handlerFor(item.mName);
    if (!h) return false;
    Trace::Write(QStringLiteral("menu"), {item.mName, QString::number(item.Index)});
    // Copied: a handler may replace the table it came from.
    const Handler run = *h;
    return run(item.Index < 0 ? 0 : item.Index);
}

void MenuBar::itemAdded(MenuItem& item)
{
    if (item.Index == 0 && !mArrays.contains(item.mName)) mArrays.insert(item.mName, {item.mText, item.AutoEnable});
    item.ForEach([this](MenuItem& i) { itemAdded(i); });
}

MenuItem* MenuBar::NewMember(const QString& arrayName)
{
    MenuItem* first = Lookup(arrayName, 0);
    if (!first || !mArrays.contains(arrayName)) return nullptr;
    MenuItem* holder = first->mParent;
    int last = 0;
    for (const auto& c : holder->mChildren)
        if (c->mName == arrayName) last = std::max(last, c->Index);
    const Declared d = mArrays.value(arrayName);
    auto item = std::make_unique<MenuItem>(arrayName, Kind::Item, d.text);
    item->AutoEnable = d.autoEnable;
    item->Index = last + 1;
    return &holder->Append(std::move(item));
}

QWidget* MenuBar::AttachTo(QWidget* window, bool drawnWithoutGlobalMenu)
{
    auto* bar = new QMenuBar(window);
    bar->setNativeMenuBar(true);
    for (const auto& menu : mChildren)
        if (menu->IsMenu()) bar->addMenu(menu->QtMenu());
    if (auto* main = qobject_cast<QMainWindow*>(window)) main->setMenuBar(bar);
    if (!bar->isNativeMenuBar() && !drawnWithoutGlobalMenu) bar->hide();
    carryShortcuts(window);
    return bar;
}

void MenuBar::carryShortcuts(QWidget* window)
{
    // A shortcut is live while a widget that carries its action is shown and no modal window
    // blocks it. A modal window carries Quit alone, so that under it the other windows'
    // shortcuts stay blocked as their clicks are.
    static const char* const kCarried = "zbMenuShortcuts";
    enum Carried { QuitOnly = 1, All = 2 };
    const Carried wanted = window->isModal() ? QuitOnly : All;
    if (window->property(kCarried).toInt() == wanted) return;
    window->setProperty(kCarried, int(wanted));
    ForEach([window, wanted](MenuItem& i) {
        if (i.Shortcut().isEmpty()) return;
        if (wanted == All || i.mKind == Kind::Quit) window->addAction(i.mAction);
        else window->removeAction(i.mAction);
    });
}

namespace {
std::function<void(const QPoint&)>& popUpHook()
{
    static std::function<void(const QPoint&)> hook;
    return hook;
}
}  // namespace

void MenuBar::SetPopUpHook(std::function<void(const QPoint&)> hook) { popUpHook() = std::move(hook); }

void MenuBar::PopUpAt(const QPoint& screenPos)
{
    Update();
    if (popUpHook()) {
        popUpHook()(screenPos);
        return;
    }
    mMenu->exec(screenPos);
}

}  // namespace platform
