#include "platform/MediaInput.h"

#include "platform/FolderItem.h"

#include <QFile>
#include <sys/stat.h>

#include "platform/FFmpeg.h"

#include <cstring>

namespace platform::MediaInput {

const AVInputFormat* Format(const char* kind)
{
    for (const char* known : {"mov", "wav", "aiff", "caf"})
        if (std::strcmp(kind, known) == 0) return av_find_input_format(known);
    return nullptr;
}

AVDictionary* Options()
{
    AVDictionary* o = nullptr;
    av_dict_set(&o, "protocol_whitelist", "file", 0);
    // QuickTime data references may name other files; none is ever opened.
    av_dict_set(&o, "enable_drefs", "0", 0);
    av_dict_set(&o, "use_absolute_path", "0", 0);
    return o;
}

int Open(AVFormatContext** ctx, const QString& path, const QString& kind)
{
    const AVInputFormat* format = Format(kind.toLatin1().constData());
    if (!format) return AVERROR_DEMUXER_NOT_FOUND;
    // A FIFO or a device would block the open for good: only regular files are read.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return AVERROR(EINVAL);
    AVDictionary* o = Options();
    // "file:" keeps a name with a colon from being taken for another protocol.
    const int r = avformat_open_input(ctx, (QByteArrayLiteral("file:") + QFile::encodeName(path)).constData(), format, &o);
    av_dict_free(&o);
    return r;
}

}  // namespace platform::MediaInput
