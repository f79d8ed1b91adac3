// The French and German translations: their .ts sources, lrelease's verdict on them, and
// the built .qm files as the program loads them.

#include "texts/LocalizationModule.h"

#include <gtest/gtest.h>

#include "platform/ProgramFiles.h"
#include "support/TestEnv.h"
#include "texts/TextsTest.h"

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>
#include <set>

using namespace LocalizationModule;
using textstest::AllConstants;

namespace {

// Words that are the same in English and the translation.
const std::set<QString> kSameInEveryLanguage = {
    QStringLiteral("OK"),        QStringLiteral("FAQ"),         QStringLiteral("Info"),
    QStringLiteral("Interface"), QStringLiteral("Web"),         QStringLiteral("Volume"),
    QStringLiteral("Message"),   QStringLiteral("Description"), QStringLiteral("Compression"),
    QStringLiteral("Pause"),     QStringLiteral("Style"),       QStringLiteral("Contact"),
    QStringLiteral("Text"),      QStringLiteral("Start"),       QStringLiteral("Support"),
};

// One row of kLanguages: the code picks the files and names the test, the tag is what ksLanguage
// must translate to, and entries is the number of non-empty table entries expected once
// LoadErrorMessages has run with that translation installed.
struct Language {
    const char* code;
    const char* tag;
    int entries;
};

// GoogleTest finds this by argument-dependent lookup and prints the code for a parameter; without
// it a failure would show the struct's raw bytes.
void PrintTo(const Language& l, std::ostream* os) { *os << l.code; }

const Language kLanguages[] = {{"fr", "french", 164}, {"de", "german", 164}};

struct TsMessage {
    QString source;
    QString translation;
    QString type;  // "unfinished", "obsolete", ...: empty when finished
    QString context;
};

QString tsPath(const char* code)
{
    return zbtest::sourceDir() + QStringLiteral("/resources/translations/zembrolt_") + QLatin1String(code) +
           QStringLiteral(".ts");
}

// Messages by their disambiguation; a second message with the same one is reported.
std::map<QString, TsMessage> readTs(const QString& path, QStringList* problems)
{
    std::map<QString, TsMessage> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        problems->append(QStringLiteral("cannot open ") + path);
        return out;
    }
    QXmlStreamReader xml(&f);
    // The context name stands once, ahead of its messages, so it is kept across them; comment and
    // m are cleared at each message start, or a message without a comment would be filed under its
    // predecessor's.
    QString context, comment;
    TsMessage m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto n = xml.name();
            if (n == QLatin1String("name")) context = xml.readElementText();
            else if (n == QLatin1String("message")) { m = {}; comment.clear(); }
            else if (n == QLatin1String("source")) m.source = xml.readElementText();
            else if (n == QLatin1String("comment")) comment = xml.readElementText();
            else if (n == QLatin1String("translation")) {
                // The attribute has to be read first: readElementText moves the reader on to the
                // end tag, where attributes are gone. It also raises an error on a nested element,
                // which ends the loop and is reported after it.
                m.type = xml.attributes().value(QLatin1String("type")).toString();
                m.translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // Filed at the end tag, when all the parts have been read whatever their order.
            // emplace keeps the first of two equal keys, so the later message is reported and
            // dropped.
            m.context = context;
            if (!out.emplace(comment, m).second) problems->append(QStringLiteral("twice: ") + comment);
        }
    }
    // atEnd is also true after a parse error, so this tells a broken file from a finished one;
    // messages read before the error stay in the map.
    if (xml.hasError()) problems->append(path + QStringLiteral(": ") + xml.errorString());
    return out;
}

// Returns the run of spaces itself, not its length: "  Play" gives two spaces, an empty text an
// empty string. Tabs and line ends stop the run.
QString leading(const QString& s)
{
    int i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
    return s.left(i);
}
QString trailing(const QString& s)
{
    // Scans back from the end: for "To: " the size is 4, i stops at 3 and mid(3) is the one space.
    int i = int(s.size());
    while (i > 0 && s[i - 1] == QLatin1Char(' ')) --i;
    return s.mid(i);
}

class TsFile : public ::testing::TestWithParam<Language> {};

