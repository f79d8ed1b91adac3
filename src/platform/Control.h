#pragma once
// What every control of the framework has: a position given in window coordinates (also
// inside a tab panel or a group box), a parent that can change at run time, its own
// visibility (a control of a hidden parent is hidden with it and shows again with its own
// visibility), enabling, a help tag and its text font.

#include "platform/Fonts.h"

#include <QColor>
#include <QPalette>
#include <QPoint>
#include <QWidget>

#include <utility>

namespace platform {

namespace Controls {
// The width w's text needs on one line at its font, with what the control draws beside it.
int NeededWidth(const QWidget* w);
// Makes w's font smaller, a pixel at a time down to minimumPixels, until its text fits its
// width on one line (a translation longer than the layout meant).
void ShrinkTextToFit(QWidget* w, int minimumPixels);
// Left/top of w in its window's coordinates.
QPoint WindowPosition(const QWidget* w);
// Places w at window coordinates, converted to its parent's own.
void Place(QWidget* w, int left, int top, int width, int height);
// Makes `parent` the parent of w, keeping w's window position and its own visibility.
void Reparent(QWidget* w, QWidget* parent);
void SetTextColor(QWidget* w, QColor color);
}  // namespace Controls

template <typename QtWidget>
class Control : public QtWidget {
public:
    template <typename... Args>
    explicit Control(Args&&... args) : QtWidget(std::forward<Args>(args)...) {}

    void Place(int left, int top, int width, int height) { Controls::Place(this, left, top, width, height); }
    void SetParent(QWidget* parent) { Controls::Reparent(this, parent); }
    int Left() const { return Controls::WindowPosition(this).x(); }
    int Top() const { return Controls::WindowPosition(this).y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    void SetWidth(int w) { this->resize(w, this->height()); }
    void SetHeight(int h) { this->resize(this->width(), h); }
    void SetLeft(int left) { Place(left, Top(), Width(), Height()); }
    void SetTop(int top) { Place(Left(), top, Width(), Height()); }

    // Its own visibility, whatever its parent's.
    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool v) { this->setVisible(v); }
    bool Enabled() const { return this->isEnabled(); }
    void SetEnabled(bool e) { this->setEnabled(e); }
    void SetHelpTag(const QString& text) { this->setToolTip(text); }
    QString HelpTag() const { return this->toolTip(); }

    // Size 0 keeps the system font's size.
    void SetTextFont(const QString& family, double size, bool bold = false, bool italic = false)
    {
        this->setFont(Fonts::Make(family, size, bold, italic));
    }
    void SetTextSize(double pixels)
    {
        QFont f = this->font();
        f.setPixelSize(int(pixels));
        this->setFont(f);
    }
    void SetBold(bool bold)
    {
        QFont f = this->font();
        f.setBold(bold);
        this->setFont(f);
    }
    void SetTextColor(QColor color) { Controls::SetTextColor(this, color); }
    QFont TextFont() const { return this->font(); }
    void ShrinkTextToFit(int minimumPixels) { Controls::ShrinkTextToFit(this, minimumPixels); }
    bool TextFits() const { return Controls::NeededWidth(this) <= this->width(); }
};

}  // namespace platform
