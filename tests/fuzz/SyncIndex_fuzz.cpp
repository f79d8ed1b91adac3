// Fuzz target over the newer backup index readers: the input's first two bytes give the
// length of the "Manifest.mbdx" part, the rest is "Manifest.mbdb". Everything the import
// reads of a record is read, and every name it would write is formed.
#include "import/SyncModule.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

using namespace SyncModule;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = (quint8(all[0]) << 8) | quint8(all[1]);
    QByteArray indexBytes = all.mid(2, split), detailBytes = all.mid(2 + split);
    QBuffer index(&indexBytes), details(&detailBytes);
    index.open(QIODevice::ReadOnly);
    details.open(QIODevice::ReadOnly);
    volatile bool headers = HeaderHasMagic(index, "mbdx") && HeaderHasMagic(details, "mbdb");
    (void)headers;
    IndexReader reader(index, details);
    const auto count = reader.ReadRecordCount();
    if (!count) return 0;
    for (quint32 i = 1; i <= *count && i != 0; ++i) {
        IndexRecord record;
        if (reader.Next(record) != IndexReader::Step::Record) break;
        if (record.key.size() != 20 || KeyText(record.key).size() != 40) std::abort();
        if (!ContainsNoCase(record.domain, "Zembrolt")) continue;
        const auto path = reader.ReadPath();
        if (!path) break;
        QString name = NameFromBytes(RecordingNameFromPath(*path));
        FixRecordingFilename(name);
        name = ChannelElevenName(name);
        // A name from a backup is always one component.
        if (name.contains(QLatin1Char('/')) || name.contains(QChar(0))) std::abort();
    }
    return 0;
}
