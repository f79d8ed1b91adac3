/*
 * Checks the boxes that ZBMsg builds from a numbered text, from a title with an explanation, or
 * from an exception, and the fixed wording that GetError gives for exceptions. The fixture fills
 * some entries of the text table and sets a presenter that collects each AlertSpec, so a test
 * calls ZBMsg and then reads what would have been displayed. The table, the presenter and
 * PreferredInterFace are shared by the whole process. The fixture therefore sets its entries
 * before each test and takes the presenter away afterwards, and a test that needs an interface
 * name sets it first.
 */
#include "core/GlobalModule.h"
#include "platform/MessageDialog.h"
#include "platform/Windows.h"
#include "texts/LocalizationModule.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QWidget>

using platform::AlertSpec;

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The size matters to the test of a number outside the table, which asks for 501.
        LocalizationModule::mZB_ERROR.Redim(500);
        LocalizationModule::mZB_ERROR[1] = QStringLiteral("Sticky Error_No sticky sort order specified.");
        // With no underscore there is no title part, so the box falls back to the title Error and
        // the whole entry becomes the explanation.
        LocalizationModule::mZB_ERROR[203] = QStringLiteral("Unable to open the recording file.");
        // Text after a second underscore must not reach the box.
        LocalizationModule::mZB_ERROR[7] = QStringLiteral("Title_Explanation_hidden part");
        LocalizationModule::mZB_ERROR[137] =
            QStringLiteral("Interface_The interface ") + LocalizationModule::kInterfaceMarker + QStringLiteral(" is in use.");
        LocalizationModule::mZB_ERROR[199] = QStringLiteral("An error occurred while processing an error!  Quitting.   ");
        platform::MessageDialog::SetPresenter([this](const AlertSpec& s) { shown.push_back(s); });
    }
    // The presenter holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { platform::MessageDialog::SetPresenter({}); }

    std::vector<AlertSpec> shown;
};

struct NumberCase {
    int number;
    // An empty string is not the same as nullptr: it still calls the form with extra text, which
    // adds the three carriage returns with nothing after them.
    const char* extra;   // nullptr: the number form
    const char* title;
    const char* explanation;
};

TEST_F(MessageBoxTest, NumberedFormsSplitTheEntryAndAppendTheExtraText)
{
    // Entry 1 splits at its underscore into title and explanation. Entry 6 was never filled, so it
    // shows the title Error and an empty explanation.
    const NumberCase cases[] = {
        {1, nullptr, "Sticky Error", "No sticky sort order specified."},
        {203, "Nil", "Error", "Unable to open the recording file.\r\r\rNil"},
        {203, "", "Error", "Unable to open the recording file.\r\r\r"},
        {7, nullptr, "Title", "Explanation"},
        {6, nullptr, "Error", ""},
    };
    for (const NumberCase& c : cases) {
        shown.clear();
        if (c.extra) GlobalModule::ZBMsg(c.number, QString::fromUtf8(c.extra));
        else GlobalModule::ZBMsg(c.number);
        ASSERT_EQ(shown.size(), 1u) << c.number;
        EXPECT_EQ(shown[0].message, QString::fromUtf8(c.title)) << c.number;
        EXPECT_EQ(shown[0].explanation, QString::fromUtf8(c.explanation)) << c.number;
        EXPECT_EQ(shown[0].actionCaption, QStringLiteral("OK"));
        EXPECT_EQ(shown[0].icon, AlertSpec::Icon::Caution);
        EXPECT_FALSE(shown[0].simple);
    }
}

TEST_F(MessageBoxTest, ExceptionFormAppendsTheDescription)
{
    GlobalModule::ZBMsg(1, platform::TypeMismatchException());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].explanation, QStringLiteral("No sticky sort order specified.\r\r\rType Doesn't Match"));
}

