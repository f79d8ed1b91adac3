#pragma once
// What the tests of the settings, the preferences file and the start-up checks share: the
// start-up steps that concern them, run in this process, with every alert caught.

#include "core/GlobalModule.h"
#include "platform/Keyboard.h"
#include "platform/MessageDialog.h"
#include "platform/SystemTray.h"
#include "platform/Windows.h"
#include "stickies/StickyModule.h"
#include "texts/LocalizationModule.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

namespace zbtest {

inline QString prefsPath() { return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/ZB Prefs"); }
inline QString qtConPath() { return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/QTCon1.zbaf"); }
inline QString recordingsPath()
{
    return qEnvironmentVariable("XDG_DOCUMENTS_DIR") + QStringLiteral("/Zembrolt/Zembrolt Recordings");
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// The default line, field by field, for a 1024-pixel screen.
inline QByteArray defaultLine()
{
    QStringList f = {"ZA2", "120", "382", "0", "0", "1", "0", "0", "0"};
    for (int i = 0; i < 10; ++i) f << QString();
    f << "ima4" << "-1" << "0" << "1" << "80" << QString() << recordingsPath() << "0" << "0" << "Arial" << "12"
      << "0" << QString() << "0" << "0";
    for (int i = 0; i < 7; ++i) f << QString();
    f << "1" << "25" << QString() << "16" << "1" << "44100" << "0" << "0" << "120" << "120" << "1" << "16" << "11025"
      << "0";
    return f.join(QLatin1Char('\t')).toUtf8();
}

// A line of 55 fields, with the given fields (numbered from 1) set.
inline QByteArray lineWith(const std::vector<std::pair<int, QByteArray>>& set)
{
    QList<QByteArray> f = defaultLine().split('\t');
    for (const auto& [n, v] : set) f[n - 1] = v;
    return f.join('\t');
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalizationModule::mZB_ERROR.Redim(500);
        for (int n : {35, 36, 41, 43, 44})
            LocalizationModule::mZB_ERROR[n] = QStringLiteral("M%1_message %1").arg(n);
        platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) { alerts.push_back(s); });
        platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
        platform::SystemTray::OverrideAvailable(false);
        platform::Keyboard::OverrideHeldModifiers([this] { return held; });
    }
    void TearDown() override
    {
        platform::MessageDialog::SetPresenter({});
        platform::Keyboard::OverrideHeldModifiers({});
        platform::SystemTray::OverrideAvailable(std::nullopt);
    }

    // The start-up steps of the settings, in their order.
    void startUp()
    {
        GlobalModule::InitializeGlobalVariables();
        StickyModule::InitStickyGlobals();
        GlobalModule::GetPrefs();
    }

public:
    void startUpForTest() { startUp(); }

protected:
    // The numbered messages shown so far ("M35", ...), and the titles of the others.
    QStringList shown() const
    {
        QStringList out;
        for (const auto& a : alerts) out << a.message;
        return out;
    }

    Qt::KeyboardModifiers held = Qt::NoModifier;
    std::vector<platform::AlertSpec> alerts;
};

}  // namespace zbtest
