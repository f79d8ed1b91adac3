/*
 * Draws label text, leaving the plain case to QLabel and laying out the rest in a QTextDocument.
 * mText keeps the caller's string, while the label holds a copy with uniform line ends, from which
 * measuring and painting start. fillDocument prepares the document for both, so a text is drawn
 * with the same layout it was measured with. A press taken by MouseDown is remembered until its
 * release, which then goes to MouseUp instead of QLabel.
 */
#include "platform/StaticText.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace platform {

StaticText::StaticText(QWidget* parent, const QString& text) : Control<QLabel>(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetText(text);
}

void StaticText::SetText(const QString& text)
{
    mText = text;
    show();
}

void StaticText::SetMultiline(bool multiline)
{
    mMultiline = multiline;
    setWordWrap(multiline);
    show();
}

void StaticText::SetAlignment(Align a)
{
    const Qt::Alignment h = a == Align::Center ? Qt::AlignHCenter
                            : a == Align::Right ? Qt::AlignRight
                                                : Qt::AlignLeft;
    setAlignment(h | Qt::AlignTop);
}

void StaticText::SetUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void StaticText::SetLinePitch(int pixels)
{
    mLinePitch = pixels;
    update();
}

// Finds the case that wrapping at white space cannot solve: a single word wider than the label.
// Without word wrap the answer is false, as no line is to be broken then.
bool StaticText::hasWordWiderThanLine() const
{
    if (!wordWrap()) return false;
    const QFontMetrics fm(font());
    const int width = contentsRect().width();
    for (const QString& word : text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > width) return true;
    return false;
}

void StaticText::SetShortenInMiddle(bool on)
{
    mShortenInMiddle = on;
    update();
}

void StaticText::fillDocument(QTextDocument& doc, const QString& shown) const
{
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font());
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    doc.setDefaultTextOption(option);
    doc.setPlainText(shown);
    doc.setTextWidth(wordWrap() ? contentsRect().width() : -1);
    // Each line of the plain text is a block of its own, so the fixed height is set block by
    // block. With a pitch of 0 the loop does not run and the font's spacing stands.
    for (QTextBlock b = doc.begin(); mLinePitch > 0 && b.isValid(); b = b.next()) {
        QTextCursor c(b);
        QTextBlockFormat f = b.blockFormat();
        f.setLineHeight(mLinePitch, QTextBlockFormat::FixedHeight);
        c.setBlockFormat(f);
    }
}

bool StaticText::fitsItsLines(const QString& shown) const
{
    QTextDocument doc;
    fillDocument(doc, shown);
    return doc.size().height() <= contentsRect().height();
}

// Searches by halves for the largest number of characters to keep. The whole length is known not
// to fit, and 0 is taken as fitting, so at worst the ellipsis stands alone. Of an odd number the
// left side gets one more: keeping 5 of "abcdefghij" gives "abc", the ellipsis, then "ij".
QString StaticText::shortenedToFit() const
{
    const QString whole = text();
    if (!mShortenInMiddle || !wordWrap() || fitsItsLines(whole)) return whole;
    // The most characters that fit around an ellipsis in the middle.
    const auto around = [&whole](qsizetype keep) {
        return whole.left(keep - keep / 2) + QChar(0x2026) + whole.right(keep / 2);
    };
    qsizetype fits = 0, tooMany = whole.size();
    while (tooMany - fits > 1) {
        const qsizetype keep = (fits + tooMany) / 2;
        (fitsItsLines(around(keep)) ? fits : tooMany) = keep;
    }
    return around(fits);
}

void StaticText::paintEvent(QPaintEvent* e)
{
    // The label itself never breaks a word; a multi-line text breaks one too long for its line.
    const QString shown = shortenedToFit();
    if (mLinePitch <= 0 && shown == text() && !hasWordWiderThanLine()) {
        QLabel::paintEvent(e);
        return;
    }
    const QRect area = contentsRect();
    QTextDocument doc;
    fillDocument(doc, shown);
    QPainter p(this);
    p.setClipRect(area);
    p.translate(area.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The document draws in the palette's Text colour, so the label's own foreground colour,
    // active or disabled, is put there.
    context.palette.setColor(QPalette::Text,
                             palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    doc.documentLayout()->draw(&p, context);
}

void StaticText::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // Set anew on each press, so the release after a press the handler declined goes to QLabel
    // too.
    mPressTaken = mHandlers.MouseDown && mHandlers.MouseDown(p.x(), p.y());
    if (mPressTaken) e->accept();
    else QLabel::mousePressEvent(e);
}

void StaticText::mouseReleaseEvent(QMouseEvent* e)
{
    if (!mPressTaken) {
        QLabel::mouseReleaseEvent(e);
        return;
    }
    mPressTaken = false;
    e->accept();
    const QPoint p = e->position().toPoint();
    if (mHandlers.MouseUp) mHandlers.MouseUp(p.x(), p.y());
}

void StaticText::enterEvent(QEnterEvent* e)
{
    QLabel::enterEvent(e);
    if (mHandlers.MouseEnter) mHandlers.MouseEnter();
}

void StaticText::leaveEvent(QEvent* e)
{
    QLabel::leaveEvent(e);
    if (mHandlers.MouseExit) mHandlers.MouseExit();
}

// Inside this class the name hides QWidget::show: it refreshes the label's text and leaves
// visibility alone.
void StaticText::show()
{
    QString shown = mText;
    // Pairs go first; replacing single returns first would turn each pair into two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QChar(13), QChar(10));
    setText(shown);
}

}  // namespace platform
