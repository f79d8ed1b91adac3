#pragma once
// The framework's edit field: single-line, masked (a password) or multi-line, editable or
// read-only with its text still selectable.
//
// KeyDown runs before the field takes a key; returning true claims the key, which the
// field then never sees (a Return it does not claim goes on to the window's default
// button). The length limit and the character filter apply to what the user adds
// (typing, paste, drop, input method), never to a text set by the program, so a longer
// text already there is never cut. Refused characters are reported to `Refused`.

#include "platform/Control.h"
#include "platform/KeyEvent.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

namespace platform {

class EditField : public Control<QWidget> {
public:
    enum class Kind { SingleLine, Masked, MultiLine };
    enum class Align { Left, Center, Right };

    explicit EditField(QWidget* parent, Kind kind = Kind::SingleLine);

    QString Text() const;
    // Set by the program: never limited or filtered; raises TextChange when it changes. In a
    // multi-line field a carriage return (character 13) breaks the line, and Text gives
    // line ends as LF.
    void SetText(const QString& text);
    // The offset of the character at a point in the field's own coordinates, as the text
    // is laid out at the field's font and width (the end of a line for a point past it).
    int CharacterAt(int x, int y) const;
    int SelStart() const;
    int SelLength() const;
    QString SelText() const;
    void SetSelection(int start, int length);
    void SelectAll();

    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // 0: no limit.
    int LimitText() const { return mLimit; }
    void SetLimitText(int characters) { mLimit = characters; }
    void SetBorder(bool border);
    // A multi-line field's scroll bars, shown when the text needs them: both, or each alone.
    void SetScrollBars(bool on) { SetScrollBars(on, on); }
    void SetScrollBars(bool horizontal, bool vertical);
    void SetAlignment(Align a);
    void SetFocus();
    bool HasFocus() const;

    // Which characters the user may add; empty: all.
    std::function<bool(QChar)> AcceptsCharacter;
    std::function<void(const QString& refused)> Refused;
    std::function<bool(const Key&)> KeyDown;
    std::function<void()> TextChange;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    // Why the focus went, as the last LostFocus saw it (its own context menu: PopupFocusReason).
    Qt::FocusReason LostFocusReason() const { return mFocusOutReason; }
    // A press in the field, in its own coordinates; true takes it from the field.
    std::function<bool(int x, int y)> MouseDown;
    std::function<void()> SelChange;

    // On: keys the field leaves alone (keypad Enter, Escape, arrows) end with it instead of
    // going on to the window's own keys.
    bool KeepKeys = false;

    Kind FieldKind() const { return mKind; }
    QWidget* Editor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void edited();
    void replaceText(const QString& text, int cursor);

    Kind mKind;
    QLineEdit* mLine = nullptr;
    QPlainTextEdit* mMulti = nullptr;
    QString mLast;
    int mLimit = 0;
    bool mProgramChange = false;
    Qt::FocusReason mFocusOutReason = Qt::OtherFocusReason;
};

}  // namespace platform