TEST_F(MessageBoxTest, TitleFormUsesTwoCarriageReturns)
{
    // This form joins the last text with two carriage returns, where the numbered and exception
    // forms use three.
    GlobalModule::ZBMsg(QStringLiteral("Error"), QStringLiteral("An error occurred while deleting all messages.  Sorry."),
                        QStringLiteral("Error value: Outside of Bound Error"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, QStringLiteral("Error"));
    EXPECT_EQ(shown[0].explanation,
              QStringLiteral("An error occurred while deleting all messages.  Sorry.\r\rError value: Outside of Bound Error"));
}

TEST_F(MessageBoxTest, EntryNamesThePreferredInterface)
{
    // Entry 137 contains the interface marker, which is replaced by this name when the box is
    // built.
    GlobalModule::PreferredInterFace = QStringLiteral("Plix");
    GlobalModule::ZBMsg(137);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].explanation, QStringLiteral("The interface Plix is in use."));
}

// A value of any length (a damaged settings file's name, a path) is quoted as a short line.
TEST_F(MessageBoxTest, AQuotedValueIsCutToAShortLine)
{
    const QString ellipsis = QString(QChar(0x2026));
    const QString huge(1 << 20, QLatin1Char('A'));
    GlobalModule::PreferredInterFace = huge;
    GlobalModule::ZBMsg(137);
    // An interface name ends at its first line break, and the ellipsis marks the cut even though
    // the name is short.
    GlobalModule::PreferredInterFace = QStringLiteral("Plix\rsecond line");
    GlobalModule::ZBMsg(137);
    // Exactly 60 characters is the longest name kept whole, so no ellipsis may appear.
    GlobalModule::PreferredInterFace = QString(60, QLatin1Char('B'));
    GlobalModule::ZBMsg(137);
    // Extra text is limited line by line: the huge middle line is cut to 200 characters, while the
    // error number before it and the path after it stay whole.
    GlobalModule::ZBMsg(203, QStringLiteral("Error 5\r") + huge + QStringLiteral("\r/home/u/a.mov"));
    // Null characters count like others, so this text is cut at 200 and not taken as empty.
    GlobalModule::ZBMsg(QStringLiteral("Error"), QStringLiteral("x"), QString(1 << 20, QChar(0)));
    GlobalModule::ZBMsg(1, platform::IOException(huge));
    // The mixed line ends check that cutting a line does not rewrite or merge the breaks that
    // follow it.
    GlobalModule::ZBMsg(203, QString(300, QLatin1Char('C')) + QStringLiteral("\n\r\nError 5"));
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[0].explanation, "The interface " + huge.left(60) + ellipsis + " is in use.");
    EXPECT_EQ(shown[1].explanation, "The interface Plix" + ellipsis + " is in use.");
    EXPECT_EQ(shown[2].explanation, "The interface " + QString(60, QLatin1Char('B')) + " is in use.");
    EXPECT_EQ(shown[3].explanation,
              "Unable to open the recording file.\r\r\rError 5\r" + huge.left(200) + ellipsis + "\r/home/u/a.mov");
    EXPECT_EQ(shown[4].explanation, "x\r\r" + QString(200, QChar(0)) + ellipsis);
    // Only a bound is checked here: the exception's million-character message must not get into
    // the box whole.
    EXPECT_LT(shown[5].explanation.size(), 300);
    // The line ends stay as they were.
    EXPECT_EQ(shown[6].explanation,
              "Unable to open the recording file.\r\r\r" + QString(200, QLatin1Char('C')) + ellipsis + "\n\r\nError 5");
}

TEST_F(MessageBoxTest, ATextNeverQuitsByItsContent)
{
    // Only a caller that means to end the program asks for it.
    EXPECT_NO_THROW(GlobalModule::ZBMsg(203, QStringLiteral("/home/u/Quit Smoking.mov")));
    EXPECT_NO_THROW(GlobalModule::ZBMsg(QStringLiteral("Error"), QStringLiteral("x"), QStringLiteral("quit")));
    // The third argument asks for the end of the program, which arrives as a QuitSignal exception.
    EXPECT_THROW(GlobalModule::ZBMsg(203, QStringLiteral("bye"), true), platform::QuitSignal);
    // The count includes the call that threw, so its box was presented before the signal was
    // raised.
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(MessageBoxTest, ANumberOutsideTheTableShowsTheFallbackAndEnds)
{
    // The caller did not ask to quit, but a number without an entry ends the program by itself,
    // after a plain box with the text of entry 199.
    EXPECT_THROW(GlobalModule::ZBMsg(501), platform::QuitSignal);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].simple);
    // Entry 199 ends in three spaces and one more joins it to the error text, hence the four
    // spaces here.
    EXPECT_EQ(shown[0].message,
              QStringLiteral("An error occurred while processing an error!  Quitting.    Outside of Bound Error"));
}

