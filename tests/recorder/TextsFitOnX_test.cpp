// The texts that were cut, in English, French and German and in each of the recorder's four
// interfaces, on a real X display in a second process of this test program: the hand-off
// notice shows its whole text, the title prompt its whole label, the help window's Return
// key cap its legend inside the key's face, the recorder's Send pill its caption with the
// margin the English caption has, and the timed-recording dialog's state box a word of its
// state that fits the box. What a window shows is read from its pixels where it is drawn.

#include "RecorderFixture.h"

#include "core/InfoWindow.h"
#include "help/ZembroltHelpWindow.h"
#include "manager/NameItWindow.h"
#include "recording/RecordingModule.h"
#include "reminders/TimedRecordingWindow.h"
#include "texts/LocalizationModule.h"

#include "../texts/TextsTest.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QProcessEnvironment>
#include <QTest>

#include <cstdio>

namespace {

bool inChild() { return qEnvironmentVariableIsSet("ZB_TEXTS_FIT_CHILD"); }

void say(const QString& what)
{
    std::printf("@@ %s\n", qPrintable(what));
    std::fflush(stdout);
}

struct Language {
    const char* code;   // "" for English
    const char* name;
    const char* clearState;   // the state box's word while nothing is armed
};

const Language kLanguages[] = {
    {"", "English", "CLEAR"},
    {"fr", "French", "ARRÊT"},
    {"de", "German", "AUS"},
};

// The columns where a drawing differs from what lies under it: [first, last], or an empty
// range when nothing was drawn.
struct Ink {
    int left = 1 << 20, right = -1;
    bool none() const { return right < left; }
};

Ink inkBetween(const QImage& under, const QImage& drawn)
{
    Ink ink;
    const QImage a = under.convertToFormat(QImage::Format_RGB32), b = drawn.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)) > 40) {   // darker: the text's own pixels
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

class TextsFit : public recorderfix::Recorder, public ::testing::WithParamInterface<Language> {
protected:
    // A copy for a person to look at, when asked for.
    void keep(const QImage& image, const QString& what)
    {
        const QString dir = qEnvironmentVariable("ZB_SCREENSHOT_DIR");
        if (!dir.isEmpty()) image.save(QStringLiteral("%1/fit-%2-%3.png").arg(dir, QLatin1String(GetParam().name), what));
    }
    void fail(const QString& what) { say(QStringLiteral("fail %1: %2").arg(QLatin1String(GetParam().name), what)); }

    // The notice's label holds its text: as many lines as the text needs at its width, the
    // label inside the notice and above its OK button.
    void checkNotice(const QString& text)
    {
        InfoWindow& n = platform::Implicit<InfoWindow>();
        n.MessageText.setText(text);
        n.show();
        if (!QTest::qWaitForWindowExposed(&n)) return fail(QStringLiteral("notice not shown"));
        QCoreApplication::processEvents();
        keep(n.grab().toImage(), QStringLiteral("notice-%1").arg(text.size()));
        const QLabel& l = n.MessageText;
        const QFontMetrics fm(l.font());
        const int lines = l.height() / fm.lineSpacing();
        if (fm.horizontalAdvance(text) > l.width() * std::max(lines, 0) || lines < 1)
            fail(QStringLiteral("the notice shows %1 line(s) of %2 px for \"%3\" (%4 px)")
                     .arg(lines)
                     .arg(l.width())
                     .arg(text)
                     .arg(fm.horizontalAdvance(text)));
        if (!n.rect().contains(l.geometry()) || l.geometry().bottom() >= n.OKButton.y())
            fail(QStringLiteral("the notice's label lies outside it or under its button"));
        n.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void checkTitlePrompt()
    {
        NameItWindow& p = platform::Implicit<NameItWindow>();
        p.show();
        if (!QTest::qWaitForWindowExposed(&p)) return fail(QStringLiteral("title prompt not shown"));
        keep(p.grab().toImage(), QStringLiteral("titleprompt"));
        const platform::StaticText& l = p.StaticText1;
        const int need = QFontMetrics(l.font()).horizontalAdvance(l.Text());
        if (need > l.width() || !p.rect().contains(l.geometry()))
            fail(QStringLiteral("the title prompt's label needs %1 px of its %2").arg(need).arg(l.width()));
        p.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The Return key cap's legend keeps inside the key's face, as far from its right edge as
    // from its left.
    void checkKeyCap()
    {
        ZembroltHelpWindow& h = ZembroltHelpWindow::Instance();
        h.show();
        if (!QTest::qWaitForWindowExposed(&h)) return fail(QStringLiteral("help window not shown"));
        const QImage key = platform::Picture::Project(QStringLiteral("keyboardkeylong")).Image();
        const QImage drawn = h.ReturnKeyCanvas.grab().toImage();
        keep(drawn, QStringLiteral("returnkey"));
        keep(h.grab().toImage(), QStringLiteral("help"));
        const Ink ink = inkBetween(key, drawn);
        const int faceLeft = 4, faceRight = key.width() - 5;   // the rim is four pixels wide
        if (ink.none()) return fail(QStringLiteral("the Return key has no legend"));
        const int leftMargin = ink.left - faceLeft, rightMargin = faceRight - ink.right;
        say(QStringLiteral("keycap %1 %2 %3").arg(QLatin1String(GetParam().name)).arg(leftMargin).arg(rightMargin));
        if (leftMargin < 0 || rightMargin < leftMargin)
            fail(QStringLiteral("the Return key's legend runs from %1 to %2 on a face from %3 to %4")
                     .arg(ink.left)
                     .arg(ink.right)
                     .arg(faceLeft)
                     .arg(faceRight));
        h.close();
    }

    // Where the Send pill's caption is drawn, between the pill's own pixels and the caption's.
    Ink pillCaption()
    {
        cCanvas& a = w().aButton;
        const QImage drawn = a.grab().toImage();
        keep(drawn, QStringLiteral("send-") + GlobalModule::PreferredInterFace);
        const QString caption = a.CachedText;
        a.CachedText.clear();
        const QImage bare = a.grab().toImage();
        a.CachedText = caption;
        return inkBetween(bare, drawn);
    }

    void checkStateBox()
    {
        TimedRecordingWindow& t = platform::Implicit<TimedRecordingWindow>();
        t.show();
        if (!QTest::qWaitForWindowExposed(&t)) return fail(QStringLiteral("timed-recording dialog not shown"));
        keep(t.grab().toImage(), QStringLiteral("timed"));
        const QString word = t.ArmedText.Text();
        if (word != QString::fromUtf8(GetParam().clearState))
            fail(QStringLiteral("the state box says \"%1\"").arg(word));
        const int need = QFontMetrics(t.ArmedText.font()).horizontalAdvance(word);
        if (need > t.ArmedText.width()) fail(QStringLiteral("the state word needs %1 px of %2").arg(need).arg(t.ArmedText.width()));
        t.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(TextsFit, InEveryInterfaceTheCutTextsShowWhole)
{
    if (inChild()) {
        for (const char* ui : recorderfix::kInterfaces) {
            // The English caption's margin in this interface, then the language's own.
            recorderfix::resetWorld();
            GlobalModule::InitializeGlobalVariables();
            open(QString::fromLatin1(ui));
            const Ink english = pillCaption();
            std::unique_ptr<textstest::ScopedTranslator> language;
            if (*GetParam().code) {
                language = textstest::ProgramLanguage(GetParam().code);
                if (!language) return fail(QStringLiteral("no translation"));
            }
            w().LoadPreferredInterface();
            QCoreApplication::processEvents();
            const Ink shown = pillCaption();
            const int width = w().aButton.width();
            const auto margin = [width](const Ink& i) { return std::min(i.left, width - 1 - i.right); };
            if (shown.none() != english.none())
                fail(QStringLiteral("%1: the Send caption shows in one language only").arg(QLatin1String(ui)));
            else if (!shown.none() && margin(shown) < margin(english))
                fail(QStringLiteral("%1: the Send caption \"%2\" keeps %3 px from the pill's ends, English %4 px")
                         .arg(QLatin1String(ui), w().aButton.CachedText)
                         .arg(margin(shown))
                         .arg(margin(english)));

            checkNotice(QStringLiteral("'Zembrolt Channel 1 Message 1' could not be sent to iTunes."));
            checkNotice(QStringLiteral("'Zembrolt Channel 1 Message 1' sent to iTunes."));
            checkNotice(QStringLiteral("'A title of a message that is long' could not be sent to iTunes: the file "
                                       "/home/someone/Documents/Zembrolt/Zembrolt_Recordings/00120090305190409_A_long_"
                                       "title.mov could not be opened."));
            checkTitlePrompt();
            checkKeyCap();
            checkStateBox();
        }
        say(QStringLiteral("done"));
        return;
    }
    ZB_REQUIRE(zbtest::needXvfb());
    xdisplay::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZB_TEXTS_FIT_CHILD"), QStringLiteral("1"));
    xdisplay::Child child(QStringLiteral("*TextsFit.InEveryInterfaceTheCutTextsShowWhole/") + GetParam().name, env);
    QStringList failures;
    for (QString line = child.next(60000); line != QLatin1String("done"); line = child.next(60000)) {
        ASSERT_FALSE(line.isEmpty()) << "the child ended early; " << failures.join('\n').toStdString();
        if (line.startsWith(QLatin1String("fail "))) failures << line;
        else std::printf("%s\n", qPrintable(line));
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsFit, ::testing::ValuesIn(kLanguages),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