TEST_P(TsFile, TranslatesEveryConstantInTheEnglishLayout)
{
    QStringList problems;
    const auto messages = readTs(tsPath(GetParam().code), &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("\n")).toStdString();

    std::set<QString> names;
    for (const auto& c : AllConstants()) {
        const QString name = QString::fromLatin1(c.name);
        names.insert(name);
        const auto it = messages.find(name);
        if (it == messages.end()) {
            ADD_FAILURE() << c.name << " is missing";
            continue;
        }
        const TsMessage& m = it->second;
        const QString english = QString::fromUtf8(c.english);
        const QString& t = m.translation;
        // Qt looks a text up by context, source and disambiguation together, so a message whose
        // context or source differs is not found and the English text appears instead.
        EXPECT_EQ(m.context, QStringLiteral("LocalizationModule")) << c.name;
        EXPECT_EQ(m.source, english) << c.name << ": the source is not the constant's English text";
        EXPECT_TRUE(m.type.isEmpty()) << c.name << " is " << m.type.toStdString();
        EXPECT_FALSE(t.trimmed().isEmpty()) << c.name;
        // A carriage return is the line break inside these texts. XML turns a raw line end into
        // '\n' and lets '\r' through just when it is written as a character reference, hence the
        // count of one and the ban on the other.
        EXPECT_EQ(t.count(QLatin1Char('\r')), english.count(QLatin1Char('\r'))) << c.name;
        EXPECT_FALSE(t.contains(QLatin1Char('\n'))) << c.name << ": a raw line end instead of &#13;";
        EXPECT_EQ(leading(t), leading(english)) << c.name;
        EXPECT_EQ(trailing(t), trailing(english)) << c.name;
        // Qt takes '&' in a menu or button label as the mark of a shortcut letter and does not
        // show it.
        EXPECT_FALSE(t.contains(QLatin1Char('&'))) << c.name;
        if (t == english) {
            EXPECT_TRUE(kSameInEveryLanguage.count(t)) << c.name << " is left in English: " << t.toStdString();
        }
    }
    for (const auto& [name, m] : messages) EXPECT_TRUE(names.count(name)) << "no constant " << name.toStdString();
    // Asserted because at() throws on a missing key.
    ASSERT_TRUE(messages.count(QStringLiteral("ksLanguage")));
    EXPECT_EQ(messages.at(QStringLiteral("ksLanguage")).translation, QString::fromLatin1(GetParam().tag));
}

