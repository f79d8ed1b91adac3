// Fuzz target over the movie reader and writer: open the bytes as a file, read everything
// the program reads, decode the sound, edit and commit (on the copy), and open the result
// again; and make the bytes whole as a leftover capture would be.
#include "platform/AudioDecoder.h"
#include "platform/AudioStream.h"
#include "platform/CaptureEncoder.h"
#include "platform/MovieFile.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <vector>

using platform::MovieFile;

namespace {

QString scratchDir()
{
    static const QString dir = [] {
        QByteArray t = QFile::encodeName(QDir::tempPath() + QStringLiteral("/zb-fuzz-XXXXXX"));
        if (!mkdtemp(t.data())) std::abort();
        return QFile::decodeName(t);
    }();
    return dir;
}

QString scratchFile() { return scratchDir() + QStringLiteral("/input.mov"); }

void writeFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(reinterpret_cast<const char*>(data), qint64(size));
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The top-level atoms of a well-formed file (empty when it is not one).
struct Top {
    QByteArray type;
    qint64 offset, size;
};
std::vector<Top> topAtoms(const QByteArray& d)
{
    std::vector<Top> out;
    qint64 at = 0;
    while (at < d.size()) {
        if (d.size() - at < 8) return {};
        quint64 size = qFromBigEndian<quint32>(d.constData() + at);
        if (size == 1) size = d.size() - at >= 16 ? qFromBigEndian<quint64>(d.constData() + at + 8) : 0;
        else if (size == 0) size = quint64(d.size() - at);
        if (size < 8 || size > quint64(d.size() - at)) return {};
        out.push_back({d.mid(at + 4, 4), at, qint64(size)});
        at += qint64(size);
    }
    return out;
}

// A commit rewrites only the header and free space: every other atom keeps its place and
// its bytes (a size that said "to the end" may be given its value).
void checkOtherAtomsKept(const QByteArray& before, const QByteArray& after)
{
    for (const Top& a : topAtoms(before)) {
        if (a.type == "moov" || a.type == "free" || a.type == "skip") continue;
        if (after.size() < a.offset + a.size || after.mid(a.offset + 4, a.size - 4) != before.mid(a.offset + 4, a.size - 4))
            std::abort();
    }
}

void readEverything(const MovieFile& m)
{
    volatile double sink = m.Duration();
    for (int t = 0; t <= m.TrackCount() + 1; ++t) {
        sink = sink + m.TrackMediaType(t).size() + m.TrackVolume(t) + m.TrackTreble(t) + m.TrackBass(t);
        const auto f = m.Format(t);
        sink = sink + f.sampleRate + f.channels + f.codec.size();
    }
    for (const char* type : {"\xA9" "ed1", "\xA9" "inf", "\xA9" "nam", "\xA9" "ed2"}) {
        const QByteArray ty(type);
        for (int i = 0; i <= m.UserDataCount(ty) + 1; ++i)
            sink = sink + m.GetUserData(ty, i).size() + m.GetUserDataText(ty, i).size();
    }
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = scratchFile();
    writeFile(path, data, size);
    const QByteArray before = readFile(path);
    static const char* const kinds[] = {"mov", "wav", "caf", "aiff"};
    auto m = MovieFile::Open(path);
    if (m) {
        readEverything(*m);
        const bool wasFragmented = m->IsFragmented();
        platform::PcmBuffer pcm;
        platform::AudioDecoder::Decode(path, QString::fromLatin1(kinds[int(m->FileKind())]), pcm);
        // As the player reads it: the first block, then the last one going backwards.
        if (auto stream = platform::AudioStream::Open(path, QString::fromLatin1(kinds[int(m->FileKind())]), m->Duration())) {
            stream->WaitForBlock(0, 2000);
            const qint64 last = std::max<qint64>(0, stream->Frames() - 1);
            stream->SetHead(double(last), false);
            stream->WaitForBlock(last / platform::AudioStream::BlockFrames, 2000);
        }
        const int sound = m->SoundTrack(1);
        m->SetUserDataText("\xA9" "ed1", 1, QStringLiteral("fuzzed description"));
        m->SetUserDataText("\xA9" "inf", 2, QString(300, QChar(0x00E9)));
        if (sound) {
            m->SetTrackVolume(sound, 320);
            m->SetTrackTreble(sound, -85);
            m->SetTrackBass(sound, 170);
        }
        m->DeleteVideoTracks();
        const bool committed = m->CommitChanges();
        auto again = MovieFile::Open(path);
        // What a commit wrote must open again and hold the edit.
        if (committed && m->IsEditable()) {
            if (!again || again->GetUserDataText("\xA9" "ed1", 1) != QStringLiteral("fuzzed description")) std::abort();
            // A fragmented movie is made whole first (its fragments' headers become free
            // space, a cut-off last one goes); any other keeps all but header and free space.
            if (again->IsFragmented()) std::abort();
            if (!wasFragmented) checkOtherAtomsKept(before, readFile(path));
        }
        if (again) readEverything(*again);
    }

    // The same bytes as a leftover capture: whatever is made of them is a movie that opens.
    const QString capture = scratchDir() + QStringLiteral("/.movie.mov.capture");
    const QString movie = scratchDir() + QStringLiteral("/movie.mov");
    writeFile(capture, data, size);
    QFile::remove(movie);
    if (platform::CaptureEncoder::MakeWhole(capture, movie, true) == 0 && !MovieFile::Open(movie)) std::abort();
    QFile::remove(capture);
    QFile::remove(movie);
    return 0;
}
