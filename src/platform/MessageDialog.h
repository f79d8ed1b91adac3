#pragma once
// The framework's message dialog and its simple alert, on QMessageBox. Both are modal for
// the whole application. Every alert is written to the trace. A presenter can stand in for
// the real dialog (tests), and ZB_DIALOGS=auto dismisses every dialog at once (tests that
// drive the whole program in another process).

#include <QString>

#include <functional>

namespace platform {

struct AlertSpec {
    enum class Icon { Note, Caution, Stop };
    Icon icon = Icon::Caution;
    QString message;        // main text
    QString explanation;    // secondary text
    QString actionCaption = QStringLiteral("OK");
    bool simple = false;    // the framework's simple alert: one text, one dismiss button
};

class MessageDialog {
public:
    using Presenter = std::function<void(const AlertSpec&)>;

    static void ShowModal(const AlertSpec& spec);
    static void SimpleAlert(const QString& text);

    // Replaces the real dialog; an empty presenter restores it.
    static void SetPresenter(Presenter presenter);
};

}  // namespace platform
