// Fuzz target over the conversion of a binary property list to XML and over the names an
// older backup's manifest lists: the names are read from the converted form, as the import
// reads them, and from the bytes themselves, as a manifest written by hand would give them.
#include "import/SyncModule.h"
#include "platform/PropertyList.h"

#include <cstdint>
#include <cstdlib>

namespace {

void readNames(const QByteArray& manifest)
{
    for (const char* id : {"com.zembrolt.Zembrolt", "com.zembrolt.ZembroltPro"}) {
        const SyncModule::ManifestNames found = SyncModule::ReadManifestNames(manifest, id);
        if (found.appPointer == 0 && !found.names.isEmpty()) std::abort();
        if (found.names.size() > manifest.size() + 1) std::abort();
        for (const QString& name : found.names)
            for (const QChar c : name)
                if (c.unicode() < 0x20 || c.unicode() == 0x7f) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray xml;
    const QString error = platform::PropertyList::BinaryToXml(bytes, xml);
    if (error.isEmpty() != !xml.isEmpty()) std::abort();
    if (!xml.isEmpty() && !xml.startsWith("<?xml")) std::abort();
    readNames(xml);
    readNames(bytes);
    return 0;
}
