/*
 * Runs a table of environments through ChoosePlatform and checks the Qt platform name that comes
 * back, with an empty string standing for no choice.
 */
#include "platform/Application.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

namespace {

TEST(ChoosePlatform, X11ThroughXWaylandUnlessTheUserChose)
{
    const struct {
        const char* qpa;
        const char* wayland;
        const char* session;
        const char* display;
        // The rows give xcb only when three things meet: no QPA setting, a sign of Wayland in
        // either variable, and an X display.
        const char* chosen;
    } cases[] = {
        {"", "wayland-0", "", ":0", "xcb"},
        {"", "", "wayland", ":0", "xcb"},
        {"", "wayland-0", "wayland", ":1", "xcb"},
        {"wayland", "wayland-0", "wayland", ":0", ""},    // the user's own choice
        {"offscreen", "wayland-0", "", ":0", ""},
        {"", "wayland-0", "wayland", "", ""},             // no XWayland: Qt's own choice
        {"", "", "x11", ":0", ""},
        {"", "", "", ":0", ""},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env;
        // An empty column leaves its variable out of the environment, so the rows cover unset
        // variables, not variables set to nothing.
        if (*c.qpa) env.insert("QT_QPA_PLATFORM", c.qpa);
        if (*c.wayland) env.insert("WAYLAND_DISPLAY", c.wayland);
        if (*c.session) env.insert("XDG_SESSION_TYPE", c.session);
        if (*c.display) env.insert("DISPLAY", c.display);
        EXPECT_EQ(platform::Application::ChoosePlatform(env), QString::fromLatin1(c.chosen))
            << c.qpa << "|" << c.wayland << "|" << c.session << "|" << c.display;
    }
}

}  // namespace
