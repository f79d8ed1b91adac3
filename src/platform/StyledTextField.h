#pragma once
// The framework's styled text field: a multi-line text whose runs of characters each have
// a font family, a size in points, bold, italic, underline and a colour. The text and its
// runs are read and set together; the runs travel as one style-data string of our own
// (digits, letters and ",;.%-" only, the family names percent-encoded), and a styled-text
// file holds both. The field's own undo is off: its owner keeps the history.
//
// A family that is not installed keeps its name in the runs; the font system draws it
// with its substitute.

#include "platform/Control.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextEdit>

#include <functional>

namespace platform {

struct StyleRun {
    int start = 0;
    int length = 0;
    QString family;
    double size = 12;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    bool operator==(const StyleRun&) const = default;
};

class StyledTextField : public Control<QTextEdit> {
public:
    explicit StyledTextField(QWidget* parent = nullptr);

    QString Text() const;
    // Plain text in the default style.
    void SetText(const QString& text);
    // The runs as a style-data string, and the text with such a string. Style data that is
    // not ours (or does not fit the text) leaves the text in the default style: false.
    QString StyleData() const;
    bool SetTextAndStyle(const QString& text, const QString& styleData);
    QList<StyleRun> Runs() const;
    static QString EncodeStyleData(const QList<StyleRun>& runs);
    static bool DecodeStyleData(const QString& data, QList<StyleRun>* runs);

    // The style of new text in an empty field and of text set without styles.
    void SetDefaultStyle(const QString& family, double points, const QColor& color);

    QColor BackColor() const { return mBack; }
    void SetBackColor(const QColor& c);

    int SelStart() const;
    int SelLength() const;
    QString SelText() const;
    void SetSelection(int start, int length);
    // Style changes on the selection (on the typing style when nothing is selected).
    void SetSelFamily(const QString& family);
    void SetSelSize(double points);
    void SetSelBold(bool on);
    void SetSelItalic(bool on);
    void SetSelUnderline(bool on);
    void SetSelPlain();
    void SetSelColor(const QColor& c);
    // The style at the selection's start (the typing style without a selection).
    StyleRun SelStyle() const;
    // Replaces the selection with plain text in the style at its start.
    void ReplaceSelection(const QString& text);

    // A styled-text file: text and runs. Save returns 0 or the file system's error code
    // (FolderItem::ErrorText gives it in words).
    static int SaveStyledFile(const QString& path, const QString& text, const QString& styleData);
    static constexpr qint64 kMaxStyledFileSize = 4 * 1024 * 1024;   // pages of text and styles
    // False when the file cannot be read or is longer than kMaxStyledFileSize (never read
    // whole). A file not of our making is read as plain text (UTF-8), with empty style data.
    static bool LoadStyledFile(const QString& path, QString* text, QString* styleData);

    void SetFocus() { setFocus(Qt::OtherFocusReason); }
    // Why the field last got the focus.
    Qt::FocusReason LastFocusReason() const { return mFocusReason; }

    // The clipboard: the selection copied, and the clipboard's text.
    void CopySelection();
    static QString ClipboardText();

    std::function<void()> TextChange;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    // A key press before the field handles it; true takes it.
    std::function<bool(QKeyEvent*)> KeyDown;
    // Text that arrives other than by typing (paste, drop, middle click, input method):
    // true when the owner handled it, so the field does not insert it.
    std::function<bool(const QString&)> TextArrives;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    void mergeOnSelection(const std::function<void(QTextCharFormat&)>& change);
    QTextCharFormat defaultFormat() const;
    StyleRun styleOf(const QTextCharFormat& f) const;
    QString mFamily = QStringLiteral("Arial");
    double mPoints = 12;
    QColor mColor = Qt::black;
    QColor mBack = Qt::white;
    Qt::FocusReason mFocusReason = Qt::OtherFocusReason;
};

}  // namespace platform
