#include "platform/MessageDialog.h"

#include "platform/Keyboard.h"
#include "platform/ModalLoop.h"
#include "platform/Trace.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <cstdio>

namespace platform {

namespace {
MessageDialog::Presenter& presenter()
{
    static MessageDialog::Presenter p;
    return p;
}

MessageDialog::DialogPresenter& dialogPresenter()
{
    static MessageDialog::DialogPresenter p;
    return p;
}

bool gByDefault = false;

// ZB_DIALOGS=auto answers every dialog and modal window; "boxes" the message boxes only,
// leaving the program's own modal windows to whoever drives it.
bool answeringAutomatically()
{
    return ModalLoop::AnsweringAutomatically() || qEnvironmentVariable("ZB_DIALOGS") == QLatin1String("boxes");
}

// The boxes open now, innermost last, each with the button that stands for its default.
struct OpenBox {
    QPointer<QMessageBox> box;
    QPointer<QAbstractButton> byDefault;
};
QList<OpenBox>& openBoxes()
{
    static QList<OpenBox> boxes;
    return boxes;
}

QMessageBox::Icon boxIcon(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::Note: return QMessageBox::Information;
    case DialogIcon::Caution: return QMessageBox::Warning;
    case DialogIcon::Stop: return QMessageBox::Critical;
    case DialogIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The framework's texts use CR as the line break.
QString lines(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Shows the box until a button is pressed or it is closed as by its default button. A
// stand-in's answer (the button it names) is given from inside the box's loop, as a click.
QAbstractButton* run(QMessageBox& box, QAbstractButton* byDefault, std::function<QAbstractButton*()> standIn = {})
{
    box.setWindowModality(Qt::ApplicationModal);
    auto answered = std::make_shared<bool>(false);
    std::shared_ptr<bool> wanted;
    if (standIn) {
        QPointer<QMessageBox> b = &box;
        wanted = ModalLoop::AnswerInside(box, [b, standIn, answered] {
            *answered = true;
            QAbstractButton* pressed = standIn();
            if (b && pressed) pressed->click();
        });
    }
    openBoxes().append({&box, byDefault});
    // Return held after it pressed the button that brought the box up must not answer it.
    Keyboard::TrackHeldKeys();
    box.exec();
    if (wanted) *wanted = false;
    openBoxes().removeIf([&](const OpenBox& o) { return o.box == &box || !o.box; });
    // No loop ran (the application is ending): whoever stands in still sees the box.
    if (standIn && !*answered && !box.clickedButton()) {
        QAbstractButton* pressed = standIn();
        return pressed ? pressed : byDefault;
    }
    return box.clickedButton() ? box.clickedButton() : byDefault;
}

void present(const AlertSpec& spec)
{
    Trace::Write(spec.simple ? QStringLiteral("alert-simple") : QStringLiteral("msgbox"),
                 {spec.message, spec.explanation});
    if (gByDefault) {
        // Ending unattended: no box shows, but whoever stands in still sees it, and the
        // session's log has what it said.
        if (presenter()) presenter()(spec);
        const QString said = lines(spec.simple ? spec.message : spec.message + QLatin1Char('\n') + spec.explanation);
        std::fprintf(stderr, "zembrolt: %s\n", said.toLocal8Bit().constData());
        return;
    }

    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Zembrolt"));
    box.setTextFormat(Qt::PlainText);   // texts carry names and replies: never markup
    box.setIcon(boxIcon(spec.icon));
    box.setText(lines(spec.message));
    if (!spec.simple) box.setInformativeText(lines(spec.explanation));
    QPushButton* ok = box.addButton(spec.actionCaption, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    std::function<QAbstractButton*()> standIn;
    if (presenter()) {
        standIn = [&spec, ok] {
            if (presenter()) presenter()(spec);
            return ok;
        };
    } else if (answeringAutomatically()) {
        standIn = [ok] { return ok; };
    }
    run(box, ok, standIn);
}
}  // namespace

void MessageDialog::ShowModal(const AlertSpec& spec) { present(spec); }

void MessageDialog::SimpleAlert(const QString& text)
{
    AlertSpec spec;
    spec.simple = true;
    spec.icon = AlertSpec::Icon::Note;
    spec.message = text;
    present(spec);
}

DialogButton MessageDialog::ShowDialog(const DialogSpec& spec)
{
    const auto name = [](DialogButton b) {
        return b == DialogButton::Action ? QStringLiteral("action")
             : b == DialogButton::Cancel ? QStringLiteral("cancel")
                                         : QStringLiteral("alternate");
    };
    DialogButton byDefault = spec.defaultButton;
    if ((byDefault == DialogButton::Cancel && !spec.cancelVisible) ||
        (byDefault == DialogButton::Alternate && !spec.alternateVisible))
        byDefault = DialogButton::Action;
    Trace::Write(QStringLiteral("dialog"), {spec.message, spec.explanation, name(byDefault)});
    AlertSpec alert;
    alert.icon = spec.icon;
    alert.message = spec.message;
    alert.explanation = spec.explanation;
    alert.actionCaption = spec.actionCaption;
    if (gByDefault) {
        if (dialogPresenter()) return dialogPresenter()(spec);
        if (presenter()) presenter()(alert);
        return byDefault;
    }

    QMessageBox box;
    box.setWindowTitle(spec.title);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(boxIcon(spec.icon));
    box.setText(lines(spec.message));
    box.setInformativeText(lines(spec.explanation));
    QPushButton* action = box.addButton(spec.actionCaption, QMessageBox::AcceptRole);
    QPushButton* cancel = spec.cancelVisible ? box.addButton(spec.cancelCaption, QMessageBox::RejectRole) : nullptr;
    QPushButton* alternate =
        spec.alternateVisible ? box.addButton(spec.alternateCaption, QMessageBox::DestructiveRole) : nullptr;
    QPushButton* defaultPush = byDefault == DialogButton::Cancel      ? cancel
                             : byDefault == DialogButton::Alternate ? alternate
                                                                     : action;
    box.setDefaultButton(defaultPush);
    box.setEscapeButton(cancel ? cancel : defaultPush);

    const auto button = [=](DialogButton b) -> QAbstractButton* {
        QAbstractButton* p = b == DialogButton::Cancel ? cancel : b == DialogButton::Alternate ? alternate : action;
        return p ? p : defaultPush;
    };
    std::function<QAbstractButton*()> standIn;
    if (dialogPresenter()) {
        standIn = [&spec, button, defaultPush]() -> QAbstractButton* {
            return dialogPresenter() ? button(dialogPresenter()(spec)) : defaultPush;
        };
    } else if (presenter()) {
        standIn = [&alert, defaultPush] {
            if (presenter()) presenter()(alert);
            return defaultPush;
        };
    } else if (answeringAutomatically()) {
        standIn = [defaultPush] { return defaultPush; };
    }
    QAbstractButton* pressed = run(box, defaultPush, standIn);
    if (pressed == cancel) return DialogButton::Cancel;
    if (pressed == alternate) return DialogButton::Alternate;
    return DialogButton::Action;
}

void MessageDialog::SetPresenter(Presenter p) { presenter() = std::move(p); }

void MessageDialog::SetDialogPresenter(DialogPresenter p) { dialogPresenter() = std::move(p); }

void MessageDialog::SetAnswerByDefault(bool on)
{
    gByDefault = on;
    if (on) CloseOpenByDefault();
}

void MessageDialog::CloseOpenByDefault()
{
    // Each click ends its box's own loop; the outer boxes return as their loops unwind.
    for (const OpenBox& o : openBoxes())
        if (o.box && o.byDefault) o.byDefault->click();
    // The program's own modal windows the same way.
    ModalLoop::CloseOpenByDefault();
}

bool MessageDialog::AnsweringByDefault() { return gByDefault; }

}  // namespace platform
