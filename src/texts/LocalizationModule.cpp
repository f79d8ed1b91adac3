#include "texts/LocalizationModule.h"

#include <QCoreApplication>

namespace LocalizationModule {

void InstallTranslator() {}

void LoadErrorMessages()
{
    mZB_ERROR.Redim(500);
    mZB_ERROR[29] = QStringLiteral("Unexpected Error_Zembrolt encountered an unexpected error and must quit.");
    mZB_ERROR[30] = QStringLiteral("Error_An error occurred while launching Zembrolt.");
    mZB_ERROR[199] = QStringLiteral("An error occurred while processing an error!  Quitting.   ");
}

QString ksLanguage() { return QCoreApplication::translate("LocalizationModule", "english", "ksLanguage"); }
QString ksWarning() { return QCoreApplication::translate("LocalizationModule", "Warning", "ksWarning"); }
QString ksBRWRecordingWarning()
{
    return QCoreApplication::translate("LocalizationModule", "You have clicked outside of Zembrolt while recording.",
                                       "ksBRWRecordingWarning");
}

}  // namespace LocalizationModule
