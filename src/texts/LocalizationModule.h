#pragma once
// LocalizationModule: the numbered message table and the localized constants.

#include "platform/Array.h"

#include <QString>

namespace LocalizationModule {

inline const QString kInterfaceMarker = QStringLiteral("<interface>");

inline platform::Array<QString> mZB_ERROR(500);

void InstallTranslator();
void LoadErrorMessages();

QString ksLanguage();
QString ksWarning();
QString ksBRWRecordingWarning();

}  // namespace LocalizationModule
