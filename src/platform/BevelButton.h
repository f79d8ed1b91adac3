#pragma once
// The framework's bevel button: a caption and/or an icon; a toggle button keeps its
// pressed state as Value. Action runs on every click; a held Space clicks once.

#include "platform/Control.h"

#include <QPixmap>
#include <QToolButton>

#include <functional>

namespace platform {

class BevelButton : public Control<QToolButton> {
public:
    explicit BevelButton(QWidget* parent, const QString& caption = {});

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    void SetIcon(const QPixmap& icon);
    void SetToggle(bool toggle) { setCheckable(toggle); }
    bool Value() const { return isChecked(); }
    void SetValue(bool down) { setChecked(down); }
    void Push() { click(); }

    std::function<void()> Action;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace platform
