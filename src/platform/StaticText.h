#pragma once
// The framework's static text: left-aligned, top-aligned; a carriage return (character 13)
// breaks the line, and a multi-line text also wraps its long lines, inside a word that is
// longer than a line. Without mouse handlers
// it lets the mouse through to what lies under it.

#include "platform/Control.h"

#include <QLabel>

class QTextDocument;

#include <functional>

namespace platform {

class StaticText : public Control<QLabel> {
public:
    enum class Align { Left, Center, Right };

    // MouseDown returns true to take the press: the release then comes to MouseUp wherever
    // it happens. x and y are in the control's own coordinates.
    struct MouseHandlers {
        std::function<bool(int x, int y)> MouseDown;
        std::function<void(int x, int y)> MouseUp;
        std::function<void()> MouseEnter;
        std::function<void()> MouseExit;
    };

    explicit StaticText(QWidget* parent, const QString& text = {});

    QString Text() const { return mText; }
    void SetText(const QString& text);
    void SetMultiline(bool multiline);
    bool Multiline() const { return mMultiline; }
    void SetAlignment(Align a);
    bool Underline() const { return font().underline(); }
    void SetUnderline(bool on);
    // Lines this many pixels apart whatever the font's own spacing; 0 for the font's.
    void SetLinePitch(int pixels);
    int LinePitch() const { return mLinePitch; }
    // A multi-line text longer than the control's lines hold is drawn shortened in its
    // middle with an ellipsis; Text() stays whole.
    void SetShortenInMiddle(bool on);

    void SetMouseHandlers(MouseHandlers handlers) { mHandlers = std::move(handlers); }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void show();
    bool hasWordWiderThanLine() const;
    void fillDocument(QTextDocument& doc, const QString& shown) const;
    bool fitsItsLines(const QString& shown) const;
    QString shortenedToFit() const;
    QString mText;
    bool mMultiline = false;
    MouseHandlers mHandlers;
    bool mPressTaken = false;
    int mLinePitch = 0;
    bool mShortenInMiddle = false;
};

}  // namespace platform
