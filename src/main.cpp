#include "core/App.h"
#include "core/FileTypes.h"
#include "platform/Application.h"
#include "platform/Sound.h"
#include "platform/Windows.h"
#include "texts/LocalizationModule.h"

int main(int argc, char** argv)
{
    FileTypes::Register();
    int status = 0;
    {
        platform::Application app(argc, argv);
        app.setApplicationName(QStringLiteral("Zembrolt"));
        platform::Windows::Track();
        LocalizationModule::InstallTranslator();

        App theApp;
        app.SetEvents(&theApp);
        status = app.Run();
        platform::Sound::Shutdown();
    }
    platform::Application::EndProcess(status);
}
