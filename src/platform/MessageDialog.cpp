#include "platform/MessageDialog.h"

#include "platform/Trace.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {
MessageDialog::Presenter& presenter()
{
    static MessageDialog::Presenter p;
    return p;
}

void present(const AlertSpec& spec)
{
    Trace::Write(spec.simple ? QStringLiteral("alert-simple") : QStringLiteral("msgbox"),
                 {spec.message, spec.explanation});
    if (presenter()) {
        presenter()(spec);
        return;
    }
    if (qEnvironmentVariable("ZB_DIALOGS") == QLatin1String("auto")) return;

    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(QStringLiteral("Zembrolt"));
    switch (spec.icon) {
    case AlertSpec::Icon::Note: box.setIcon(QMessageBox::Information); break;
    case AlertSpec::Icon::Caution: box.setIcon(QMessageBox::Warning); break;
    case AlertSpec::Icon::Stop: box.setIcon(QMessageBox::Critical); break;
    }
    // The framework's texts use CR as the line break.
    QString message = spec.message, explanation = spec.explanation;
    message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    explanation.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(message);
    if (!spec.simple) box.setInformativeText(explanation);
    QPushButton* ok = box.addButton(spec.actionCaption, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.exec();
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

void MessageDialog::SetPresenter(Presenter p) { presenter() = std::move(p); }

}  // namespace platform
