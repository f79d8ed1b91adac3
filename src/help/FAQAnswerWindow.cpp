/*
 * Builds the answer dialog and hands out one at a time. A caller gets it from Instance, puts the
 * answer into AnswerText and then calls ShowWithin; the OK button runs close(), which ends in
 * closeEvent. The mClosed flag and the delete-on-close attribute work together there: the flag
 * retires the window at once, and Qt frees it later.
 */
#include "help/FAQAnswerWindow.h"

#include "platform/Windows.h"

#include <QCloseEvent>
#include <QPointer>

namespace {
const QColor kBlue(0, 0, 255);
}  // namespace

FAQAnswerWindow::FAQAnswerWindow(QWidget& within)
    : QWidget(&within, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      PushButton1(this, QStringLiteral("OK")),
      AnswerText(this, QStringLiteral("Answer")),
      StaticText1(this, QStringLiteral("Answer:"))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Answer"));
    setFixedSize(485, 269);

    const QString arial = QStringLiteral("Arial");
    PushButton1.Place(395, 235, 70, 20);
    PushButton1.SetTextFont(QStringLiteral("System"), 13);
    PushButton1.SetDefault(true);
    PushButton1.Action = [this] { PushButton1_Action(); };
    AnswerText.Place(30, 38, 425, 175);
    AnswerText.SetTextFont(arial, 13);
    AnswerText.SetTextColor(kBlue);
    AnswerText.SetMultiline(true);
    StaticText1.Place(16, 11, 83, 20);
    StaticText1.SetTextFont(arial, 13, true);
    StaticText1.SetTextColor(kBlue);
    Event_Open();
}

void FAQAnswerWindow::Event_Open() { platform::Windows::CentreOnMainScreen(this); }

FAQAnswerWindow& FAQAnswerWindow::Instance(QWidget& within)
{
    static QPointer<FAQAnswerWindow> current;
    // After a close the object lives on until Qt's event loop deletes it, so the QPointer is not
    // yet null. Without the mClosed test, a request in that gap would get the dying window.
    if (!current || current->mClosed) current = new FAQAnswerWindow(within);
    return *current;
}

void FAQAnswerWindow::ShowWithin() { platform::Windows::BringToFront(this); }

void FAQAnswerWindow::PushButton1_Action() { close(); }

void FAQAnswerWindow::closeEvent(QCloseEvent* e)
{
    mClosed = true;
    e->accept();
}
