// Fuzz target over an older backup's ".mdbackup" readers: the test window and the names
// taken from it, the trailer and offset table, and the data object found through it,
// whose content is copied out as the import copies it.
#include "import/SyncModule.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

using namespace SyncModule;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const QByteArray window = TestWindow(file);
    if (window.size() > kTestWindowBytes) std::abort();
    const QByteArray phone = PhoneName(window);
    if (!phone.isEmpty()) {
        const QString name = ImportNameFromPhone(phone);
        if (!name.startsWith(QStringLiteral("011")) || name.contains(QLatin1Char('/')) || name.contains(QChar(0))) std::abort();
        volatile qsizetype title = ProgressTitle(name).size();
        (void)title;
    }
    const OffsetTable table = ReadOffsetTable(file);
    if (table.offsets.size() > size) std::abort();
    const DataObjectScan scan = FindDataObject(file, table.offsets);
    if (!scan.found) return 0;
    const DataObjectContent content = ReadDataObjectContent(file, scan.scanned.back().position);
    if (content.status != DataObjectContent::Status::Ok) return 0;
    if (content.contentPosition < 0 || content.contentPosition + qint64(content.length) > qint64(size)) std::abort();
    if (!file.seek(content.contentPosition)) std::abort();
    qint64 copied = 0;
    while (copied < qint64(content.length)) {
        const QByteArray chunk = file.read(std::min<qint64>(65536, qint64(content.length) - copied));
        if (chunk.isEmpty()) std::abort();
        copied += chunk.size();
    }
    return 0;
}
