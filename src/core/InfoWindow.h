#pragma once
// A notice with an OK button; not modal. However long its text, the notice shows all of it.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The notice's text, wrapped at word boundaries, and within a word too long for a line
// (a title, a path).
class NoticeText : public QLabel {
public:
    using QLabel::QLabel;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

class InfoWindow : public QWidget {
public:
    InfoWindow();
    NoticeText MessageText;
    QPushButton OKButton;

    void OKButton_Action();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void fitText();
    bool mOpened = false;
};
