// The keys the texts tell the user to press are this keyboard's: Alt and Ctrl, never the Mac's
// Option and Command, in every language, in the localized texts and in every help window.

#include <gtest/gtest.h>

#include "menus/MenuCalls.h"
#include "platform/Windows.h"
#include "texts/LocalizationModule.h"
#include "texts/TextsTest.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>

namespace {

// A Mac key named as a key: "Option-click", "Option Key", "Cmd+N", "Option-clic",
// "touche Option", "Wahl-Klick", "Wahltaste", "Befehlstaste", and the keys' symbols. Words that
// merely share the letters ("options", "Optionally", "convert option", "die Wahl") are not keys.
const QRegularExpression kMacKey(
    QStringLiteral("[\u2318\u2325]"
                   "|\\b(option|cmd|command|commande|wahl|befehls?)\\s*[-+]\\s*\\w"
                   "|\\b(option|command|wahl|befehls?)\\s*-?\\s*(key|taste)"
                   "|\\btouche\\s+(option|commande|pomme)\\b"
                   "|\\b(hold|press)\\s+(down\\s+)?(the\\s+)?(option|command)\\b"),
    QRegularExpression::CaseInsensitiveOption);

// Every text the window's controls hold, shown or not.
QStringList textsOf(QWidget& window)
{
    QStringList out{window.windowTitle(), window.toolTip()};
    for (QWidget* w : window.findChildren<QWidget*>()) {
        out << w->toolTip();
        if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) out << g->title();
        if (auto* e = qobject_cast<QLineEdit*>(w)) out << e->text();
        if (auto* e = qobject_cast<QTextEdit*>(w)) out << e->toPlainText();
        if (auto* e = qobject_cast<QPlainTextEdit*>(w)) out << e->toPlainText();
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) out << t->tabText(i);
        if (auto* l = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        if (auto* t = qobject_cast<QTableWidget*>(w))
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c)
                    if (t->item(r, c)) out << t->item(r, c)->text();
    }
    return out;
}

// What of the texts names a Mac key, each with where it stands.
QStringList macKeysIn(const QString& where, const QStringList& texts)
{
    QStringList found;
    for (const QString& t : texts)
        for (auto it = kMacKey.globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            found << where + QStringLiteral(": \"") + m.captured() + QStringLiteral("\" in \"") +
                         t.mid(qMax(0, int(m.capturedStart()) - 40), 100) + QStringLiteral("\"");
        }
    return found;
}

class KeyNames : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override
    {
        mLanguage.reset();
        LocalizationModule::LoadErrorMessages();
    }
    std::unique_ptr<textstest::ScopedTranslator> mLanguage;
};

TEST_P(KeyNames, NoTextTellsTheUserToPressAMacKey)
{
    const QString code = QString::fromLatin1(GetParam());
    if (code != QLatin1String("en")) {
        mLanguage = textstest::ProgramLanguage(GetParam());
        ASSERT_NE(mLanguage, nullptr) << "no translation " << GetParam();
        ASSERT_NE(LocalizationModule::ksLanguage(), QStringLiteral("english"));
    }
    QStringList found;

    for (const auto& c : textstest::AllConstants()) found << macKeysIn(QString::fromLatin1(c.name), {c.get()});
    LocalizationModule::LoadErrorMessages();
    for (int i = 0; i < LocalizationModule::mZB_ERROR.Count(); ++i)
        found << macKeysIn(QStringLiteral("message %1").arg(i), {LocalizationModule::mZB_ERROR[i]});

    // The help windows, made in this language (the release notes tell history and are left out).
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    Menus::ResetCalls();
    const Menus::WindowCalls& calls = Menus::Calls();
    QSet<QWidget*> before;
    for (QWidget* w : platform::Windows::FrontToBack()) before.insert(w);
    for (const auto& show : {calls.ShowQuickStartWindow, calls.ShowZembroltHelpWindow, calls.ShowCoolFeaturesWindow,
                             calls.ShowReadMeWindow, calls.ShowReferenceHelpWindow, calls.ShowFAQWindow,
                             calls.ShowSyncHelpWindow, calls.ShowAboutWindow})
        show();
    int windows = 0;
    for (QWidget* w : platform::Windows::FrontToBack()) {
        if (before.contains(w)) continue;
        ++windows;
        found << macKeysIn(QString::fromLatin1(w->metaObject()->className()), textsOf(*w));
        w->close();
        w->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_GE(windows, 8);

    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyNames, ::testing::Values("en", "fr", "de"));

// The pattern knows a key from a word that merely shares its letters.
TEST(KeyNamePattern, TellsMacKeysFromOrdinaryWords)
{
    for (const char* key : {"Option-click to pause.", "Control Key or Option Key + Button", "Cmd+N", "Option-clic",
                            "Touche Contrôle ou Option + bouton", "Wahl-Klick zum Anhalten", "Strg- oder Wahltaste",
                            "die Befehlstaste", "\u2318W", "Hold down the Option key"})
        EXPECT_TRUE(kMacKey.match(QString::fromUtf8(key)).hasMatch()) << key;
    for (const char* word : {"Alt-click to pause.", "Ctrl+N", "ctrl-key options provide", "Optionally send",
                             "use the Advanced menu, convert option. Compressing", "mit der Wahl, alle Nachrichten",
                             "die Strg-Optionen", "Press the Control key", "Les options de la touche ctrl"})
        EXPECT_FALSE(kMacKey.match(QString::fromUtf8(word)).hasMatch()) << word;
}

}  // namespace
