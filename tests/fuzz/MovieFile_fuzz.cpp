// Fuzz target over the movie reader and writer: open the bytes as a file, read everything
// the program reads, edit and commit (on the copy), and open the result again.
#include "platform/MovieFile.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using platform::MovieFile;

namespace {

QString scratchFile()
{
    static const QString path = [] {
        QString dir = QDir::tempPath() + QStringLiteral("/zb-fuzz-XXXXXX");
        QByteArray t = QFile::encodeName(dir);
        if (!mkdtemp(t.data())) std::abort();
        return QFile::decodeName(t) + QStringLiteral("/input.mov");
    }();
    return path;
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
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    auto m = MovieFile::Open(path);
    if (m) {
        readEverything(*m);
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
        }
        if (again) readEverything(*again);
    }
    return 0;
}
