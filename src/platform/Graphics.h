#pragma once
// The framework's drawing context, on a picture or on a control being painted: pictures,
// rectangles, and text with a font name, a size in pixels, a colour and a bold flag, placed
// at a left edge and a baseline, optionally wrapped or shortened to one line with an ellipsis.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

#include <memory>

namespace platform {

class Picture;

class Graphics {
public:
    // Draws into the picture's pixels (kept alive while the context lives).
    explicit Graphics(Picture& picture);
    // Draws through a painter the caller owns, on a surface of the given size.
    Graphics(QPainter& painter, int width, int height);
    Graphics(Graphics&&) noexcept;
    Graphics& operator=(Graphics&&) noexcept;
    ~Graphics();

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    QColor ForeColor = Qt::black;
    QString TextFont = QStringLiteral("System");
    int TextSize = 12;   // pixels; 0 takes the desktop's size
    bool Bold = false;
    bool Underline = false;
    // The old renderer copies pixels one to one, as the raster painter always does.
    bool UseOldRenderer = false;

    void DrawPicture(const Picture& p, int x, int y);
    // The part (sx, sy, sw, sh) of p into (x, y, w, h).
    void DrawPicture(const Picture& p, int x, int y, int w, int h, int sx, int sy, int sw, int sh);
    void FillRect(int x, int y, int w, int h);
    void DrawRect(int x, int y, int w, int h);
    void DrawLine(int x1, int y1, int x2, int y2);
    // The outline of a rectangle with rounded corners, the corner arcs arcW x arcH.
    void DrawRoundRect(int x, int y, int w, int h, int arcW, int arcH);
    // The framework's rectangle shape: w x h centred on (cx, cy), turned by `rotation`
    // radians about that point, outlined in ForeColor with a border of borderWidth.
    void DrawRectShape(double cx, double cy, double w, double h, double rotation, double borderWidth = 1);
    // Smooth edges for the shapes (off: whole pixels only).
    bool Antialias = false;

    // Text at left edge x with its (first) baseline at y. wrapWidth > 0 wraps at that width,
    // or, with condense, keeps one line shortened with an ellipsis to fit it.
    void DrawString(const QString& text, int x, int y, int wrapWidth = 0, bool condense = false);
    double StringWidth(const QString& text) const;
    // The height of the text's lines when wrapped at wrapWidth (0: no wrapping).
    int StringHeight(const QString& text, int wrapWidth = 0) const;

    // The font the text settings name.
    QFont CurrentFont() const;
    static QFont ResolveFont(const QString& name, int pixelSize, bool bold);

    QPainter& Painter() { return *mPainter; }

private:
    void applyPen();
    std::unique_ptr<QPainter> mOwned;
    std::shared_ptr<void> mKeep;  // the picture's pixels while drawing into them
    QPainter* mPainter = nullptr;
    int mWidth = 0;
    int mHeight = 0;
};

}  // namespace platform
