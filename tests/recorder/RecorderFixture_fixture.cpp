#include "RecorderFixture.h"

#include "support/TestEnv.h"
#include "texts/LocalizationModule.h"

#include <QFontDatabase>
#include <QTest>

namespace recorderfix {

const char* const kInterfaces[4] = {"Rodaz", "ZA2", "Plix", "R Avazevazo"};

void Recorder::SetUp()
{
    LocalizationModule::LoadErrorMessages();
    platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) { boxes << s.message + "|" + s.explanation; });
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    GlobalModule::InitializeGlobalVariables();
    static const bool font = QFontDatabase::addApplicationFont(QStringLiteral(ZB_SHARE_DIR "/fonts/04b-08.ttf")) >= 0;
    ASSERT_TRUE(font);
}

void Recorder::TearDown() { platform::MessageDialog::SetPresenter({}); }

void Recorder::open(const QString& name)
{
    GlobalModule::PreferredInterFace = name;
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
}

QRect RectOf(const QString& coor)
{
    const QStringList f = coor.split(QLatin1Char(','));
    return QRect(f.value(0).toInt(), f.value(1).toInt(), f.value(2).toInt(), f.value(3).toInt());
}

const InterfaceTables::BuiltIn& Recorder::builtIn(const QString& name)
{
    for (const auto& b : InterfaceTables::kBuiltIns)
        if (name == QLatin1String(b.name)) return b;
    throw std::runtime_error("no such interface");
}

}  // namespace recorderfix
