#pragma once
// LocalizationModule: the numbered message table and the localized constants.
//
// The constants are declared from the lists LocalizationModule_Menus.inc, _Windows.inc and
// _Help.inc, one ZB_LOCALIZED(name, English text) line each: every one is a function
// `QString name()` that returns the text of the language in effect, English by default.

#include "platform/Array.h"

#include <QString>

namespace LocalizationModule {

// Stands in entry 137 for the preferred interface's name; the message box replaces it.
inline const QString kInterfaceMarker = QStringLiteral("<interface>");

// Entries 0 to 500; an index outside raises platform::OutOfBoundsException.
extern platform::Array<QString> mZB_ERROR;

// Loads the user's translations; called once, right after the application object exists.
void InstallTranslator();

// Fills mZB_ERROR in the language that ksLanguage names (English for any other value).
void LoadErrorMessages();
void ErrorMessages_en();
void ErrorMessages_fr();
void ErrorMessages_de();

#define ZB_LOCALIZED(name, english) QString name();
#include "texts/LocalizationModule_Menus.inc"
#include "texts/LocalizationModule_Windows.inc"
#include "texts/LocalizationModule_Help.inc"
#undef ZB_LOCALIZED

}  // namespace LocalizationModule
