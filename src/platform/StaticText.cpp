#include "platform/StaticText.h"

#include <QMouseEvent>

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
