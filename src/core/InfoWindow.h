#pragma once
// A one-line notice with an OK button; not modal.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

class InfoWindow : public QWidget {
public:
    InfoWindow();
    QLabel MessageText;
    QPushButton OKButton;

    void OKButton_Action();

protected:
    void showEvent(QShowEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    bool mOpened = false;
};
