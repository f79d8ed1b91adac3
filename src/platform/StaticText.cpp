#include "platform/StaticText.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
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

void StaticText::paintEvent(QPaintEvent* e)
{
    if (mLinePitch <= 0) {
        QLabel::paintEvent(e);
        return;
    }
    const QRect area = contentsRect();
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font());
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    doc.setDefaultTextOption(option);
    doc.setPlainText(text());
    doc.setTextWidth(wordWrap() ? area.width() : -1);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        QTextBlockFormat f = b.blockFormat();
        f.setLineHeight(mLinePitch, QTextBlockFormat::FixedHeight);
        c.setBlockFormat(f);
    }
    QPainter p(this);
    p.setClipRect(area);
    p.translate(area.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text,
                             palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    doc.documentLayout()->draw(&p, context);
}

void StaticText::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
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

void StaticText::show()
{
    QString shown = mText;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QChar(13), QChar(10));
    setText(shown);
}

}  // namespace platform
