#include "texts/LocalizationModule.h"

#include "platform/ProgramFiles.h"
#include "texts/LocalizationModule_Tables.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace LocalizationModule {

platform::Array<QString> mZB_ERROR(500);

void InstallTranslator()
{
    static QTranslator* installed = nullptr;
    if (installed || !QCoreApplication::instance()) return;
    // The first of the user's languages that the program speaks wins; English is built in.
    for (const QString& tag : QLocale().uiLanguages()) {
        const QString language = tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (language == QLatin1String("en")) return;
        if (language != QLatin1String("fr") && language != QLatin1String("de")) continue;
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QStringLiteral("zembrolt_") + language,
                             platform::ProgramFiles::Share(QStringLiteral("translations")))) {
            QCoreApplication::installTranslator(translator);
            installed = translator;
        } else {
            delete translator;  // no file for it: English
        }
        return;
    }
}

void StoreErrorEntries(std::span<const ErrorEntry> entries)
{
    for (const ErrorEntry& e : entries) mZB_ERROR[e.number] = QString::fromUtf8(e.text);
}

void LoadErrorMessages()
{
    // A fresh table, so that exactly one language is ever held.
    mZB_ERROR.Redim(500);
    const QString language = ksLanguage();
    if (language.compare(QLatin1String("french"), Qt::CaseInsensitive) == 0)
        ErrorMessages_fr();
    else if (language.compare(QLatin1String("german"), Qt::CaseInsensitive) == 0)
        ErrorMessages_de();
    else
        ErrorMessages_en();
}

// Each constant looks its text up with its own name as disambiguation, so that constants
// with equal English texts remain separate translations.
#define ZB_LOCALIZED(name, english) \
    QString name() { return QCoreApplication::translate("LocalizationModule", english, #name); }
#include "texts/LocalizationModule_Menus.inc"
#include "texts/LocalizationModule_Windows.inc"
#include "texts/LocalizationModule_Help.inc"
#undef ZB_LOCALIZED

}  // namespace LocalizationModule
