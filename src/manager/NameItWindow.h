#pragma once
// NameItWindow: asks for the title a recording gets in iTunes. The caller empties
// GlobalModule::TextDrop, shows the prompt modally and takes the text from there; the
// prompt hands the text back as typed, and its close box hands back nothing.

#include "platform/EditField.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include <QCloseEvent>
#include <QDialog>

class NameItWindow : public QDialog {
public:
    NameItWindow();

    platform::StaticText StaticText1;
    platform::EditField TitleField;
    platform::PushButton PushButton1;

    void TitleField_TextChange() { PushButton1.SetDefault(!TitleField.Text().isEmpty()); }
    void PushButton1_Action();

    // The calling protocol in one: the title typed, or "".
    static QString Ask();

protected:
    // Closing is never refused (the dialog's own close would otherwise ask reject()).
    void closeEvent(QCloseEvent* e) override { e->accept(); }
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override { close(); }
};
