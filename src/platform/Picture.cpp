/*
 * Holds 32-bit pixels and a drawing mode in one shared block, so a change made through one copy of
 * a Picture shows in the others. Colour sits in the low 24 bits of a pixel and the mask in the
 * high 8; SetPixel and DrawIntoMask each change one part and keep the other. Files pass from Open
 * through FromImage, which brings them to the one format the pixel loops rely on.
 */
#include "platform/Picture.h"

#include "platform/FolderItem.h"
#include "platform/Graphics.h"
#include "platform/ProgramFiles.h"

#include <QHash>
#include <QImageReader>

namespace platform {

namespace {
const QImage kNoImage;
}

Picture::Picture(int width, int height) : mData(std::make_shared<Data>())
{
    // Sizes below 1 become 1, since QImage makes a null image of an empty size: Picture(0, 5) is 1
    // by 5.
    mData->image = QImage(qMax(width, 1), qMax(height, 1), QImage::Format_ARGB32);
    mData->image.fill(Qt::white);
}

Picture Picture::FromImage(const QImage& image)
{
    if (image.isNull()) return {};
    auto d = std::make_shared<Data>();
    d->image = image.convertToFormat(QImage::Format_ARGB32);
    return Picture(std::move(d));
}

Picture Picture::Open(const QString& path)
{
    // Read through a regular file only: a FIFO in its place would never end the read.
    QFile f(path);
    if (!FolderItem::OpenRegular(f)) return {};
    QImageReader reader(&f);
    // Our pictures are PNG: told so, the reader does not load every image plugin to ask it.
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        reader.setFormat("png");
        reader.setAutoDetectImageFormat(false);
    }
    QImage image;
    if (!reader.read(&image)) return {};
    return FromImage(image);
}

Picture Picture::Project(const QString& name)
{
    // The table's pictures share their pixels with the callers', so drawing on a project picture
    // changes it for later callers too. A failed read is not stored and is tried again next time.
    static QHash<QString, Picture> loaded;
    auto it = loaded.find(name);
    if (it != loaded.end()) return it.value();
    const Picture p = Open(ProgramFiles::Share(QStringLiteral("pictures/") + name + QStringLiteral(".png")));
    if (!p.IsNull()) loaded.insert(name, p);
    return p;
}

int Picture::Width() const { return mData ? mData->image.width() : 0; }
int Picture::Height() const { return mData ? mData->image.height() : 0; }

bool Picture::SamePixels(const Picture& other) const
{
    // Two empty pictures are equal, an empty one and a real one are not. The drawing mode takes no
    // part.
    if (IsNull() || other.IsNull()) return IsNull() == other.IsNull();
    return mData->image == other.mData->image;
}

Graphics Picture::NewGraphics() { return Graphics(*this); }

void Picture::DrawIntoMask(const Picture& mask)
{
    if (IsNull() || mask.IsNull()) return;
    QImage& img = mData->image;
    const QImage& m = mask.mData->image;
    const int w = qMin(img.width(), m.width());
    const int h = qMin(img.height(), m.height());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        const auto* mrow = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const bool opaque = (mrow[x] & 0x00ffffff) == 0;
            // ARGB32 is not premultiplied, so the colour survives under a transparent mask:
            // 0xff336699 becomes 0x00336699 and can be made opaque again later.
            row[x] = opaque ? (row[x] | 0xff000000) : (row[x] & 0x00ffffff);
        }
    }
}

bool Picture::MaskOpaqueAt(int x, int y) const
{
    if (IsNull() || !mData->image.rect().contains(x, y)) return false;
    // Partly transparent alpha also counts as opaque here.
    return qAlpha(mData->image.pixel(x, y)) != 0;
}

int Picture::Transparent() const { return mData ? mData->transparent : 0; }

void Picture::SetTransparent(int mode)
{
    if (mData) mData->transparent = mode;
}

QColor Picture::Pixel(int x, int y) const
{
    if (IsNull() || !mData->image.rect().contains(x, y)) return QColor(Qt::black);
    return QColor::fromRgb(mData->image.pixel(x, y) | 0xff000000);
}

void Picture::SetPixel(int x, int y, const QColor& c)
{
    if (IsNull() || !mData->image.rect().contains(x, y)) return;
    const QRgb old = mData->image.pixel(x, y);
    mData->image.setPixel(x, y, (c.rgb() & 0x00ffffff) | (old & 0xff000000));
}

QImage Picture::DrawnImage() const
{
    if (IsNull()) return {};
    if (mData->transparent != 1) return mData->image;
    // The copy detaches on the first scanLine() call, so the stored pixels stay white.
    QImage out = mData->image;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] & 0x00ffffff) == 0x00ffffff) row[x] = 0;
    }
    return out;
}

const QImage& Picture::Image() const { return mData ? mData->image : kNoImage; }

}  // namespace platform
