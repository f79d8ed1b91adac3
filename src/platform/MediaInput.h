#pragma once
// How every file is opened for FFmpeg: as the one container kind the caller expects, never
// by sniffing its content, from local files only and without following references to
// other files or playlists.

#include <QString>

struct AVDictionary;
struct AVFormatContext;
struct AVInputFormat;

namespace platform::MediaInput {

// The demuxer of a kind we read: "mov" (QuickTime, MPEG-4, m4a), "wav", "aiff" or "caf";
// nullptr for any other name.
const AVInputFormat* Format(const char* kind);
// The options every open takes (the caller frees them with av_dict_free).
AVDictionary* Options();
// Opens path as that kind: 0, or a negative FFmpeg error (AVERROR_DEMUXER_NOT_FOUND for a
// kind we do not read).
int Open(AVFormatContext** ctx, const QString& path, const QString& kind);

}  // namespace platform::MediaInput
