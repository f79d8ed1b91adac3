#include "manager/NameItWindow.h"

#include "core/GlobalModule.h"
#include "platform/ModalLoop.h"
#include "platform/Windows.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>

NameItWindow::NameItWindow()
    : StaticText1(this, QStringLiteral("Enter a title to use in iTunes for this recording:")),
      TitleField(this),
      PushButton1(this, QStringLiteral("OK"))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QString());
    setFixedSize(308, 113);
    StaticText1.Place(14, 9, 280, 20);
    // One line: where the font found for Lucida Grande is wider, a smaller size of it fits.
    for (int points = 11; points >= 8; --points) {
        StaticText1.SetTextFont(QStringLiteral("Lucida Grande"), points, true);
        if (QFontMetrics(StaticText1.font()).horizontalAdvance(StaticText1.Text()) <= StaticText1.width()) break;
    }
    StaticText1.SetAlignment(platform::StaticText::Align::Center);
    TitleField.Place(43, 44, 222, 20);
    TitleField.SetTextFont(QStringLiteral("Arial"), 11);
    TitleField.SetBorder(true);
    PushButton1.Place(217, 81, 72, 19);
    PushButton1.SetTextFont(QStringLiteral("Arial"), 12);
    TitleField.TextChange = [this] { TitleField_TextChange(); };
    PushButton1.Action = [this] { PushButton1_Action(); };
}

void NameItWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const QRect screen = platform::Windows::MainScreen();
    move(int(screen.width() / 2.0 - width() / 2.0), int(screen.height() / 2.0 - height() / 2.0));
}

void NameItWindow::keyPressEvent(QKeyEvent* e)
{
    // The prompt has no cancel button: Escape presses nothing and keeps the title typed.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

void NameItWindow::PushButton1_Action()
{
    GlobalModule::TextDrop = TitleField.Text();
    close();
}

QString NameItWindow::Ask()
{
    GlobalModule::TextDrop.clear();
    // A quit request answers OK, with the title typed so far.
    QPointer<NameItWindow> w = &platform::Implicit<NameItWindow>();
    platform::ModalLoop::Exec(*w, [w] {
        if (w) w->PushButton1_Action();
    });
    const QString title = GlobalModule::TextDrop;
    GlobalModule::TextDrop.clear();
    return title;
}
