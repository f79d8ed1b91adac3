/*
 * Puts one interface over a QLineEdit or a QPlainTextEdit; the constructor makes one of them, and
 * the methods choose their branch by which pointer is set. What the user types arrives at edited
 * through textChanged, is compared with mLast, filtered and cut to the limit, and written back by
 * replaceText if anything was dropped. Changes by the program raise mProgramChange so that edited
 * ignores them, and mLast must be brought up to date after each. Keys, clicks and focus changes
 * pass eventFilter before the editor gets them.
 */
#include "platform/EditField.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>

namespace platform {

EditField::EditField(QWidget* parent, Kind kind) : Control<QWidget>(parent), mKind(kind)
{
    QWidget* editor = nullptr;
    if (kind == Kind::MultiLine) {
        mMulti = new QPlainTextEdit(this);
        mMulti->setTextInteractionFlags(Qt::TextEditorInteraction);
        mMulti->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // The framework's fields keep their text close to the border.
        mMulti->document()->setDocumentMargin(1);
        QObject::connect(mMulti, &QPlainTextEdit::textChanged, this, [this] { edited(); });
        QObject::connect(mMulti, &QPlainTextEdit::selectionChanged, this, [this] { if (SelChange) SelChange(); });
        editor = mMulti;
    } else {
        mLine = new QLineEdit(this);
        if (kind == Kind::Masked) mLine->setEchoMode(QLineEdit::Password);
        QObject::connect(mLine, &QLineEdit::textChanged, this, [this] { edited(); });
        QObject::connect(mLine, &QLineEdit::selectionChanged, this, [this] { if (SelChange) SelChange(); });
        editor = mLine;
    }
    // The editor holds the focus, not this widget, so its events have to be watched there.
    editor->installEventFilter(this);
    setFocusProxy(editor);
    setFocusPolicy(Qt::StrongFocus);
}

QWidget* EditField::Editor() const
{
    return mLine ? static_cast<QWidget*>(mLine) : static_cast<QWidget*>(mMulti);
}

void EditField::resizeEvent(QResizeEvent*) { Editor()->setGeometry(rect()); }

QString EditField::Text() const { return mLine ? mLine->text() : mMulti->toPlainText(); }

void EditField::SetText(const QString& given)
{
    QString text = given;
    // The pair goes first, or it would turn into two line ends. Without this step a text with
    // carriage returns would also never equal Text() below.
    if (mMulti) text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(13), QChar(10));
    // Setting the same text again leaves the cursor and selection alone and calls no TextChange.
    if (text == Text()) return;
    // The editor emits textChanged inside the call below. With the flag up, the program's text
    // skips the character filter and the limit.
    mProgramChange = true;
    if (mLine) mLine->setText(text);
    else mMulti->setPlainText(text);
    mProgramChange = false;
    // The next edit by the user is compared with this, so it is read back from the editor as it
    // now stands.
    mLast = Text();
    if (TextChange) TextChange();
}

// Takes a point in the field's own coordinates and returns an offset into Text().
int EditField::CharacterAt(int x, int y) const
{
    if (mLine) {
        // The editor may not have its size yet if the field was never shown.
        const_cast<QLineEdit*>(mLine)->setGeometry(rect());
        return mLine->cursorPositionAt(mLine->mapFrom(this, QPoint(x, y)));
    }
    // Laid out here, as the document would be: the field may not have been shown yet.
    mMulti->ensurePolished();
    const qreal margin = mMulti->document()->documentMargin();
    const int frame = mMulti->frameWidth();
    const qreal lineWidth = width() - 2 * frame - 2 * margin;
    const QPointF at(x - frame - margin, y - frame - margin);
    int offset = 0;
    qreal top = 0;
    // Lays out one paragraph after another, adding up line heights, until a line's bottom lies
    // below the point. A point above the text therefore falls in the first line.
    for (QTextBlock b = mMulti->document()->begin(); b.isValid(); b = b.next()) {
        QTextLayout layout(b.text(), mMulti->font());
        layout.setTextOption(mMulti->document()->defaultTextOption());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, top));
            top += line.height();
            if (at.y() < top) {
                layout.endLayout();
                return offset + line.xToCursor(at.x());
            }
        }
        layout.endLayout();
        // The length counts the paragraph's separator, as Text() counts its line feed: in "ab" and
        // "cd" on two lines, the second starts at 3.
        offset += int(b.length());
    }
    // Below the last line: the end of the text.
    return int(Text().size());
}

int EditField::SelStart() const
{
    // QLineEdit gives -1 as the start when nothing is selected, so the cursor's position stands
    // in.
    if (mLine) return mLine->hasSelectedText() ? mLine->selectionStart() : mLine->cursorPosition();
    return mMulti->textCursor().selectionStart();
}

