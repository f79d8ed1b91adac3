// The language the program runs in, chosen from the user's locale at start-up. Each case
// runs this test program again in a fresh process with the locale under test, because the
// system locale is read once per process.

#include "texts/LocalizationModule.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"
#include "texts/TextsTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace LocalizationModule;

namespace {

// Names the variable that carries the report's path to the child. Without it the child's test
// skips itself, even when disabled tests are asked for.
const char kReportVariable[] = "ZB_TEXTS_REPORT";

// The child's part: start-up as the program does it, then a report of what came out.
TEST(InstallTranslatorChild, DISABLED_Report)
{
    const QString report = qEnvironmentVariable(kReportVariable);
    if (report.isEmpty()) GTEST_SKIP() << "runs only inside InstallTranslator's own tests";
    // The translator has to be in place first, because LoadErrorMessages() picks its table by the
    // language tag, which is itself a translated text.
    InstallTranslator();
    LoadErrorMessages();
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The order of these fields is the one in which startWith() reads them back; a tab parts them.
    const QStringList fields{ksLanguage(), QString::number(textstest::FilledEntries()), kmFileFile(), mZB_ERROR[1]};
    f.write(fields.join(QLatin1Char('\t')).toUtf8());
}

// What the child reported. Left at its defaults (no language, 0 entries) when there was no report,
// which matches none of the expected cases.
struct Outcome {
    QString language;
    int entries = 0;
    QString fileMenu;
    QString entry1;
};

// Runs the child with the given locale and returns its report. The child's main gives it another
// home, so the report's full path is handed over; the folder goes away with this call, after the
// report has been read.
Outcome startWith(const QProcessEnvironment& base, const QString& lang, const QString& languageList = {})
{
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report"));
    QProcessEnvironment env = base;
    // All four are removed first, since LC_ALL, LC_MESSAGES or LANGUAGE inherited from the
    // tester's own session would override the LANG under test.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG"}) env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("LANG"), lang);
    if (!languageList.isEmpty()) env.insert(QStringLiteral("LANGUAGE"), languageList);
    env.insert(QString::fromLatin1(kReportVariable), report);
    QProcess p;
    p.setProcessEnvironment(env);
    // Both streams in one, so that the failure message below shows all the child printed.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The report test is disabled to keep it out of ordinary runs, hence the second option.
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=InstallTranslatorChild.DISABLED_Report"), QStringLiteral("--gtest_also_run_disabled_tests")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "the child failed: " << p.readAll().toStdString();
        return {};
    }
    QFile f(report);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList fields = QString::fromUtf8(f.readAll()).split(QLatin1Char('\t'));
    return {fields.value(0), fields.value(1).toInt(), fields.value(2), fields.value(3)};
}

// One locale and what the child must report for it. The French and German tables hold 164 entries
// against 162 in English, so the count tells whether the table followed the language as the menu
// text did.
struct LocaleCase {
    const char* lang;
    const char* languageList;  // LANGUAGE, empty: unset
    const char* language;
    int entries;
    const char* fileMenu;
};

// Covers plain locales, regional variants (fr_CA gives French), languages the program lacks (ja_JP
// gives English) and LANGUAGE lists, which go before LANG: with "pt_BR:fr_FR:de" Portuguese is
// passed over and French is taken although LANG is en_US.
TEST(InstallTranslator, TheUsersLocaleChoosesTheLanguage)
{
    const LocaleCase cases[] = {
        {"fr_FR.UTF-8", "", "french", 164, "Fichier"},
        {"de_DE.UTF-8", "", "german", 164, "Datei"},
        {"en_US.UTF-8", "", "english", 162, "File"},
        {"ja_JP.UTF-8", "", "english", 162, "File"},
        {"C.UTF-8", "", "english", 162, "File"},
        {"fr_CA.UTF-8", "", "french", 164, "Fichier"},
        {"de_AT.UTF-8", "", "german", 164, "Datei"},
        {"fr_FR.UTF-8", "de", "german", 164, "Datei"},
        // The first language in the list that the program speaks wins, English too.
        {"en_CA.UTF-8", "en_CA:en:fr", "english", 162, "File"},
        {"en_US.UTF-8", "en_US:fr_FR", "english", 162, "File"},
        {"fr_FR.UTF-8", "en_GB:de", "english", 162, "File"},
        {"en_US.UTF-8", "pt_BR:fr_FR:de", "french", 164, "Fichier"},
        {"de_DE.UTF-8", "ja:de_CH:fr", "german", 164, "Datei"},
    };
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const LocaleCase& c : cases) {
        const Outcome o = startWith(env, QString::fromLatin1(c.lang), QString::fromLatin1(c.languageList));
        EXPECT_EQ(o.language, QString::fromLatin1(c.language)) << c.lang << " " << c.languageList;
        EXPECT_EQ(o.entries, c.entries) << c.lang << " " << c.languageList;
        EXPECT_EQ(o.fileMenu, QString::fromUtf8(c.fileMenu)) << c.lang << " " << c.languageList;
    }
}

TEST(InstallTranslator, WithoutTranslationFilesTheProgramRunsInEnglish)
{
    QTemporaryDir share;  // the program's files, but no translations folder
    ASSERT_TRUE(share.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the child to an empty folder, so the locale asks for French or German but no
    // translation can be found there.
    env.insert(QStringLiteral("ZB_SHARE_DIR"), share.path());
    for (const char* lang : {"fr_FR.UTF-8", "de_DE.UTF-8"}) {
        const Outcome o = startWith(env, QString::fromLatin1(lang));
        EXPECT_EQ(o.language, QStringLiteral("english")) << lang;
        EXPECT_EQ(o.entries, 162) << lang;
        EXPECT_EQ(o.fileMenu, QStringLiteral("File")) << lang;
        // The message table has to fall back together with the constants: a French table beside
        // English menus would fail here.
        EXPECT_EQ(o.entry1, QStringLiteral("Sticky Error_No sticky sort order specified.")) << lang;
    }
}

}  // namespace
