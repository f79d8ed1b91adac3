#pragma once
// The framework's picture: 32 bits per pixel, its mask kept as the alpha channel (black in
// a mask picture is opaque, anything else transparent), a white-is-transparent drawing mode
// and a per-pixel surface. A Picture is a shared reference: copies name the same pixels,
// and an empty Picture is the framework's nil picture.

#include <QColor>
#include <QImage>
#include <QString>

#include <memory>

namespace platform {

class Graphics;

class Picture {
public:
    Picture() = default;
    // A new picture, opaque white, with an entirely black (opaque) mask.
    Picture(int width, int height);
    // Wraps an image (converted to 32 bits with alpha); a null image gives an empty picture.
    static Picture FromImage(const QImage& image);
    // Reads a picture file; an empty picture when it cannot be read.
    static Picture Open(const QString& path);
    // A project picture, share/zembrolt/pictures/<name>.png: read the first time it is asked
    // for and kept for the rest of the run, so asking again gives the same picture. Empty
    // when there is no such picture.
    static Picture Project(const QString& name);

    bool IsNull() const { return !mData; }
    explicit operator bool() const { return !IsNull(); }
    int Width() const;
    int Height() const;

    // The same picture object (both empty counts as the same).
    bool operator==(const Picture& other) const { return mData == other.mData; }
    bool operator!=(const Picture& other) const { return mData != other.mData; }
    // Pixel for pixel equal, mask included.
    bool SamePixels(const Picture& other) const;

    // A drawing context on this picture's pixels.
    Graphics NewGraphics();

    // Draws the mask picture at (0, 0) in its own size into this picture's mask: exactly
    // black pixels become opaque, every other one transparent; beyond the mask picture the
    // mask is left as it was.
    void DrawIntoMask(const Picture& mask);
    // Whether the mask is opaque at the point (false outside the picture).
    bool MaskOpaqueAt(int x, int y) const;

    // Transparency mode: 0 none, 1 white pixels are not drawn when this picture is drawn.
    int Transparent() const;
    void SetTransparent(int mode);

    // The per-pixel surface.
    QColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, const QColor& c);

    // The pixels as they are drawn (white removed in transparency mode 1).
    QImage DrawnImage() const;
    const QImage& Image() const;

private:
    struct Data {
        QImage image;
        int transparent = 0;
    };
    explicit Picture(std::shared_ptr<Data> d) : mData(std::move(d)) {}
    std::shared_ptr<Data> mData;
    friend class Graphics;
};

}  // namespace platform
