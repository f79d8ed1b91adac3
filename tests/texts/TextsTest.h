#pragma once
// What the tests of the localized texts share: the list of every constant, the number of
// filled table entries, and translators installed for the length of one test.

#include "platform/ProgramFiles.h"
#include "texts/LocalizationModule.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <memory>
#include <vector>

namespace textstest {

struct Constant {
    const char* name;
    const char* english;  // UTF-8
    QString (*get)();
};

inline const std::vector<Constant>& AllConstants()
{
    static const std::vector<Constant> all = {
#define ZB_LOCALIZED(name, english) {#name, english, &LocalizationModule::name},
#include "texts/LocalizationModule_Menus.inc"
#include "texts/LocalizationModule_Windows.inc"
#include "texts/LocalizationModule_Help.inc"
#undef ZB_LOCALIZED
    };
    return all;
}

inline int FilledEntries()
{
    int n = 0;
    for (const QString& s : LocalizationModule::mZB_ERROR) n += s.isEmpty() ? 0 : 1;
    return n;
}

// A snapshot of the table as one language fills it.
inline std::vector<QString> TableOf(void (*fill)())
{
    LocalizationModule::mZB_ERROR.Redim(500);
    fill();
    return {LocalizationModule::mZB_ERROR.begin(), LocalizationModule::mZB_ERROR.end()};
}

// Installed while it lives.
class ScopedTranslator {
public:
    explicit ScopedTranslator(std::unique_ptr<QTranslator> t) : mT(std::move(t))
    {
        QCoreApplication::installTranslator(mT.get());
    }
    ~ScopedTranslator() { QCoreApplication::removeTranslator(mT.get()); }
    ScopedTranslator(const ScopedTranslator&) = delete;
    ScopedTranslator& operator=(const ScopedTranslator&) = delete;

private:
    std::unique_ptr<QTranslator> mT;
};

// The program's own translation for a language code ("fr", "de"), installed until the result
// ends; empty when there is no such translation.
inline std::unique_ptr<ScopedTranslator> ProgramLanguage(const char* code)
{
    auto t = std::make_unique<QTranslator>();
    if (!t->load(QStringLiteral("zembrolt_") + QLatin1String(code),
                 platform::ProgramFiles::Share(QStringLiteral("translations"))))
        return nullptr;
    return std::make_unique<ScopedTranslator>(std::move(t));
}

// Gives the language tag a chosen value and leaves every other text alone.
class TagTranslator : public QTranslator {
public:
    explicit TagTranslator(QString tag) : mTag(std::move(tag)) {}
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        if (qstrcmp(context, "LocalizationModule") == 0 && qstrcmp(disambiguation, "ksLanguage") == 0)
            return mTag.isEmpty() ? QStringLiteral("") : mTag;
        return QTranslator::translate(context, source, disambiguation, n);
    }
    bool isEmpty() const override { return false; }

private:
    QString mTag;
};

}  // namespace textstest
