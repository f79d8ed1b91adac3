#pragma once
// App: the application object. Its Open event is the start-up sequence, its Close event
// the quit sequence; it also decides what happens when the program goes to the background
// and comes back, and how a failure nobody caught ends the program.

#include "platform/Application.h"
#include "platform/NamedMutex.h"

#include <functional>
#include <memory>
#include <vector>

class AppTrayItem;

class App : public platform::ApplicationEvents {
public:
    App();
    ~App() override;

    static App* Instance();
    // The application's short version text, from the project's declared version.
    static QString ShortVersion();
    // The version's fields (a missing field is 0) and the long version text.
    static int MajorVersion();
    static int MinorVersion();
    static int BugVersion();
    static int NonReleaseVersion();
    static QString LongVersion();

    void Event_Open() override;
    void Event_Close() override;
    void Event_Activate() override;
    void Event_Deactivate() override;
    void Event_EnableMenuItems() override;
    bool Event_UnhandledException(const platform::RuntimeException& error) override;
    bool Event_HandleAppleEvent(const QString& eventClass, const QString& eventID);

    bool ZembroltAlreadyRunning();
    void LaunchRecord();
    // How long the launch recording waits for an input that has not started hearing.
    static constexpr int kLaunchInputWaitMs = 2000;
    void InstallRAZer();

    // True when the command line asks for a recording at launch: one argument equal to
    // "-R" in either case (letters inside a path never count).
    static bool WantsLaunchRecording(const QStringList& commandLine);

    // The menu handlers, defined with the menus.
#define ZB_MENU_HANDLER(name) bool name##_Action();
#define ZB_MENU_HANDLER_INDEXED(name) bool name##_Action(int index);
#include "menus/App_MenuHandlers.inc"
#undef ZB_MENU_HANDLER
#undef ZB_MENU_HANDLER_INDEXED
    // Shows the reference window; no menu item carries this command.
    bool HelpReference_Action();

    std::unique_ptr<AppTrayItem> mAppTrayItem;
    bool sysTrayClicked = false;
    std::unique_ptr<platform::NamedMutex> mMutex;
    bool FirstRun = false;

    // The steps of the start-up and quit sequences, in order, each calling its module's
    // operation. Tests replace a step's operation to watch the order or inject a failure.
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    std::vector<Step> OpenSteps;
    std::vector<Step> CloseSteps;
    Step* FindStep(const char* name);

private:
    static bool DetectFirstRun();
    bool mPrefsRead = false;
};
