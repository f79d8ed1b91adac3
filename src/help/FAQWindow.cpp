/*
 * Lays out clickable questions from one table and answers them through a shared dialog. The
 * constructor turns each kQuestions row into a styled label with mouse handlers; a mouse release
 * looks the label up in the same table and passes its answer to FAQAnswerWindow. Instance keeps a
 * single window and replaces it once it has been closed.
 */
#include "help/FAQWindow.h"

#include "help/FAQAnswerWindow.h"
#include "platform/Windows.h"
#include "texts/LocalizationModule.h"

#include <QCloseEvent>
#include <QPointer>

namespace {

namespace L = LocalizationModule;

// Each question label: where it stands, and the texts it shows and answers with.
struct Question {
    // A pointer to member, so one static table serves any window object: this->*label gives that
    // window's own label.
    platform::StaticText FAQWindow::*label;
    int left, top, width, height;
    QString (*question)();
    QString (*answer)();
};

// The texts are held as functions, not strings: the question is fetched when the window is built,
// the answer when it is asked for.
const Question kQuestions[] = {
    {&FAQWindow::Question2Text, 73, 35, 374, 43, L::ksFWVoiceEmail, L::ksFWVoiceEmailAnswer},
    {&FAQWindow::Question3Text, 74, 83, 373, 36, L::ksFWRecordingSize, L::ksFWRecordingSizeAnswer},
    {&FAQWindow::Question4Text, 74, 131, 373, 36, L::ksFWMP3, L::ksFWMP3Answer},
    {&FAQWindow::Question5Text, 74, 179, 373, 58, L::ksFWSendEmail, L::ksFWSendEmailAnswer},
};

// At 16 pixels a line the numbers stand level with the first line of each question.
const char* const kNumbers = "1.\r\r\r2.\r\r\r3.\r\r\r4.\r";

const QColor kInk(51, 51, 51);

}  // namespace

FAQWindow::FAQWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      NumberText(this, QString::fromLatin1(kNumbers)),
      Question2Text(this),
      Question3Text(this),
      Question4Text(this),
      Question5Text(this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Frequently Asked Questions"));
    setFixedSize(477, 305);

    const QString arial = QStringLiteral("Arial");
    NumberText.Place(48, 34, 14, 214);
    NumberText.SetTextFont(arial, 14, true, true);
    NumberText.SetTextColor(kInk);
    NumberText.SetMultiline(true);
    // Three lines of 16 make 48, the step between the question tops: the numbers start at 34, 82,
    // 130 and 178, one pixel above the labels at 35, 83, 131 and 179.
    NumberText.SetLinePitch(16);
    for (const Question& q : kQuestions) {
        platform::StaticText& label = this->*q.label;
        label.Place(q.left, q.top, q.width, q.height);
        label.SetTextFont(arial, 13);
        label.SetUnderline(true);
        label.SetTextColor(kInk);
        label.SetMultiline(true);
        label.SetText(q.question());
        platform::StaticText::MouseHandlers h;
        h.MouseDown = [this](int, int) { return Question_MouseDown(); };
        // The label is a member of the window, so the captured reference stays valid after the
        // loop, for as long as the window lives.
        h.MouseUp = [this, &label](int, int) { Question_MouseUp(label); };
        h.MouseEnter = [this, &label] { Question_MouseEnter(label); };
        h.MouseExit = [this, &label] { Question_MouseExit(label); };
        label.SetMouseHandlers(std::move(h));
    }
    Event_Open();
}

void FAQWindow::Event_Open() { platform::Windows::CentreOnMainScreen(this); }

QString FAQWindow::AnswerFor(const platform::StaticText& question) const
{
    // A label is recognised by its address; one that has no row, such as NumberText, yields an
    // empty string.
    for (const Question& q : kQuestions)
        if (&(this->*q.label) == &question) return q.answer();
    return {};
}

// Taken, so that the release comes to the label even when it happens elsewhere.
bool FAQWindow::Question_MouseDown() { return true; }

void FAQWindow::Question_MouseUp(platform::StaticText& question)
{
    FAQAnswerWindow& answer = FAQAnswerWindow::Instance(*this);
    answer.AnswerText.SetText(AnswerFor(question));
    answer.ShowWithin();
}

void FAQWindow::Question_MouseEnter(platform::StaticText& question)
{
    question.setCursor(Qt::PointingHandCursor);
    if (&question == &Question5Text) question.SetUnderline(true);
}

void FAQWindow::Question_MouseExit(platform::StaticText& question)
{
    unsetCursor();
    if (&question == &Question5Text) question.SetUnderline(false);
}

FAQWindow& FAQWindow::Instance()
{
    static QPointer<FAQWindow> current;
    // A closed window may still be waiting for its deletion; mClosed keeps it from being handed
    // out again.
    if (!current || current->mClosed) current = new FAQWindow;
    return *current;
}

void FAQWindow::ShowWindow() { platform::Windows::BringToFront(&Instance()); }

void FAQWindow::closeEvent(QCloseEvent* e)
{
    mClosed = true;
    e->accept();
}
