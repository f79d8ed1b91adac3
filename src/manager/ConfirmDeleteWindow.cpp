#include "manager/ConfirmDeleteWindow.h"

#include "platform/MessageDialog.h"
#include "texts/LocalizationModule.h"

#include <memory>

namespace {
std::unique_ptr<ConfirmDeleteWindow>& instance()
{
    static std::unique_ptr<ConfirmDeleteWindow> w;
    return w;
}
}  // namespace

ConfirmDeleteWindow& ConfirmDeleteWindow::Instance()
{
    if (!instance()) instance().reset(new ConfirmDeleteWindow());
    return *instance();
}

bool ConfirmDeleteWindow::Exists() { return instance() != nullptr; }

void ConfirmDeleteWindow::ShowModal()
{
    platform::DialogSpec spec;
    spec.icon = platform::DialogIcon::Caution;
    spec.title = LocalizationModule::ksDWDeleteMessage();
    spec.message = LocalizationModule::ksDWDeleteMessage();
    spec.explanation = LocalizationModule::ksDWTrash();
    spec.actionCaption = LocalizationModule::kbOK();
    spec.cancelVisible = true;
    spec.cancelCaption = LocalizationModule::kbCancel();
    if (platform::MessageDialog::ShowDialog(spec) == platform::DialogButton::Action) DeleteConfirmed = true;
}

void ConfirmDeleteWindow::Close() { instance().reset(); }
