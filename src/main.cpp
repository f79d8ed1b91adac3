#include "core/App.h"
#include "core/FileTypes.h"
#include "menus/Menu.h"
#include "platform/Application.h"
#include "platform/Sound.h"
#include "platform/FFmpeg.h"
#include "platform/Windows.h"
#include "texts/LocalizationModule.h"

int main(int argc, char** argv)
{
    // FFmpeg's libraries are loaded before the application object: loaded once the recorder
    // showed, they left a recorder that was closed and shown again without its shortcuts.
    platform::ffmpeg::Loaded();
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
