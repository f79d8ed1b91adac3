#pragma once
// The framework's static text: left-aligned, top-aligned; a carriage return (character 13)
// breaks the line, and a multi-line text also wraps its long lines.

#include "platform/Control.h"

#include <QLabel>

namespace platform {

class StaticText : public Control<QLabel> {
public:
    enum class Align { Left, Center, Right };

    explicit StaticText(QWidget* parent, const QString& text = {});

    QString Text() const { return mText; }
    void SetText(const QString& text);
    void SetMultiline(bool multiline);
    bool Multiline() const { return mMultiline; }
    void SetAlignment(Align a);

private:
    void show();
    QString mText;
    bool mMultiline = false;
};

}  // namespace platform