TEST_F(MessageBoxTest, AFrontmostPaletteIsHiddenDuringTheBoxAndShownAfter)
{
    QWidget other;
    other.setWindowTitle(QStringLiteral("Other"));
    QWidget palette;
    palette.setWindowTitle(QStringLiteral("Message Palette"));
    platform::Windows::Track();
    platform::Windows::BringToFront(&other);
    // The palette comes last so that it is frontmost, the condition under which ZBMsg hides it.
    platform::Windows::BringToFront(&palette);

    bool visibleDuring = true;
    // Replaces the collecting presenter of the fixture, because visibility has to be sampled while
    // the box is up and not after ZBMsg returns.
    platform::MessageDialog::SetPresenter([&](const AlertSpec&) { visibleDuring = palette.isVisible(); });
    GlobalModule::ZBMsg(1);
    EXPECT_FALSE(visibleDuring);
    EXPECT_TRUE(palette.isVisible());

    // Behind another window it is left alone.
    platform::Windows::BringToFront(&other);
    GlobalModule::ZBMsg(1);
    // The first box left this false, so true can only come from the second one.
    EXPECT_TRUE(visibleDuring);
}

TEST(GetError, EveryKindHasItsFixedText)
{
    using namespace platform;
    struct Case {
        // Each case throws from its own function, so the exception keeps its concrete type until
        // it is caught below.
        std::function<void()> raise;
        const char* text;
    };
    // Standard exceptions are covered too: out_of_range and bad_alloc get the texts of their
    // platform counterparts, while runtime_error, like IOException, gets Unknown Error.
    const Case cases[] = {
        {[] { throw FunctionNotFoundException(); }, "Unknown Function Error"},
        {[] { throw IllegalCastException(); }, "Illegal Case Error"},
        {[] { throw InvalidParentException(); }, "Invalid Parent Error"},
        {[] { throw KeyNotFoundException(); }, "Key Not Found Error"},
        {[] { throw NilObjectException(); }, "Non-existent Object error"},
        {[] { throw OLEException(); }, "OLE Error"},
        {[] { throw OutOfBoundsException(); }, "Outside of Bound Error"},
        {[] { throw OutOfMemoryException(); }, "Out of Memory Error"},
        {[] { throw TypeMismatchException(); }, "Type Doesn't Match"},
        {[] { throw RegistryAccessErrorException(); }, "Registry Access Error"},
        {[] { throw ShellNotRunningException(); }, "Shell Error"},
        {[] { throw StackOverflowException(); }, "Stack Overflow Error"},
        {[] { throw ThreadAlreadyRunningException(); }, "Thread Already Running Error"},
        {[] { throw UnsupportedFormatException(); }, "Illega Format Error"},
        {[] { throw IOException(); }, "Unknown Error"},
        {[] { throw std::out_of_range("x"); }, "Outside of Bound Error"},
        {[] { throw std::bad_alloc(); }, "Out of Memory Error"},
        {[] { throw std::runtime_error("x"); }, "Unknown Error"},
    };
    for (const Case& c : cases) {
        try {
            try {
                c.raise();
            } catch (...) {
                // The conversion works on the exception being handled, so it has to be called
                // inside this handler. Throwing the result again lets the outer handler take it as
                // a RuntimeException, whatever type was raised.
                std::rethrow_exception(CurrentAsRuntimeException());
            }
        } catch (const RuntimeException& e) {
            EXPECT_EQ(GlobalModule::GetError(e), QString::fromUtf8(c.text));
        }
    }
    // A null exception gets a text of its own and is not dereferenced.
    EXPECT_EQ(GlobalModule::GetError(nullptr), QStringLiteral("Err passed is un-defined"));
}

}  // namespace
