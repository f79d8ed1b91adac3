#include "platform/PropertyList.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <plist/plist.h>

#include <memory>

namespace platform::PropertyList {

namespace {
// A property list is a small file; a larger one is refused rather than read whole.
constexpr qint64 kLimit = 64 * 1024 * 1024;

struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
}  // namespace

QString ConvertBinaryToXml(const QString& sourcePath, const QString& destinationPath)
{
    const QFileInfo info(sourcePath);
    if (!info.exists()) return QStringLiteral("%1: file does not exist").arg(sourcePath);
    if (!info.isFile()) return QStringLiteral("%1: not a regular file").arg(sourcePath);
    if (info.size() > kLimit) return QStringLiteral("%1: file too large").arg(sourcePath);
    QFile in(sourcePath);
    if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("%1: %2").arg(sourcePath, in.errorString());
    const QByteArray bytes = in.read(kLimit + 1);
    if (bytes.size() < 8 || !bytes.startsWith("bplist")) return QStringLiteral("%1: not a binary property list").arg(sourcePath);

    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    const std::unique_ptr<void, PlistFree> owner(root);
    if (!root) return QStringLiteral("%1: the binary property list is damaged").arg(sourcePath);

    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    if (!xml) return QStringLiteral("%1: cannot be written as XML").arg(sourcePath);
    const QByteArray text(xml, qsizetype(length));
    plist_to_xml_free(xml);

    QSaveFile out(destinationPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return QStringLiteral("%1: %2").arg(destinationPath, out.errorString());
    return {};
}

}  // namespace platform::PropertyList
