// The shared main of every test program. Before anything else it gives the process a
// fresh home, so that no test ever reads or writes the real one.

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Sound.h"
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

QTemporaryDir* isolateHome()
{
    const char* base = std::getenv("ZB_TEST_TMP");
    auto* dir = new QTemporaryDir(QString::fromLocal8Bit(base ? base : "/tmp") + QStringLiteral("/zbhome-XXXXXX"));
    dir->setAutoRemove(std::getenv("ZB_KEEP_TEST_HOME") == nullptr);
    const QByteArray home = QFile::encodeName(dir->path());
    for (const char* sub : {"/Documents", "/Desktop", "/.config", "/.local/share", "/.cache", "/run"})
        QDir().mkpath(QString::fromLocal8Bit(home + sub));
    ::chmod((home + "/run").constData(), 0700);
    setenv("HOME", home.constData(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/run").constData(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").constData(), 1);
    setenv("XDG_DESKTOP_DIR", (home + "/Desktop").constData(), 1);
    return dir;
}

}  // namespace

int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) listing = true;

    std::unique_ptr<QTemporaryDir> home;
    if (!listing) home.reset(isolateHome());
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);

    ::testing::InitGoogleTest(&argc, argv);
    auto app = std::make_unique<platform::Application>(argc, argv);
    const int status = RUN_ALL_TESTS();
    platform::Sound::Shutdown();
    // A test of what the process does at its very end asks for the full teardown.
    if (std::getenv("ZB_TEST_FULL_EXIT")) {
        app.reset();
        return status;
    }
    home.reset();
    platform::Application::EndProcess(status);
}
