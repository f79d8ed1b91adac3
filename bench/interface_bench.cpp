// Interface loading: ZBWindow::LoadPreferredInterface with WindowPeek 0, on an open window
// whose pictures were read once before. Median of ten loads per interface (goal: under
// 100 ms). Uses the Xvfb display of scripts/test-env.sh when there is one. Run by `make bench`.

#include "core/GlobalModule.h"
#include "platform/Application.h"
#include "platform/MessageDialog.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "texts/LocalizationModule.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    const QByteArray display = qgetenv("ZB_TEST_DISPLAY");
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    platform::Application app(argc, argv);
    platform::MessageDialog::SetPresenter([](const platform::AlertSpec& s) {
        std::fprintf(stderr, "interface_bench: unexpected box: %s\n", qPrintable(s.explanation));
    });
    LocalizationModule::LoadErrorMessages();
    GlobalModule::InitializeGlobalVariables();
    GlobalModule::WindowPeek = 0;
    ZBWindow& w = platform::Implicit<ZBWindow>();
    for (const char* name : {"Rodaz", "Plix", "R Avazevazo", "ZA2"}) {   // every picture read once
        GlobalModule::PreferredInterFace = QLatin1String(name);
        if (!w.isVisible()) w.show();
        else w.LoadPreferredInterface();
    }
    int status = 0;
    for (const char* name : {"ZA2", "Rodaz", "Plix", "R Avazevazo"}) {
        std::vector<double> ms;
        for (int i = 0; i < 10; ++i) {
            GlobalModule::PreferredInterFace = QLatin1String(name);
            QElapsedTimer t;
            t.start();
            w.LoadPreferredInterface();
            ms.push_back(t.nsecsElapsed() / 1e6);
            QCoreApplication::processEvents();
        }
        std::sort(ms.begin(), ms.end());
        const double median = (ms[4] + ms[5]) / 2;
        std::printf("LoadPreferredInterface %-12s median of 10: %6.1f ms (min %.1f, max %.1f; goal: under 100 ms)\n",
                    name, median, ms.front(), ms.back());
        if (median >= 100) status = 1;
    }
    platform::Application::EndProcess(status);
}