int EditField::SelLength() const
{
    if (mLine) return int(mLine->selectedText().size());
    const QTextCursor c = mMulti->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

QString EditField::SelText() const
{
    if (mLine) return mLine->selectedText();
    // The document's paragraph separators are the field's line ends.
    return mMulti->textCursor().selectedText().replace(QChar::ParagraphSeparator, QChar(10));
}

void EditField::SetSelection(int start, int length)
{
    if (mLine) {
        mLine->setSelection(start, length);
        return;
    }
    QTextCursor c = mMulti->textCursor();
    // The first call drops the anchor at the start and the second moves only the cursor.
    // textCursor returns a copy, so nothing changes in the editor until setTextCursor.
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    mMulti->setTextCursor(c);
}

void EditField::SelectAll()
{
    if (mLine) mLine->selectAll();
    else mMulti->selectAll();
}

bool EditField::ReadOnly() const { return mLine ? mLine->isReadOnly() : mMulti->isReadOnly(); }

void EditField::SetReadOnly(bool readOnly)
{
    if (mLine) {
        mLine->setReadOnly(readOnly);
        return;
    }
    mMulti->setReadOnly(readOnly);
    // Set after setReadOnly, which changes these flags itself; text can then still be selected by
    // mouse and keyboard.
    mMulti->setTextInteractionFlags(readOnly ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                             : Qt::TextEditorInteraction);
}

void EditField::SetBorder(bool border)
{
    if (mLine) mLine->setFrame(border);
    else mMulti->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
}

void EditField::SetScrollBars(bool horizontal, bool vertical)
{
    if (!mMulti) return;
    const auto policy = [](bool on) { return on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff; };
    mMulti->setVerticalScrollBarPolicy(policy(vertical));
    mMulti->setHorizontalScrollBarPolicy(policy(horizontal));
}

void EditField::SetAlignment(Align a)
{
    const Qt::Alignment h = a == Align::Center ? Qt::AlignHCenter
                            : a == Align::Right ? Qt::AlignRight
                                                : Qt::AlignLeft;
    if (mLine) mLine->setAlignment(h | Qt::AlignVCenter);
    else mMulti->document()->setDefaultTextOption(QTextOption(h));
}

void EditField::SetFocus() { Editor()->setFocus(Qt::OtherFocusReason); }

bool EditField::HasFocus() const { return Editor()->hasFocus(); }

bool EditField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Editor()) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        // True keeps the key from the editor; with no handler, or when it returns false, the
        // editor handles the key as usual.
        return KeyDown && KeyDown(Key::From(*static_cast<QKeyEvent*>(event)));
    case QEvent::FocusIn:
        if (GotFocus) GotFocus();
        break;
    case QEvent::FocusOut:
        // Stored before LostFocus runs, so that the handler can already rely on it. Focus events
        // are always passed on to the editor.
        mFocusOutReason = static_cast<QFocusEvent*>(event)->reason();
        if (LostFocus) LostFocus();
        break;
    case QEvent::MouseButtonPress:
        if (MouseDown) {
            const QPoint at = Editor()->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint());
            return MouseDown(at.x(), at.y());
        }
        break;
    default:
        break;
    }
    return false;
}

void EditField::keyPressEvent(QKeyEvent* e)
{
    // Keys the editor ignores come up to this widget; accepting them here stops them from going on
    // to the parent.
    if (KeepKeys) e->accept();
    else QWidget::keyPressEvent(e);
}

// Every change the user makes is compared with the text before it: what it added passes
// the character filter and then the room the limit leaves.
void EditField::edited()
{
    // Also stops replaceText from leading back into this method.
    if (mProgramChange) return;
    const QString before = mLast;
    const QString now = Text();
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(before.size(), now.size());
    while (prefix < shorter && before[prefix] == now[prefix]) ++prefix;
    qsizetype suffix = 0;
    // The suffix may not reach into the prefix, or a repeated letter would count twice: from "aa"
    // to "aaa" the prefix is 2, the suffix 0 and the added text "a".
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    const QString added = now.mid(prefix, now.size() - prefix - suffix);

    QString allowed;
    QString refused;
    for (QChar c : added) {
        if (!AcceptsCharacter || AcceptsCharacter(c)) allowed += c;
        else refused += c;
    }
    if (mLimit > 0) {
        // With limit 5, pasting "XYZ" into the middle of "abcd" leaves room for 1, giving "abXcd"
        // with the cursor at 3. What is cut here is not reported to Refused.
        const qsizetype room = std::max<qsizetype>(0, mLimit - (prefix + suffix));
        if (allowed.size() > room) allowed.truncate(room);
    }
    // Written back only when something was dropped, because setting the whole text clears the
    // editor's undo history.
    if (allowed != added) replaceText(now.left(prefix) + allowed + now.right(suffix), int(prefix + allowed.size()));
    mLast = Text();
    if (!refused.isEmpty() && Refused) Refused(refused);
    // A refused character typed over a selection still removes the selection, and that counts as a
    // change; one typed with nothing selected leaves the text equal and calls no TextChange.
    if (mLast != before && TextChange) TextChange();
}

// Sets the cursor after the text, since setting the text moves it. The caller updates mLast.
void EditField::replaceText(const QString& text, int cursor)
{
    mProgramChange = true;
    if (mLine) {
        mLine->setText(text);
        mLine->setCursorPosition(cursor);
    } else {
        mMulti->setPlainText(text);
        QTextCursor c = mMulti->textCursor();
        c.setPosition(cursor);
        mMulti->setTextCursor(c);
    }
    mProgramChange = false;
}

}  // namespace platform
