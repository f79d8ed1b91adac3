#include "platform/PropertyList.h"

#include "platform/FolderItem.h"

#include <QFile>
#include <QFileInfo>

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::PropertyList {

namespace {
// A property list is a small file; a larger one is refused rather than read whole.
constexpr qint64 kLimit = 64 * 1024 * 1024;
// libplist copies an object for every reference to it, so a few shared objects can stand
// for a tree far larger than the file; the tree it would build, and its XML form, are
// bounded as the file is.
constexpr quint64 kMaxExpanded = 2 * quint64(kLimit);
// What one object of the tree costs beyond its content and its indentation in the XML,
// roughly as libplist keeps and writes it.
constexpr quint64 kNodeCost = 32;
constexpr quint32 kMaxObjects = 4 * 1024 * 1024;
static_assert(kMaxExpanded + 1 <= 0xFFFFFFFFu);
// libplist's time and memory go by the objects of the tree it builds, every reference to a
// shared object counted again: real lists hold a few thousand.
constexpr quint64 kMaxVisits = 50'000;
// The tree's content beyond its objects stays near the file's own size: shared strings are
// common, a large piece of data many times over is no real list.
quint64 maxExpanded(qint64 size) { return std::min(kMaxExpanded, 4 * quint64(size) + kNodeCost * kMaxVisits); }

struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};

quint64 bigEndian(const QByteArray& b, qint64 at, int width)
{
    quint64 v = 0;
    for (int k = 0; k < width; ++k) v = (v << 8) | quint8(b[qsizetype(at + k)]);
    return v;
}

enum class Shape { Ok, Damaged, TooDeep, TooLarge };

// Walks the object graph of a binary property list on its bytes, without recursion: the
// depth of its nesting and the size of the tree libplist would make of it.
class Checker {
public:
    explicit Checker(const QByteArray& bytes) : mBytes(bytes), mMaxCost(maxExpanded(bytes.size())) {}

    Shape Check()
    {
        const qint64 size = mBytes.size();
        if (size < 8 + 32) return Shape::Damaged;
        const qint64 trailer = size - 32;
        mOffsetSize = quint8(mBytes[qsizetype(trailer + 6)]);
        mRefSize = quint8(mBytes[qsizetype(trailer + 7)]);
        const quint64 count = bigEndian(mBytes, trailer + 8, 8);
        const quint64 top = bigEndian(mBytes, trailer + 16, 8);
        mTable = bigEndian(mBytes, trailer + 24, 8);
        if (mOffsetSize < 1 || mOffsetSize > 8 || mRefSize < 1 || mRefSize > 8) return Shape::Damaged;
        if (count == 0 || top >= count || mTable < 8 || mTable >= quint64(trailer)) return Shape::Damaged;
        if (count > (quint64(trailer) - mTable) / mOffsetSize) return Shape::Damaged;
        if (count > kMaxObjects) return Shape::TooLarge;
        mCount = quint32(count);
        mDepth.assign(mCount, 0);
        mNodes.assign(mCount, 0);
        mCost.assign(mCount, 0);
        return walk(quint32(top));
    }

private:
    static constexpr quint16 kOpen = 0xFFFF;   // on the path being walked

    struct Frame {
        quint32 object;
        qint64 refs;        // position of the references
        quint64 refCount;
        quint64 next = 0;   // the next reference to follow
        quint16 depth = 1;
        quint64 nodes = 1;   // of the subtree
        quint64 cost = 0;    // of the subtree, its indentation counted from this object
    };

    static quint64 capped(quint64 a, quint64 b) { return std::min(kMaxExpanded + 1, a + b); }

    // A child's subtree joins its parent's, one level further in.
    Shape adopt(Frame& parent, quint16 depth, quint64 nodes, quint64 cost) const
    {
        parent.depth = std::max<quint16>(parent.depth, quint16(depth + 1));
        parent.nodes = capped(parent.nodes, nodes);
        parent.cost = capped(parent.cost, capped(cost, nodes));
        if (parent.depth > kMaxNesting) return Shape::TooDeep;
        if (parent.nodes > kMaxVisits || parent.cost > mMaxCost) return Shape::TooLarge;
        return Shape::Ok;
    }

    // Where the object lies, its marker, and for a container where its references lie.
    bool open(quint32 object, Frame& frame, quint64& leafCost)
    {
        const quint64 at = bigEndian(mBytes, qint64(mTable) + qint64(object) * mOffsetSize, mOffsetSize);
        if (at < 8 || at >= mTable) return false;
        const quint8 marker = quint8(mBytes[qsizetype(at)]);
        const int type = marker >> 4;
        quint64 length = marker & 0x0F;
        quint64 after = at + 1;
        const bool counted = type == 0x4 || type == 0x5 || type == 0x6 || type == 0x7 || type >= 0xA;
        if (counted && length == 0x0F) {
            if (after >= mTable) return false;
            const quint8 intMarker = quint8(mBytes[qsizetype(after)]);
            const int width = 1 << (intMarker & 0x0F);
            if ((intMarker >> 4) != 0x1 || width > 8 || after + 1 + quint64(width) > mTable) return false;
            length = bigEndian(mBytes, qint64(after + 1), width);
            after += 1 + quint64(width);
        }
        frame = {object, qint64(after), 0};
        leafCost = kNodeCost;
        if (type == 0xA || type == 0xB || type == 0xC || type == 0xD) {
            const quint64 refs = type == 0xD ? 2 * length : length;
            if (length > mTable || refs > (mTable - after) / mRefSize) return false;
            frame.refCount = refs;
        } else if (counted) {
            leafCost += std::min<quint64>(length, kMaxExpanded) * (type == 0x6 ? 2 : 1);
        }
        return true;
    }

    Shape walk(quint32 top)
    {
        std::vector<Frame> path;
        quint64 cost = 0;
        Frame frame{};
        if (!open(top, frame, cost)) return Shape::Damaged;
        frame.cost = cost;
        mDepth[top] = kOpen;
        path.push_back(frame);
        while (!path.empty()) {
            Frame& f = path.back();
            if (f.next == f.refCount) {
                mDepth[f.object] = f.depth;
                mNodes[f.object] = quint32(f.nodes);
                mCost[f.object] = quint32(f.cost);
                const Frame done = f;
                path.pop_back();
                if (path.empty()) break;
                if (const Shape shape = adopt(path.back(), done.depth, done.nodes, done.cost); shape != Shape::Ok)
                    return shape;
                continue;
            }
            const quint64 child = bigEndian(mBytes, f.refs + qint64(f.next * mRefSize), mRefSize);
            ++f.next;
            if (child >= mCount) return Shape::Damaged;
            const quint16 known = mDepth[quint32(child)];
            if (known == kOpen) return Shape::Damaged;   // a list that contains itself
            if (known != 0) {
                if (const Shape shape = adopt(f, known, mNodes[quint32(child)], mCost[quint32(child)]); shape != Shape::Ok)
                    return shape;
                continue;
            }
            if (path.size() >= size_t(kMaxNesting)) return Shape::TooDeep;
            Frame next{};
            if (!open(quint32(child), next, cost)) return Shape::Damaged;
            next.cost = cost;
            mDepth[quint32(child)] = kOpen;
            path.push_back(next);
        }
        return Shape::Ok;
    }

    const QByteArray& mBytes;
    const quint64 mMaxCost;
    quint8 mOffsetSize = 0;
    quint8 mRefSize = 0;
    quint64 mTable = 0;
    quint32 mCount = 0;
    std::vector<quint16> mDepth;   // 0: not walked yet
    std::vector<quint32> mNodes;   // both capped just above kMaxExpanded
    std::vector<quint32> mCost;
};
}  // namespace

