#include "core/App.h"
#include "core/FileTypes.h"
#include "menus/Menu.h"
#include "platform/Application.h"
#include "platform/Sound.h"
#include "platform/Windows.h"
#include "texts/LocalizationModule.h"

int main(int argc, char** argv)
{
    FileTypes::Register();
    auto* app = new platform::Application(argc, argv);
    app->setApplicationName(QStringLiteral("Zembrolt"));
    platform::Windows::Track();
    LocalizationModule::InstallTranslator();

    App theApp;
    app->SetEvents(&theApp);
    Menus::Build(theApp);
    const int status = app->Run();
    // The quit sequence has stopped the recording, closed the sound input and saved the
    // settings.
    platform::Sound::Shutdown();
    platform::Application::EndProcess(status);
}
