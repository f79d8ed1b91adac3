// Fuzz target over the update file's reader and the version comparison: the input is a
// reply; its values are read, and the versions found are compared with each other and
// with fixed ones. The comparison must be a consistent order.
#include "help/UpdateReply.h"

#include <cstdint>
#include <cstdlib>

using namespace UpdateReply;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString reply = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString version = returnValue(reply, QStringLiteral("CurrentVersion"));
    const QString description = returnValue(reply, QStringLiteral("Description"));
    const QString free = returnValue(reply, QStringLiteral("Free"));
    const QString url = returnValue(reply, QStringLiteral("DownloadURLOSX"));
    for (const QString& v : {version, description, free, url})
        if (v.size() > reply.size() || (!v.isEmpty() && !reply.contains(v))) std::abort();
    const QString others[] = {QStringLiteral("2.0.0.0"), QStringLiteral("2.0.10"), description, free, url};
    if (CompareVersions(version, version) != 0) std::abort();
    for (const QString& o : others) {
        const int ab = CompareVersions(version, o), ba = CompareVersions(o, version);
        if (ab != -ba) std::abort();
        if (IsNewer(o, version) != (ab > 0 && !version.trimmed().isEmpty())) std::abort();
        for (const QString& p : others)
            if (ab <= 0 && CompareVersions(o, p) <= 0 && CompareVersions(version, p) > 0) std::abort();
    }
    return 0;
}