QString BinaryToXml(const QByteArray& bytes, QByteArray& xml)
{
    xml.clear();
    if (bytes.size() < 8 || !bytes.startsWith("bplist")) return QStringLiteral("not a binary property list");
    if (bytes.size() > kLimit) return QStringLiteral("file too large");
    switch (Checker(bytes).Check()) {
    case Shape::Ok:
        break;
    case Shape::Damaged:
        return QStringLiteral("the binary property list is damaged");
    case Shape::TooDeep:
        return QStringLiteral("the binary property list is nested more than %1 levels deep").arg(kMaxNesting);
    case Shape::TooLarge:
        return QStringLiteral("the binary property list stands for more data than a property list may hold");
    }

    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    const std::unique_ptr<void, PlistFree> owner(root);
    if (!root) return QStringLiteral("the binary property list is damaged");

    char* text = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &text, &length);
    if (!text) return QStringLiteral("cannot be written as XML");
    xml = QByteArray(text, qsizetype(length));
    plist_to_xml_free(text);
    return {};
}

QString ConvertBinaryToXml(const QString& sourcePath, const QString& destinationPath)
{
    const QFileInfo info(sourcePath);
    if (!info.exists()) return QStringLiteral("%1: file does not exist").arg(sourcePath);
    if (!info.isFile()) return QStringLiteral("%1: not a regular file").arg(sourcePath);
    if (info.size() > kLimit) return QStringLiteral("%1: file too large").arg(sourcePath);
    QFile in(sourcePath);
    if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("%1: %2").arg(sourcePath, in.errorString());
    QByteArray text;
    const QString error = BinaryToXml(in.read(kLimit + 1), text);
    if (!error.isEmpty()) return sourcePath + QStringLiteral(": ") + error;

    FolderItem out(destinationPath);
    if (!out.ReplaceWith(text)) return QStringLiteral("%1: %2").arg(destinationPath, out.LastErrorText());
    return {};
}

}  // namespace platform::PropertyList
