#include "PreferencesFixture.h"

#include "platform/Sound.h"

#include <QApplication>
#include <QFile>

namespace zbtest {

void PreferencesTest::SetUp()
{
    clearHome();   // no settings file nor folder of an earlier case stays
    setUpInHome();
}

void PreferencesTest::setUpInHome()
{
    // No recorder nor manager is open here, whatever an earlier case pretended.
    GlobalModule::ZBWindowOpen = false;
    GlobalModule::ZBMgrWindowOpen = false;
    qputenv("ZB_TRACE", (home() + "/trace").toUtf8());
    LocalizationModule::mZB_ERROR.Redim(500);
    // Makes alerts recognisable by number: entry 183 reads "M183_message 183", and its alert is
    // noted as "M183".
    for (int n : {29, 36, 183}) LocalizationModule::mZB_ERROR[n] = QStringLiteral("M%1_message %1").arg(n);
    platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) { messages << s.message; });
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    platform::SystemTray::OverrideAvailable(true);
    auto& t = PreferencesCallOuts::Calls();
    const auto count = [this](const char* name) { return [this, name] { ++calls[name]; }; };
    t.LoadPreferredInterface = count("LoadPreferredInterface");
    t.UpdateCounters = count("UpdateCounters");
    t.RecorderSetToolTips = count("RecorderSetToolTips");
    t.ManagerSetToolTips = count("ManagerSetToolTips");
    t.InitCocoaMenu = count("InitCocoaMenu");
    t.CloseStatusItem = count("CloseStatusItem");
    t.ShowSMTPHelpWindow = count("ShowSMTPHelpWindow");
    startUp();
}

void PreferencesTest::TearDown()
{
    // Deleting null does nothing, so a test that left no window open ends the same way.
    delete PreferencesWindow::Instance();
    PreferencesCallOuts::Restore();
    // The presenter holds a pointer to this fixture and must go before it does.
    platform::MessageDialog::SetPresenter({});
    platform::SystemTray::OverrideAvailable(std::nullopt);
}

void PreferencesTest::startUp()
{
    GlobalModule::InitializeGlobalVariables();
    StickyModule::InitStickyGlobals();
    GlobalModule::GetPrefs();
}

QStringList PreferencesTest::prefsFields() const
{
    QFile f(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/ZB Prefs"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    // A file of "a", tab, "b" gives "", "a", "b"; one that cannot be opened gives an empty list
    // without entry 0.
    return QStringList{QString()} + QString::fromUtf8(f.readAll()).split(QLatin1Char('\t'));
}

QStringList PreferencesTest::soundsPlayed() const
{
    QStringList out;
    for (const TraceLine& l : readTrace(home() + "/trace"))
        if (l.kind == QLatin1String("sound")) out << l.fields.join(QLatin1Char(' '));
    return out;
}

}  // namespace zbtest
