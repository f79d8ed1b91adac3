#include "platform/StaticText.h"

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

void StaticText::show()
{
    QString shown = mText;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QChar(13), QChar(10));
    setText(shown);
}

}  // namespace platform