TEST_P(TsFile, LreleaseFindsNothingUnfinishedOrIgnored)
{
    QString lrelease = QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lrelease");
    if (!QFileInfo(lrelease).isExecutable()) lrelease = QStringLiteral("/usr/lib/qt6/bin/lrelease");
    ASSERT_TRUE(QFileInfo(lrelease).isExecutable()) << "lrelease not found (Debian package qt6-l10n-tools)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString out;
    ASSERT_EQ(zbtest::run(lrelease, {tsPath(GetParam().code), QStringLiteral("-qm"), dir.filePath("x.qm")}, &out), 0)
        << out.toStdString();
    // The total is fixed: adding or removing a message in the .ts files changes it, and this
    // number has to follow for both languages.
    EXPECT_TRUE(out.contains(QStringLiteral("(272 finished and 0 unfinished)"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Ignored"))) << out.toStdString();
}

// Loads the .qm the build made and checks that each constant finds its own entry.
TEST_P(TsFile, TheBuiltTranslationGivesEachConstantItsText)
{
    QStringList problems;
    const auto messages = readTs(tsPath(GetParam().code), &problems);
    auto translator = std::make_unique<QTranslator>();
    const QString qm = platform::ProgramFiles::Share(QStringLiteral("translations/zembrolt_")) +
                       QLatin1String(GetParam().code) + QStringLiteral(".qm");
    ASSERT_TRUE(translator->load(qm)) << qm.toStdString();
    // Texts are looked up at the call, so the translator has to be in place before get() runs;
    // leaving the scope removes it, and the next test starts without it.
    textstest::ScopedTranslator installed(std::move(translator));

    for (const auto& c : AllConstants()) {
        const auto it = messages.find(QString::fromLatin1(c.name));
        ASSERT_NE(it, messages.end()) << c.name;
        EXPECT_EQ(c.get(), it->second.translation) << c.name;
    }
    EXPECT_EQ(ksLanguage(), QString::fromLatin1(GetParam().tag));
    LoadErrorMessages();
    EXPECT_EQ(textstest::FilledEntries(), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(Languages, TsFile, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.code); });

// Menus and buttons that are built while the program runs tell their items apart by text.
struct Group {
    const char* name;
    // Functions rather than strings: the static list in groups() is built once for the whole
    // process, so stored strings would freeze the language of the first test that asks.
    std::vector<QString (*)()> texts;
};

// A constant may stand in several groups, as ksStop does, since texts are compared within one
// group. The order counts: the tray menu must stay at index 2, where DifferWithinEachMenu picks
// it.
const std::vector<Group>& groups()
{
    static const std::vector<Group> g = {
        {"send-to menu", {&kmSendMail, &kmSendSticky, &kmSendReminder, &kmSendQuickTime, &kmSendiTunes,
                          &kmSendEditor, &kmSendDefaultPlayer, &kmSendRecorder}},
        {"message and channel context menus",
         {&kcPlayMessage, &kcGetInfo, &kcRenameMessage, &kcDeleteMessage, &kcRenameChannels}},
        {"tray menu", {&ksPlay, &ksStop, &ksPreviousMessage, &ksNextMessage, &ksRecordMessage, &ksStopRecording,
                       &ksIncrementChannel, &ksDecrementChannel, &ksHideZembrolt, &ksShowZembrolt,
                       &kmFileHideStickies, &kmFileShowStickies, &ksPWPreferences}},
        {"menu strip titles", {&kmFileFile, &kmEditEdit, &kmToolsTools, &kmHelpHelp}},
        {"menu strip File", {&kmFileHideInterface, &kmFileHideStickies, &kmFileShowStickies, &kmFileExportMessage,
                             &kmFileExit}},
        {"menu strip Edit", {&kmEditPreferences, &kmEditSoundPreferences, &kmEditMicrophoneSettings}},
        {"menu strip Tools", {&kmToolsVoiceReminder, &kmToolsVolumeOn, &kmToolsVolumeOff, &kmToolsGetInfo,
                              &kmToolsSetRecording, &kmToolsNewSticky, &kmToolsCascadeStickies,
                              &kmToolsTileStickies}},
        {"menu strip Help", {&kmHelpQuickStart, &kmHelpZBHelp, &kmHelpFAQ, &kmHelpReadMe, &kmHelpFeedBack,
                             &kmHelpUpdates, &kmHelpAbout}},
        {"timed-recording buttons", {&ksSet, &ksClose, &ksStop, &ksStart, &ksClear}},
    };
    return g;
}

class MenuTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuTexts, DifferWithinEachMenu)
{
    // Declared outside the branch so that the translator outlives it; for "en" it stays null and
    // the texts are the English ones.
    std::unique_ptr<textstest::ScopedTranslator> installed;
    if (qstrcmp(GetParam(), "en") != 0) {
        auto translator = std::make_unique<QTranslator>();
        ASSERT_TRUE(translator->load(QLocale(QString::fromLatin1(GetParam())), QStringLiteral("zembrolt"),
                                     QStringLiteral("_"), platform::ProgramFiles::Share(QStringLiteral("translations"))));
        installed = std::make_unique<textstest::ScopedTranslator>(std::move(translator));
        // Proves the translation is in effect; otherwise the loop below would pass on the English
        // texts.
        ASSERT_NE(kmFileFile(), QStringLiteral("File"));
    }
    for (const Group& g : groups()) {
        std::set<QString> seen;
        for (auto* text : g.texts) {
            EXPECT_FALSE(text().isEmpty()) << g.name;
            EXPECT_TRUE(seen.insert(text()).second) << g.name << ": \"" << text().toStdString() << "\" twice";
        }
    }
    // The tray menu's header, "<channel> : <message>", must never equal one of its commands.
    for (auto* text : groups()[2].texts) EXPECT_FALSE(text().contains(QStringLiteral(" : ")));
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuTexts, ::testing::Values("en", "fr", "de"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
