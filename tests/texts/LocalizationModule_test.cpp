// The numbered message tables and the constants as the program sees them without any
// translation installed, and the choice of table by the language tag.

#include "texts/LocalizationModule.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"
#include "texts/TextsTest.h"

#include <set>

using namespace LocalizationModule;
using textstest::AllConstants;
using textstest::FilledEntries;

namespace {

// Counts the sign that parts a message's title from its text.
int underscores(const QString& s) { return int(s.count(QLatin1Char('_'))); }
// The run of blanks at the end of a text, empty when there is none: "Quitting.   " gives three
// blanks. Only spaces count, not carriage returns or tabs.
QString trailingBlanks(const QString& s)
{
    int i = int(s.size());
    while (i > 0 && s[i - 1] == QLatin1Char(' ')) --i;
    return s.mid(i);
}

TEST(LocalizedConstants, ThereAre272WithDistinctNames)
{
    // A name listed twice would shrink the set but not the list, so both sizes are checked.
    std::set<std::string> names;
    for (const auto& c : AllConstants()) names.insert(c.name);
    EXPECT_EQ(AllConstants().size(), 272u);
    EXPECT_EQ(names.size(), 272u);
}

TEST(LocalizedConstants, WithoutTranslationsEachReturnsItsEnglishText)
{
    for (const auto& c : AllConstants()) {
        EXPECT_EQ(c.get(), QString::fromUtf8(c.english)) << c.name;
        EXPECT_FALSE(c.get().contains(QLatin1Char('&'))) << c.name << ": would become a mnemonic";
        EXPECT_FALSE(c.get().contains(QLatin1Char('\n'))) << c.name << ": line breaks are carriage returns";
    }
    // The tag is a translatable constant like the others, and its English text is what selects the
    // English table.
    EXPECT_EQ(ksLanguage(), QStringLiteral("english"));
}

// Texts whose blanks and carriage returns lay out a control.
TEST(LocalizedConstants, LayoutTextsKeepTheirBlanksAndCarriageReturns)
{
    EXPECT_EQ(ksPWChannelNames(), QStringLiteral("Recording \rChannel Names"));
    // 10 characters with the blank, 1 carriage return and 13 more.
    EXPECT_EQ(ksPWChannelNames().size(), 24);
    EXPECT_EQ(ksPWAlertVolumeSettings(), QStringLiteral("  Off") + QString(16, u' ') + QStringLiteral("Medium") +
                                             QString(16, u' ') + QStringLiteral("High"));
    // 5 + 16 + 6 + 16 + 4: the two leading blanks belong to the text.
    EXPECT_EQ(ksPWAlertVolumeSettings().size(), 47);
    // The blanks work as columns: "Key" begins at position 20 and "Function" at 42, so a changed
    // gap would move a heading.
    EXPECT_EQ(ksZHWButtonKeyFunction(), QStringLiteral("Button") + QString(14, u' ') + QStringLiteral("Key") +
                                            QString(19, u' ') + QStringLiteral("Function"));
    EXPECT_EQ(ksZHWDragArrow().size(), 119);
    EXPECT_TRUE(ksZHWDragArrow().startsWith(QString(24, u' ') + QStringLiteral("Drag")));
    EXPECT_TRUE(ksZHWDragArrow().contains(QStringLiteral("message.  Playback")));
    EXPECT_TRUE(ksZHWPlayMessage().endsWith(QStringLiteral("playing. ")));
    EXPECT_TRUE(ksFWVoiceEmailAnswer().endsWith(QStringLiteral("usable.\r  ")));
    EXPECT_TRUE(ksFWRecordingSizeAnswer().endsWith(QStringLiteral("Preferences.\r  ")));
    EXPECT_TRUE(ksFWMP3Answer().endsWith(QStringLiteral("sizes.\r  \r\r")));
    EXPECT_TRUE(ksFWMP3Answer().contains(QStringLiteral("file.       Click")));
    EXPECT_TRUE(ksFWSendEmailAnswer().endsWith(QStringLiteral("do so\r\r  ")));
}

TEST(LocalizedConstants, TheMakersTextsNameNoRealSite)
{
    EXPECT_TRUE(ksFWVoiceEmailAnswer().contains(QStringLiteral(" quicktime.example.com ")));
    for (const QString& t : {ksAZWKeyNoteCopyRight(), ksAZWCopyright(), ksVelmorish()}) {
        EXPECT_FALSE(t.isEmpty());
        EXPECT_FALSE(t.contains(QLatin1Char('\r')));  // one line, one paragraph
    }
}

TEST(ErrorTable, TheEnglishTableHoldsItsEntriesAndNoOthers)
{
    const auto en = textstest::TableOf(&ErrorMessages_en);
    // Counts the table as the line above left it, so nothing else may be loaded in between.
    EXPECT_EQ(FilledEntries(), 162);
    EXPECT_EQ(en[1], QStringLiteral("Sticky Error_No sticky sort order specified."));
    EXPECT_EQ(en[199], QStringLiteral("An error occurred while processing an error!  Quitting.   "));
    EXPECT_EQ(en[208], QStringLiteral("oh,oh."));
    // The blank at the end of this entry and of 182 is part of the text: callers append to it.
    EXPECT_EQ(en[132], QStringLiteral("Error_Error updating interface counters: Channel  Message "));
    EXPECT_EQ(en[182], QStringLiteral("Move Recordings_Moving the Zembrolt Recordings folder to "));
    EXPECT_EQ(en[62], en[67]);
    EXPECT_EQ(en[137], QStringLiteral("Error_An error occurred while loading the ") + kInterfaceMarker +
                           QStringLiteral(" interface. Sorry."));
    // Numbers without a message stay empty instead of being closed up, so the other entries keep
    // their numbers. 128 and 129 are empty in English only.
    for (int unused : {0, 4, 6, 18, 128, 129, 200, 231, 500}) EXPECT_TRUE(en[size_t(unused)].isEmpty()) << unused;
    for (size_t i = 231; i < en.size(); ++i) EXPECT_TRUE(en[i].isEmpty()) << i;
    EXPECT_FALSE(en[230].isEmpty());
    // With a second underscore it would no longer be clear where the title ends.
    for (size_t i = 0; i < en.size(); ++i) EXPECT_LE(underscores(en[i]), 1) << i;
}

// Both ends of the range, 0 and 500, can be read although they hold no message: an empty entry is
// not an error, an index beyond the range is.
TEST(ErrorTable, AnIndexOutside0To500IsOutOfBounds)
{
    LoadErrorMessages();
    for (int bad : {-1, 501, 1000}) EXPECT_THROW((void)mZB_ERROR[bad], platform::OutOfBoundsException) << bad;
    EXPECT_TRUE(mZB_ERROR[0].isEmpty());
    EXPECT_TRUE(mZB_ERROR[500].isEmpty());
}

// One translation: the function that fills the table and the texts expected where comparing with
// the English entry is not enough. entry128 is expected at 129 too.
struct LanguageCase {
    const char* name;
    void (*fill)();
    const char* entry128;
    const char* entry208;
};

// Lets the test framework show the language's name instead of the raw bytes of the struct. It is
// found through its argument's type, so it has to stay in the same namespace.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class TranslatedTable : public ::testing::TestWithParam<LanguageCase> {};

// Each translation has the English entry's form: a title and "_" where the English has
// one, the same trailing blanks and final colon where callers append text, the marker.
TEST_P(TranslatedTable, EveryEnglishEntryIsTranslatedInTheSameForm)
{
    const auto en = textstest::TableOf(&ErrorMessages_en);
    // Loaded after the English table, because FilledEntries() below must count the translation.
    // The entries 128 and 129, which English leaves empty, make 162 into 164.
    const auto tr = textstest::TableOf(GetParam().fill);
    EXPECT_EQ(FilledEntries(), 164);
    EXPECT_EQ(tr[128], QString::fromUtf8(GetParam().entry128));
    EXPECT_EQ(tr[129], QString::fromUtf8(GetParam().entry128));
    EXPECT_EQ(tr[208], QString::fromUtf8(GetParam().entry208));
    for (size_t i = 0; i < en.size(); ++i) {
        if (i == 128 || i == 129) continue;
        // Holds in both directions: a message missing in the translation fails, and so does one
        // that English does not have.
        ASSERT_EQ(en[i].isEmpty(), tr[i].isEmpty()) << i;
        if (en[i].isEmpty()) continue;
        EXPECT_NE(tr[i], en[i]) << i << " is not translated";
        EXPECT_EQ(underscores(tr[i]), underscores(en[i])) << i << ": " << tr[i].toStdString();
        // "Erreur_Impossible de localiser le message." splits into "Erreur" and the rest; neither
        // side may be blank, or the message would lose its title or its text.
        if (underscores(en[i]) == 1) {
            EXPECT_FALSE(tr[i].section(QLatin1Char('_'), 0, 0).trimmed().isEmpty()) << i;
            EXPECT_FALSE(tr[i].section(QLatin1Char('_'), 1).trimmed().isEmpty()) << i;
        }
        EXPECT_EQ(trailingBlanks(tr[i]), trailingBlanks(en[i])) << i;
        EXPECT_EQ(tr[i].endsWith(QLatin1Char(':')), en[i].endsWith(QLatin1Char(':'))) << i;
        // The marker must survive translation as often as it stands in the English entry, or there
        // would be no place for the interface's name.
        EXPECT_EQ(tr[i].count(kInterfaceMarker), en[i].count(kInterfaceMarker)) << i;
        EXPECT_FALSE(tr[i].contains(QLatin1Char('\r')) || tr[i].contains(QLatin1Char('\n'))) << i;
    }
    // The loop only compares counts, which would also agree if both languages had lost the marker;
    // this makes sure that it is there.
    EXPECT_EQ(tr[137].count(kInterfaceMarker), 1);
}

// The last argument names each run after its language, so a failure reads ".../French" rather than
// ".../0". Such names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Languages, TranslatedTable,
                         ::testing::Values(LanguageCase{"French", &ErrorMessages_fr,
                                                        "Erreur_Impossible de localiser le message.", "Oh, oh."},
                                           LanguageCase{"German", &ErrorMessages_de,
                                                        "Error_Kann die Nachricht nicht finden.", "Oje, oje."}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TagCase {
    const char* tag;
    int entries;
    const char* entry1;
};

// The tag decides the table; any value but French or German gives English.
TEST(ErrorTable, TheLanguageTagChoosesTheTable)
{
    // Case does not matter ("GERMAN" is German), but the whole tag must match: "french " with a
    // blank at its end gives English, as an empty or unknown tag does.
    const TagCase cases[] = {
        {"english", 162, "Sticky Error_No sticky sort order specified."},
        {"", 162, "Sticky Error_No sticky sort order specified."},
        {"spanish", 162, "Sticky Error_No sticky sort order specified."},
        {"french ", 162, "Sticky Error_No sticky sort order specified."},
        {"french", 164, "Erreur de note_Aucun ordre de tri des notes n'est indiqué."},
        {"French", 164, "Erreur de note_Aucun ordre de tri des notes n'est indiqué."},
        {"german", 164, "Haftnotiz-Fehler_Keine Sortierreihenfolge für Haftnotizen angegeben."},
        {"GERMAN", 164, "Haftnotiz-Fehler_Keine Sortierreihenfolge für Haftnotizen angegeben."},
    };
    for (const TagCase& c : cases) {
        // Lives for one round of the loop and must be there before LoadErrorMessages() asks for
        // the tag.
        textstest::ScopedTranslator t(std::make_unique<textstest::TagTranslator>(QString::fromUtf8(c.tag)));
        ASSERT_EQ(ksLanguage(), QString::fromUtf8(c.tag)) << c.tag;
        // Qt takes a null translation for a missing one and returns the source text, so the empty
        // tag is really tested only when it arrives empty but not null.
        ASSERT_FALSE(ksLanguage().isNull()) << c.tag;
        LoadErrorMessages();
        EXPECT_EQ(FilledEntries(), c.entries) << c.tag;
        EXPECT_EQ(mZB_ERROR[1], QString::fromUtf8(c.entry1)) << c.tag;
    }
}

TEST(ErrorTable, ALaterLoadLeavesNoEntryOfTheEarlierLanguage)
{
    {
        textstest::ScopedTranslator t(std::make_unique<textstest::TagTranslator>(QStringLiteral("french")));
        LoadErrorMessages();
        // 128 is filled in French and empty in English, so it would show a leftover. This check
        // makes sure that there was something to clear.
        ASSERT_FALSE(mZB_ERROR[128].isEmpty());
    }
    // The translator went with the block above, so this load is an English one.
    LoadErrorMessages();
    EXPECT_TRUE(mZB_ERROR[128].isEmpty());
    EXPECT_EQ(FilledEntries(), 162);
}

}  // namespace
