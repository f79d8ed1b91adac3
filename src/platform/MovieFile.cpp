/*
 * Reads and edits movie files as trees of atoms, and treats WAVE, CAF and AIFF files as a single
 * sound track. Open scans the top level, parses the movie header into mMoov and, for a fragmented
 * movie, adds up the fragments for the duration. The setters change mMoov through addEdit, which
 * also queues the change; CommitChanges makes a fragmented movie whole, reads the header from disk
 * anew, replays the queue on it and has placeMoov write the result. A new header is written under
 * the type "free" and synced before its type is switched, so the earlier one stays in force until
 * then.
 */
#include "platform/MovieFile.h"

#include "platform/AudioDecoder.h"
#include "platform/FolderItem.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <cmath>
#include <cstring>
#include <iconv.h>
#include <unistd.h>

namespace platform {

// A track as this object knows it: found again by its ID after a re-read.
struct MovieFile::Track {
    // An ID rather than a pointer, because the atoms live in vectors that move them, and
    // CommitChanges replaces the whole tree.
    quint32 id = 0;
};

namespace {

constexpr qint64 MaxMoovSize = 64 * 1024 * 1024;   // far beyond any sound movie's header
constexpr quint16 Utf8Language = 0x55C4;
const QByteArray ToneType = QByteArrayLiteral("tone");   // our track-level treble and bass

// Types listed here are parsed into children; others keep their payload as raw bytes, which
// serialize writes back unchanged.
bool isContainer(const QByteArray& t)
{
    static const char* const kinds[] = {"moov", "trak", "mdia", "minf", "stbl", "udta", "edts", "dinf", "mvex", "moof", "traf"};
    return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return t == k; });
}

bool isTopLevelType(const QByteArray& t)
{
    static const char* const kinds[] = {"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot", "uuid", "junk", "PICT", "pict"};
    return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return t == k; });
}

// The readers return 0 past the end of the data, so a missing field looks like a zero one. Callers
// that must tell the two apart check the size themselves.
quint16 be16(const QByteArray& d, qint64 at) { return at + 2 <= d.size() ? qFromBigEndian<quint16>(d.constData() + at) : 0; }
quint32 be32(const QByteArray& d, qint64 at) { return at + 4 <= d.size() ? qFromBigEndian<quint32>(d.constData() + at) : 0; }
quint64 be64(const QByteArray& d, qint64 at) { return at + 8 <= d.size() ? qFromBigEndian<quint64>(d.constData() + at) : 0; }
void put16(QByteArray& d, qint64 at, quint16 v) { if (at + 2 <= d.size()) qToBigEndian(v, d.data() + at); }
QByteArray u32(quint32 v) { QByteArray b(4, 0); qToBigEndian(v, b.data()); return b; }
QByteArray u16(quint16 v) { QByteArray b(2, 0); qToBigEndian(v, b.data()); return b; }

// Parses the atoms of data[begin, end) as children of parent; every size must fit its parent.
bool parseChildren(const QByteArray& data, qint64 begin, qint64 end, MovieFile::Atom& parent, QString* error, int depth)
{
    // Bounds the recursion: callers start at depth 0, depth 16 is still parsed and depth 17 is
    // refused.
    if (depth > 16) {
        if (error) *error = QStringLiteral("The movie's atoms nest too deeply.");
        return false;
    }
    qint64 at = begin;
    while (at < end) {
        const qint64 left = end - at;
        // Fewer than 8 bytes cannot hold a size and a type. They are kept as the parent's trailer
        // so that serialize can put them back, for example the 4 zero bytes that may end a
        // QuickTime udta.
        if (left < 8) {
            parent.trailer = data.mid(at, left);
            return true;
        }
        quint64 size = be32(data, at);
        const QByteArray type = data.mid(at + 4, 4);
        int header = 8;
        if (size == 0) {
            if (type == QByteArray(4, '\0')) {   // a terminator: the rest belongs to it
                parent.trailer = data.mid(at, left);
                return true;
            }
            size = quint64(left);
        } else if (size == 1) {
            if (left < 16) {
                if (error) *error = QStringLiteral("An atom's 64-bit size is cut off.");
                return false;
            }
            size = be64(data, at + 8);
            header = 16;
        }
        // A size below the header's would keep the loop from advancing properly, and one beyond
        // left would reach past the parent's end. With 100 bytes left, a size of 101 is refused.
        if (size < quint64(header) || size > quint64(left)) {
            if (error) *error = QStringLiteral("The atom '%1' claims %2 bytes where its parent has %3.")
                                    .arg(QString::fromLatin1(type)).arg(size).arg(left);
            return false;
        }
        MovieFile::Atom a;
        a.type = type;
        a.offset = at;
        a.size = qint64(size);
        a.header = header;
        // Children of a udta are user-data items, so one that happens to be named like a container
        // stays raw there. A udta itself is opened at whatever level it stands.
        if (isContainer(type) && parent.type != "udta") {
            a.container = true;
            if (!parseChildren(data, at + header, at + qint64(size), a, error, depth + 1)) return false;
        } else if (type == "udta") {
            a.container = true;
            if (!parseChildren(data, at + header, at + qint64(size), a, error, depth + 1)) return false;
        } else {
            a.data = data.mid(at + header, qint64(size) - header);
        }
        parent.children.push_back(std::move(a));
        at += qint64(size);
    }
    return true;
}

// Rebuilds an atom from its children upwards, so sizes are computed anew and need no upkeep after
// an edit. An atom read with a 16-byte header comes out with an 8-byte one, since the size is
// written in 32 bits.
QByteArray serialize(const MovieFile::Atom& a)
{
    QByteArray body;
    if (a.container) {
        for (const auto& c : a.children) body += serialize(c);
        body += a.trailer;
    } else {
        body = a.data;
    }
    return u32(quint32(body.size() + 8)) + a.type + body;
}

// The pointer leads into the vector of children; adding or erasing a child of the same parent can
// make it invalid.
MovieFile::Atom* child(MovieFile::Atom& a, const char* type)
{
    for (auto& c : a.children)
        if (c.type == type) return &c;
    return nullptr;
}
const MovieFile::Atom* child(const MovieFile::Atom& a, const char* type)
{
    for (const auto& c : a.children)
        if (c.type == type) return &c;
    return nullptr;
}
const MovieFile::Atom* path(const MovieFile::Atom& a, std::initializer_list<const char*> types)
{
    const MovieFile::Atom* at = &a;
    for (const char* t : types)
        if (!(at = child(*at, t))) return nullptr;
    return at;
}

std::vector<MovieFile::Atom*> traks(MovieFile::Atom& moov)
{
    std::vector<MovieFile::Atom*> out;
    for (auto& c : moov.children)
        if (c.type == "trak") out.push_back(&c);
    return out;
}

// Version 0 of the track header has two 32-bit times after the 4 bytes of version and flags, so
// the ID is at 4 + 4 + 4 = 12; version 1 has 64-bit times, which puts it at 4 + 8 + 8 = 20. A
// track without a header gives 0.
quint32 trackId(const MovieFile::Atom& trak)
{
    const auto* tkhd = child(trak, "tkhd");
    if (!tkhd) return 0;
    return be32(tkhd->data, tkhd->data.size() > 0 && tkhd->data[0] == 1 ? 20 : 12);
}

// The subtype stands at byte 8 of the handler, after version and flags and the component type:
// "soun" for sound, "vide" for video. Empty when the handler is missing or short.
QByteArray mediaType(const MovieFile::Atom& trak)
{
    const auto* hdlr = path(trak, {"mdia", "hdlr"});
    return hdlr && hdlr->data.size() >= 12 ? hdlr->data.mid(8, 4) : QByteArray();
}

// The volume lies 12 bytes further in version 1, because its two times and its duration take 8
// bytes each instead of 4.
int volumeOffset(const QByteArray& tkhd) { return tkhd.size() > 0 && tkhd[0] == 1 ? 48 : 36; }

MovieFile::Atom* trakById(MovieFile::Atom& moov, quint32 id)
{
    for (auto* t : traks(moov))
        if (trackId(*t) == id) return t;
    return nullptr;
}

// The treble and bass item of a track: version byte, a pad byte, two signed 16-bit values.
std::pair<int, int> tone(const MovieFile::Atom& trak)
{
    const auto* udta = child(trak, "udta");
    const auto* item = udta ? child(*udta, "tone") : nullptr;
    if (!item || item->data.size() < 6) return {0, 0};
    // Going through qint16 restores the sign: the bytes FF CE are 65486 unsigned and become -50.
    return {qint16(be16(item->data, 2)), qint16(be16(item->data, 4))};
}

// Creates the track's udta and the tone item where they are missing, and takes the new element's
// address after push_back, which may have moved the others. Treble -50 and bass 20 are stored as
// 00 00 FF CE 00 14.
void setTone(MovieFile::Atom& trak, int treble, int bass)
{
    auto* udta = child(trak, "udta");
    if (!udta) {
        MovieFile::Atom u;
        u.type = "udta";
        u.container = true;
        trak.children.push_back(std::move(u));
        udta = &trak.children.back();
    }
    auto* item = child(*udta, "tone");
    if (!item) {
        MovieFile::Atom t;
        t.type = ToneType;
        udta->children.push_back(std::move(t));
        item = &udta->children.back();
    }
    item->data = QByteArray(2, '\0') + u16(quint16(qint16(treble))) + u16(quint16(qint16(bass)));
}

QString fromMacRoman(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "MACINTOSH");
    if (cd == iconv_t(-1)) return QString::fromLatin1(bytes);
    QByteArray out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1)) {
            if (errno != EILSEQ && errno != EINVAL) break;
            ++in;   // a byte the table lacks: skip it
            --inLeft;
        }
    }
    iconv_close(cd);
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

// One top-level atom of the file.
struct TopAtom {
    QByteArray type;
    qint64 offset = 0;
    qint64 size = 0;
    bool toEnd = false;      // size 0: runs to the end of the file
    bool truncated = false;  // claims more than the file holds
};

// Walks the file's top level. A cut-off last atom is allowed only when tolerant.
bool scanTop(QFile& f, std::vector<TopAtom>& out, bool tolerant, QString* error)
{
    // Reads headers only and seeks from atom to atom, so the cost depends on their number, not on
    // the length of the sound. CommitChanges scans strictly before it places a header, while the
    // tolerant form lets recordings that were cut off be read.
    const qint64 len = f.size();
    qint64 at = 0;
    while (at < len) {
        if (len - at < 8) {
            if (tolerant) return true;   // trailing bytes after the last atom
            if (error) *error = QStringLiteral("The movie ends with %1 stray bytes.").arg(len - at);
            return false;
        }
        f.seek(at);
        const QByteArray h = f.read(16);
        TopAtom a;
        a.type = h.mid(4, 4);
        a.offset = at;
        quint64 size = be32(h, 0);
        int header = 8;
        if (size == 1) {
            if (h.size() < 16) {
                if (error) *error = QStringLiteral("An atom's 64-bit size is cut off.");
                return false;
            }
            size = be64(h, 8);
            header = 16;
        } else if (size == 0) {
            size = quint64(len - at);
            a.toEnd = true;
        }
        if (size < quint64(header)) {
            if (error) *error = QStringLiteral("The atom '%1' has an impossible size.").arg(QString::fromLatin1(a.type.toHex()));
            return false;
        }
        if (size > quint64(len - at)) {
            // A cut-off free atom passes even the strict scan: placeMoov appends the new header
            // under that type, so an interrupted append can leave exactly this, and CommitChanges
            // must get past the scan to remove it.
            if (!tolerant && a.type != "free") {
                if (error) *error = QStringLiteral("The atom '%1' claims %2 bytes; the file has %3 left.")
                                        .arg(QString::fromLatin1(a.type)).arg(size).arg(len - at);
                return false;
            }
            a.truncated = true;
            size = quint64(len - at);
        }
        a.size = qint64(size);
        out.push_back(a);
        at += a.size;
    }
    return true;
}

// The system's reason for the last write or sync here that failed.
int lastWriteError = 0;

bool syncFile(QFile& f)
{
    // Cleared first, so that an older errno is not reported as the reason; if the failure sets
    // none, EIO takes its place.
    errno = 0;
    if (f.flush() && ::fsync(f.handle()) == 0) return true;
    lastWriteError = errno ? errno : EIO;
    return false;
}

bool writeAt(QFile& f, qint64 at, const QByteArray& bytes)
{
    errno = 0;
    if (f.seek(at) && f.write(bytes) == bytes.size()) return true;
    lastWriteError = errno ? errno : EIO;
    return false;
}

QString cannotWrite() { return QStringLiteral("The movie cannot be written: ") + FolderItem::ErrorText(lastWriteError); }

// Reads the first moov of an open file (a reader takes the first one, as FFmpeg does).
bool readMoov(QFile& f, const std::vector<TopAtom>& top, QByteArray& bytes, QString* error)
{
    for (const auto& a : top) {
        if (a.type != "moov") continue;
        if (a.truncated) {
            if (error) *error = QStringLiteral("The movie header is cut off.");
            return false;
        }
        if (a.size > MaxMoovSize) {
            if (error) *error = QStringLiteral("The movie header is implausibly large.");
            return false;
        }
        f.seek(a.offset);
        bytes = f.read(a.size);
        if (bytes.size() != a.size) {
            if (error) *error = QStringLiteral("The movie header could not be read.");
            return false;
        }
        return true;
    }
    if (error) *error = QStringLiteral("The file holds no movie header.");
    return false;
}

bool parseMoov(const QByteArray& bytes, MovieFile::Atom& moov, QString* error)
{
    MovieFile::Atom root;
    if (!parseChildren(bytes, 0, bytes.size(), root, error, 0)) return false;
    if (root.children.size() != 1 || root.children[0].type != "moov") {
        if (error) *error = QStringLiteral("The movie header is malformed.");
        return false;
    }
    // A track without its header or media is none a reader can make sense of, and FFmpeg
    // spends seconds on one in a file of a few kilobytes.
    for (const auto& t : root.children[0].children) {
        if (t.type != "trak") continue;
        const MovieFile::Atom* mdia = child(t, "mdia");
        if (!child(t, "tkhd") || !mdia || !child(*mdia, "mdhd") || !child(*mdia, "hdlr")) {
            if (error) *error = QStringLiteral("A track of the movie has no header or no media.");
            return false;
        }
    }
    // Moved out only after the checks, so on failure the caller's moov is untouched.
    moov = std::move(root.children[0]);
    return true;
}

// Writes a new movie header into the file and frees the old one(s). It goes into a run of
// free atoms that it fills exactly or leaves room in for a free atom, else (when allowed)
// at the end of the file. Every step leaves a file that opens.
bool placeMoov(QFile& f, const std::vector<TopAtom>& top, const QByteArray& bytes, bool append,
               const std::function<void(int)>& step, QString* error)
{
    const qint64 S = bytes.size();
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    qint64 place = -1, run = 0;
    for (size_t i = 0; i < top.size() && place < 0; ++i) {
        if (top[i].type != "free" && top[i].type != "skip") continue;
        qint64 len = 0;
        size_t j = i;
        while (j < top.size() && (top[j].type == "free" || top[j].type == "skip")) len += top[j++].size;
        // A remainder must hold at least a free atom's 8-byte header. For a header of 1000 bytes,
        // a run of 1000 or of 1008 and more will do, but one of 1004 would leave 4 bytes that
        // cannot form an atom.
        if (len == S || len >= S + 8) {
            place = top[i].offset;
            run = len;
        }
        i = j;
    }
    const qint64 oldSize = f.size();
    lastWriteError = 0;
    if (place < 0) {
        // The second call from CommitChanges passes append false, as it wants the header moved
        // down and not to the end again.
        if (!append || top.empty()) return fail(QStringLiteral("No room for the movie header."));
        // The last atom may say "to the end of the file"; give it its real size first.
        const TopAtom& last = top.back();
        if (last.toEnd) {
            if (last.size > 0xFFFFFFFFLL) return fail(QStringLiteral("The movie's last atom cannot be given a size."));
            // Otherwise a reader would take the appended header for part of that last atom.
            if (!writeAt(f, last.offset, u32(quint32(last.size))) || !syncFile(f)) return fail(cannotWrite());
        }
        place = f.size();
        run = S;
    }
    // The free atom that will follow the new header comes first, then the new header's
    // body under a free header; that header turns into the movie header last.
    bool ok = true;
    if (run > S) {
        const qint64 rest = run - S;
        // A remainder too large for 32 bits needs the long form: a size field of 1, the type, then
        // the real size in 8 bytes.
        const QByteArray header = rest > 0xFFFFFFFFLL
            ? u32(1) + QByteArray("free") + u32(quint32(quint64(rest) >> 32)) + u32(quint32(rest))
            : u32(quint32(rest)) + QByteArray("free");
        ok = writeAt(f, place + S, header) && syncFile(f);
    }
    const qint64 half = (S - 8) / 2;
    // The size comes with the type "free", so a body half written is skipped by readers. The first
    // 8 of the bytes are the serialized header itself and are left out, since the type must not
    // say "moov" yet.
    ok = ok && writeAt(f, place, u32(quint32(S)) + QByteArray("free")) && writeAt(f, place + 8, bytes.mid(8, half));
    step(1);
    ok = ok && writeAt(f, place + 8 + half, bytes.mid(8 + half)) && syncFile(f);
    step(2);
    // Four bytes switch the new header on, and only after the body has been synced; in the other
    // order a power cut could leave a moov with an incomplete body.
    ok = ok && writeAt(f, place + 4, QByteArray("moov")) && syncFile(f);
    step(3);
    if (!ok) {
        // The old header still stands: what was added for the new one goes again (a full
        // disk), and the file is as it was.
        const QString why = cannotWrite();
        if (f.size() > oldSize && f.resize(oldSize)) syncFile(f);
        return fail(why);
    }
    // top was scanned before the write, so it does not list the new header and the loop frees the
    // old ones alone. Until then both stand, and a reader takes whichever comes first.
    for (const auto& a : top)
        if (ok && a.type == "moov") ok = writeAt(f, a.offset + 4, QByteArray("free"));
    ok = ok && syncFile(f);
    step(4);
    if (!ok) return fail(cannotWrite());
    // Free space left at the end of the file goes.
    std::vector<TopAtom> now;
    if (scanTop(f, now, false, nullptr)) {
        qint64 end = f.size();
        while (!now.empty() && (now.back().type == "free" || now.back().type == "skip")) {
            end = now.back().offset;
            now.pop_back();
        }
        if (end < f.size() && !now.empty() && f.resize(end)) syncFile(f);
    }
    return true;
}

// ---- Fragmented movies: the samples are listed by movie fragments (moof) after a header
// (moov with mvex) that lists none. Captures are written so; MakeWholeInPlace lists them in
// a header of their own at the end, without moving a byte of sound.

constexpr qint64 MaxMoofSize = 4 * 1024 * 1024;

// One run of samples (a trun): size and duration per sample, or one for all when the
// lists are empty.
struct Chunk {
    // Counted from the start of the file, not from the fragment, so it can go into the chunk
    // offset table as it is.
    qint64 offset = 0;
    quint32 count = 0;
    quint32 size = 0, duration = 0;
    std::vector<quint32> sizes;
    std::vector<quint32> durations;
    quint32 sizeAt(quint32 i) const { return sizes.empty() ? size : sizes[i]; }
    quint32 durationAt(quint32 i) const { return durations.empty() ? duration : durations[i]; }
};

struct TrackDefaults {
    quint32 duration = 0, size = 0;
};

struct Fragments {
    std::map<quint32, std::vector<Chunk>> chunks;   // by track ID
    std::vector<qint64> moofs;                      // offsets of the fragments read
    qint64 keepTo = 0;                              // end of the last whole fragment
};

std::map<quint32, TrackDefaults> trexDefaults(const MovieFile::Atom& moov)
{
    std::map<quint32, TrackDefaults> out;
    // A trex holds version and flags, then track ID, description index, duration, size and sample
    // flags, 4 bytes each, so the ID is at 4, the duration at 12 and the size at 16 of its 24
    // bytes.
    if (const auto* mvex = child(moov, "mvex"))
        for (const auto& a : mvex->children)
            if (a.type == "trex" && a.data.size() >= 24) out[be32(a.data, 4)] = {be32(a.data, 12), be32(a.data, 16)};
    return out;
}

// One fragment: its samples, checked to lie inside the file. False when it is damaged.
bool readFragment(const MovieFile::Atom& moof, qint64 moofAt, qint64 fileLen, const std::map<quint32, TrackDefaults>& trex,
                  Fragments& out)
{
    // Collected here first and moved to out at the end, so a fragment found damaged halfway adds
    // none of its samples.
    std::map<quint32, std::vector<Chunk>> found;
    for (const auto& traf : moof.children) {
        if (traf.type != "traf") continue;
        const auto* tfhd = child(traf, "tfhd");
        if (!tfhd || tfhd->data.size() < 8) return false;
        const QByteArray& h = tfhd->data;
        const quint32 flags = be32(h, 0) & 0xFFFFFF;
        const quint32 id = be32(h, 4);
        const auto defaults = trex.find(id);
        if (defaults == trex.end()) return false;
        qint64 at = 8;
        // Sample offsets count from the start of the moof unless the track fragment's header
        // carries a base of its own (flag 0x1).
        qint64 base = moofAt;
        // An optional field is present only when its flag is set, and the fields follow each other
        // in a fixed order. The calls below must keep that order, even the one whose result is
        // dropped, as it moves at forward.
        auto field32 = [&](quint32 flag, quint32 fallback) {
            if (!(flags & flag)) return fallback;
            const quint32 v = be32(h, at);
            at += 4;
            return v;
        };
        if (flags & 0x1) {
            if (h.size() < at + 8) return false;
            base = qint64(be64(h, at));
            at += 8;
        }
        field32(0x2, 0);   // sample description index
        const quint32 defDuration = field32(0x8, defaults->second.duration);
        const quint32 defSize = field32(0x10, defaults->second.size);
        // be32 gives 0 past the end without complaint; at shows afterwards whether the fields
        // really were there.
        if (h.size() < at) return false;
        // A run without an offset of its own starts where the previous one ended.
        qint64 next = base;
        for (const auto& trun : traf.children) {
            if (trun.type != "trun") continue;
            const QByteArray& r = trun.data;
            if (r.size() < 8) return false;
            const quint32 tf = be32(r, 0) & 0xFFFFFF;
            const quint32 count = be32(r, 4);
            qint64 p = 8;
            if (tf & 0x1) {
                next = base + qint32(be32(r, p));
                p += 4;
            }
            if (tf & 0x4) p += 4;   // first sample flags
            // Each of four flags adds a 4-byte column per sample: duration, size, flags,
            // composition offset. With 0x300 set, a row takes 8 bytes and 100 samples need 800.
            // The check must stay ahead of the loop, so that count cannot make it read, or the
            // lists reserve, more than the table holds.
            const int per = 4 * (((tf & 0x100) != 0) + ((tf & 0x200) != 0) + ((tf & 0x400) != 0) + ((tf & 0x800) != 0));
            if (qint64(count) * per > r.size() - p) return false;
            // Samples of no size, without a table of their own, would let a few bytes claim
            // billions of them: every sample takes room in the file or in its table.
            if (!(tf & 0x200) && defSize == 0 && count > 0) return false;
            Chunk c;
            c.offset = next;
            c.count = count;
            c.size = defSize;
            c.duration = defDuration;
            qint64 bytes = qint64(count) * defSize;
            if (per > 0) {
                bytes = 0;
                if (tf & 0x100) c.durations.reserve(count);
                if (tf & 0x200) c.sizes.reserve(count);
                for (quint32 i = 0; i < count; ++i) {
                    quint32 s = defSize;
                    if (tf & 0x100) { c.durations.push_back(be32(r, p)); p += 4; }
                    if (tf & 0x200) { s = be32(r, p); c.sizes.push_back(s); p += 4; }
                    if (tf & 0x400) p += 4;
                    if (tf & 0x800) p += 4;
                    bytes += s;
                }
            }
            if (next < 0 || next + bytes > fileLen) return false;
            next += bytes;
            if (count > 0) found[id].push_back(std::move(c));
        }
    }
    for (auto& [id, list] : found)
        for (auto& c : list) out.chunks[id].push_back(std::move(c));
    out.moofs.push_back(moofAt);
    return true;
}

// Reads the fragments after the first header, up to the first damaged or cut-off one.
void readFragments(QFile& f, const std::vector<TopAtom>& top, size_t firstMoov, const MovieFile::Atom& moov, Fragments& out)
{
    const auto trex = trexDefaults(moov);
    // Starts at the end of the header and moves on after each atom accepted. A moof whose samples
    // reach beyond the file fails in readFragment before the move, so keepTo stays in front of it.
    out.keepTo = top[firstMoov].offset + top[firstMoov].size;
    for (size_t i = firstMoov + 1; i < top.size(); ++i) {
        const TopAtom& a = top[i];
        if (a.truncated) return;
        if (a.type == "moof") {
            if (a.size > MaxMoofSize) return;
            f.seek(a.offset);
            const QByteArray bytes = f.read(a.size);
            MovieFile::Atom root;
            if (bytes.size() != a.size || !parseChildren(bytes, 0, bytes.size(), root, nullptr, 0) || root.children.size() != 1)
                return;
            if (!readFragment(root.children[0], a.offset, f.size(), trex, out)) return;
        } else if (a.type == "moov") {
            return;   // the header of an earlier, interrupted conversion
        }
        out.keepTo = a.offset + a.size;
    }
}

// The type of v decides the width: a quint32 appends 4 bytes and a quint64 8, so callers cast
// where the table needs a given width.
template <typename T>
void appendBE(QByteArray& d, T v)
{
    char b[sizeof(T)];
    qToBigEndian(v, b);
    d.append(b, sizeof(T));
}

MovieFile::Atom leaf(const char* type, QByteArray data)
{
    MovieFile::Atom a;
    a.type = type;
    a.data = std::move(data);
    return a;
}

// The two offsets are for versions 0 and 1 of the atom. A 32-bit field that is too small gets its
// largest value instead of a wrapped one: 5000000000 is stored as 4294967295. A null or empty atom
// is left alone.
void setDuration(MovieFile::Atom* a, int v0At, int v1At, quint64 duration)
{
    if (!a || a->data.isEmpty()) return;
    if (a->data[0] == 1) {
        if (a->data.size() >= v1At + 8) qToBigEndian(duration, a->data.data() + v1At);
    } else if (a->data.size() >= v0At + 4) {
        qToBigEndian(quint32(std::min<quint64>(duration, 0xFFFFFFFFu)), a->data.data() + v0At);
    }
}

// Fits mvhd and mdhd, which both have two times before the time scale, at 12 in version 0 and 20
// in version 1. In a tkhd the same place holds the track ID.
quint32 timescale(const MovieFile::Atom* a)
{
    if (!a || a->data.isEmpty()) return 0;
    return be32(a->data, a->data[0] == 1 ? 20 : 12);
}

// Sound of fixed packets (IMA 4:1 and the like, a version-1 description) is listed the
// QuickTime way, one entry per frame of sound: readers then take it chunk by chunk instead
// of holding an index entry for every packet. Empty when the samples are of another form.
std::vector<Chunk> asFrames(const MovieFile::Atom& stbl, const std::vector<Chunk>& chunks)
{
    // The description begins at byte 8, after version, flags and entry count; its own version is
    // at + 16 and the sound frames per packet at + 36. The size test covers the four extra fields
    // of version 1.
    const auto* stsd = child(stbl, "stsd");
    if (!stsd || chunks.empty() || stsd->data.size() < 8 + 52 || be16(stsd->data, 8 + 16) != 1) return {};
    const quint32 perPacket = be32(stsd->data, 8 + 36);
    if (perPacket <= 1) return {};
    const quint32 size = chunks[0].size;
    quint64 frames = 0;
    for (const Chunk& c : chunks) {
        // One run with its own lists, another packet size or another duration rules the frame form
        // out for the whole track, since its tables cannot mix frames and packets.
        if (!c.sizes.empty() || !c.durations.empty() || c.size != size || c.duration != perPacket) return {};
        frames += quint64(c.count) * perPacket;
    }
    // The counts are 32-bit in the header, and this bound also keeps count * perPacket below from
    // overflowing.
    if (frames > 0xFFFFFFFFu) return {};
    std::vector<Chunk> out;
    out.reserve(chunks.size());
    for (const Chunk& c : chunks) {
        // Ten packets of 34 bytes with 64 frames each become 640 samples of size 1 and duration 1.
        // The packet's real size is left to the sound description.
        Chunk f;
        f.offset = c.offset;
        f.count = c.count * perPacket;
        f.size = 1;
        f.duration = 1;
        out.push_back(f);
    }
    return out;
}

// The header that lists every sample of the fragments itself.
QByteArray wholeHeader(MovieFile::Atom moov, const Fragments& frags)
{
    auto& c = moov.children;
    c.erase(std::remove_if(c.begin(), c.end(), [](const MovieFile::Atom& a) { return a.type == "mvex"; }), c.end());
    const quint32 movieScale = timescale(child(moov, "mvhd"));
    quint64 movieDuration = 0;
    for (auto* trak : traks(moov)) {
        auto* mdia = child(*trak, "mdia");
        auto* minf = mdia ? child(*mdia, "minf") : nullptr;
        auto* stbl = minf ? child(*minf, "stbl") : nullptr;
        if (!stbl) continue;
        const auto it = frags.chunks.find(trackId(*trak));
        static const std::vector<Chunk> none;
        const std::vector<Chunk>& listed = it == frags.chunks.end() ? none : it->second;
        const std::vector<Chunk> framed = asFrames(*stbl, listed);
        const std::vector<Chunk>& chunks = framed.empty() ? listed : framed;
        QByteArray stts, stsc, stsz, stco;
        quint32 sttsN = 0, stscN = 0, count = 0;
        quint64 duration = 0;
        bool sameSize = true, wide = false;
        const quint32 firstSize = chunks.empty() ? 0 : chunks[0].sizeAt(0);
        quint32 runDuration = 0, runLength = 0, lastPerChunk = 0;
        for (size_t k = 0; k < chunks.size(); ++k) {
            const Chunk& ch = chunks[k];
            // One offset beyond 32 bits switches the whole table to 64-bit entries, as the atom
            // type (stco or co64) holds for all of them.
            wide = wide || ch.offset > 0xFFFFFFFFLL;
            const quint32 n = ch.count;
            // A stsc entry is written only where the samples per chunk change: first chunk counted
            // from 1, samples per chunk, description 1. Chunks of 10, 10 and 7 samples give (1,
            // 10, 1) and (3, 7, 1). Zero is a fit start value because readFragment stores no empty
            // run.
            if (n != lastPerChunk) {
                appendBE(stsc, quint32(k + 1));
                appendBE(stsc, n);
                appendBE(stsc, quint32(1));
                ++stscN;
                lastPerChunk = n;
            }
            if (ch.sizes.empty() && ch.durations.empty()) {
                // One size and one duration for the whole run.
                sameSize = sameSize && ch.size == firstSize;
                // Equal durations are joined across chunks into one stts entry: three chunks of
                // 100 samples with duration 1 end as the single pair (300, 1). A pair is written
                // when the duration changes, and the last one after the loop.
                if (runLength > 0 && ch.duration == runDuration) {
                    runLength += n;
                } else {
                    if (runLength > 0) {
                        appendBE(stts, runLength);
                        appendBE(stts, runDuration);
                        ++sttsN;
                    }
                    runDuration = ch.duration;
                    runLength = n;
                }
                duration += quint64(n) * ch.duration;
                count += n;
                continue;
            }
            for (quint32 i = 0; i < n; ++i) {
                sameSize = sameSize && ch.sizeAt(i) == firstSize;
                if (runLength > 0 && ch.durationAt(i) == runDuration) {
                    ++runLength;
                } else {
                    if (runLength > 0) {
                        appendBE(stts, runLength);
                        appendBE(stts, runDuration);
                        ++sttsN;
                    }
                    runDuration = ch.durationAt(i);
                    runLength = 1;
                }
                duration += ch.durationAt(i);
                ++count;
            }
        }
        if (runLength > 0) {
            appendBE(stts, runLength);
            appendBE(stts, runDuration);
            ++sttsN;
        }
        QByteArray sizes;
        if (!sameSize)
            for (const Chunk& ch : chunks)
                for (quint32 i = 0; i < ch.count; ++i) appendBE(sizes, ch.sizeAt(i));
        for (const Chunk& ch : chunks) {
            if (wide) appendBE(stco, quint64(ch.offset));
            else appendBE(stco, quint32(ch.offset));
        }
        QByteArray head(4, '\0');
        QByteArray sttsData = head, stscData = head, stszData = head, stcoData = head;
        appendBE(sttsData, sttsN);
        sttsData += stts;
        appendBE(stscData, stscN);
        stscData += stsc;
        // A size other than 0 here applies to all samples and no list follows; 0 announces the
        // list. Sizes 200, 200, 200 give 200, 3 and nothing more; 200, 180 give 0, 2, 200, 180.
        appendBE(stszData, sameSize ? firstSize : 0u);
        appendBE(stszData, count);
        stszData += sizes;
        appendBE(stcoData, quint32(chunks.size()));
        stcoData += stco;
        std::vector<MovieFile::Atom> kept;
        // Only the sample description is kept: a second set of tables beside the new one would
        // contradict it.
        for (auto& a : stbl->children)
            if (a.type == "stsd") kept.push_back(std::move(a));
        kept.push_back(leaf("stts", sttsData));
        kept.push_back(leaf("stsc", stscData));
        kept.push_back(leaf("stsz", stszData));
        kept.push_back(leaf(wide ? "co64" : "stco", stcoData));
        stbl->children = std::move(kept);
        auto* mdhd = child(*mdia, "mdhd");
        setDuration(mdhd, 16, 24, duration);
        const quint32 mediaScale = timescale(mdhd);
        // From the media's time scale to the movie's, rounded: 441000 units at 44100 are 10
        // seconds, which at a movie scale of 600 makes 6000. The media header keeps its own units;
        // the track and movie headers take the converted value.
        const quint64 inMovie = mediaScale ? quint64(double(duration) * movieScale / mediaScale + 0.5) : 0;
        setDuration(child(*trak, "tkhd"), 20, 28, inMovie);
        movieDuration = std::max(movieDuration, inMovie);
    }
    setDuration(child(moov, "mvhd"), 16, 24, movieDuration);
    return serialize(moov);
}

// The first header of the file and whether it lists its samples in fragments.
bool firstHeader(QFile& f, std::vector<TopAtom>& top, size_t& index, MovieFile::Atom& moov, QString* error)
{
    if (!scanTop(f, top, true, error)) return false;
    // Stops at the moov that readMoov takes below, so index and moov belong together.
    for (index = 0; index < top.size() && top[index].type != "moov"; ++index) {}
    QByteArray bytes;
    return readMoov(f, top, bytes, error) && parseMoov(bytes, moov, error);
}

bool isFragmentedHeader(const MovieFile::Atom& moov) { return child(moov, "mvex") != nullptr; }

// Samples of the sound tracks, as the header lists them.
qint64 listedSamples(const MovieFile::Atom& moov)
{
    qint64 n = 0;
    for (const auto& t : moov.children)
        if (t.type == "trak" && mediaType(t) == "soun")
            if (const auto* stsz = path(t, {"mdia", "minf", "stbl", "stsz"})) n += be32(stsz->data, 8);
    return n;
}

// Samples and seconds of the first sound track's fragments.
std::pair<qint64, double> fragmentsLength(const MovieFile::Atom& moov, const Fragments& frags)
{
    for (const auto& t : moov.children) {
        if (t.type != "trak" || mediaType(t) != "soun") continue;
        const quint32 scale = timescale(path(t, {"mdia", "mdhd"}));
        const auto it = frags.chunks.find(trackId(t));
        if (it == frags.chunks.end()) return {0, 0};
        qint64 n = 0;
        quint64 d = 0;
        for (const Chunk& c : it->second) {
            n += c.count;
            for (quint32 i = 0; i < c.count; ++i) d += c.durationAt(i);
        }
        // Durations are in units of the media's scale: 88200 at 44100 makes 2 seconds. A scale of
        // 0 gives no length rather than a division by zero.
        return {n, scale ? double(d) / scale : 0};
    }
    return {0, 0};
}

// Reads errno at the time of the call, so it must come before anything else that may set it.
int errnoOr(int fallback) { return errno ? errno : fallback; }

}  // namespace

// When set, it is called with 1 to 4 as placeMoov passes its stages in a commit, and with 11 and
// 12 by MakeWholeInPlace. Being static, it applies to all MovieFile objects.
std::function<void(int)> MovieFile::CommitStepHook;

bool MovieFile::LooksFragmented(const QString& filePath)
{
    // The first header lists its samples in fragments: it holds an 'mvex'.
    QFile f(filePath);
    if (!FolderItem::OpenRegular(f, QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    qint64 at = 0;
    // A quick look: at most the first 8 atoms are visited, and no sample or fragment is read. A
    // moov further back gives false.
    for (int i = 0; i < 8 && at + 8 <= f.size(); ++i) {
        f.seek(at);
        const QByteArray h = f.read(16);
        quint64 size = be32(h, 0);
        int header = 8;
        if (size == 1) {
            size = be64(h, 8);
            header = 16;
        }
        if (size < quint64(header)) return false;
        if (h.mid(4, 4) == "moov") {
            if (size > quint64(MaxMoofSize)) return false;
            f.seek(at + header);
            const QByteArray body = f.read(qint64(size) - header);
            // Walks the moov's direct children by their sizes alone, without building a tree; a
            // size of 0 would stop it from advancing.
            for (qint64 c = 0; c + 8 <= body.size();) {
                const quint32 n = be32(body, c);
                if (body.mid(c + 4, 4) == "mvex") return true;
                if (n < 8) return false;
                c += n;
            }
            return false;
        }
        at += qint64(size);
    }
    return false;
}

int MovieFile::MakeWholeInPlace(const QString& filePath, qint64* samples, QString* error)
{
    // Returns 0 on success, an errno value when opening or writing fails, or the class's codes
    // NotAMovie and Unsupported. Running it again after an interruption picks up from the state
    // found in the file.
    if (samples) *samples = 0;
    auto fail = [&](int code, const QString& why) {
        if (error) *error = why;
        return code;
    };
    QFile f(filePath);
    errno = 0;
    if (!FolderItem::OpenRegular(f, QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return fail(errnoOr(EIO), QStringLiteral("The movie cannot be opened: ") + FolderItem::OpenFailureText(errno));
    std::vector<TopAtom> top;
    size_t first = 0;
    Atom moov;
    QString why;
    if (!firstHeader(f, top, first, moov, &why) || !isTopLevelType(top.front().type)) return fail(NotAMovie, why);
    if (const Atom* mvhd = child(moov, "mvhd"); !mvhd || mvhd->data.size() < 20)
        return fail(NotAMovie, QStringLiteral("The movie header has no valid 'mvhd'."));
    // Already whole: calling it on such a movie changes nothing and just reports the samples. A
    // moof without an mvex in the header cannot be resolved, as its defaults are missing.
    if (!isFragmentedHeader(moov)) {
        if (std::any_of(top.begin(), top.end(), [](const TopAtom& a) { return a.type == "moof"; }))
            return fail(Unsupported, QStringLiteral("The movie's fragments have no header of theirs."));
        if (samples) *samples = listedSamples(moov);
        return 0;
    }
    Fragments frags;
    readFragments(f, top, first, moov, frags);
    // The header of an interrupted conversion may already stand at the end.
    qint64 listed = -1;
    qint64 wholeAt = frags.keepTo;   // where the header that lists the samples begins
    // Taken over only when it lies behind the fragments read, parses, and has no mvex; then no new
    // header is written and the steps after that are caught up.
    const TopAtom& last = top.back();
    if (last.type == "moov" && last.offset >= frags.keepTo && !last.truncated && last.size <= MaxMoovSize) {
        f.seek(last.offset);
        Atom done;
        if (parseMoov(f.read(last.size), done, nullptr) && !isFragmentedHeader(done)) {
            listed = listedSamples(done);
            wholeAt = last.offset;
        }
    }
    auto ioFail = [&] {
        const int code = errnoOr(EIO);
        return fail(code, QStringLiteral("The movie cannot be written: ") + FolderItem::ErrorText(code));
    };
    if (listed < 0) {
        // A cut-off last fragment goes; every whole one stays where it is.
        if (frags.keepTo < f.size() && (!f.resize(frags.keepTo) || !syncFile(f))) return ioFail();
        // A last atom that runs "to the end of the file" would take the new header in.
        if (const TopAtom& end = top.back(); end.toEnd && end.offset + end.size <= frags.keepTo) {
            if (end.size > 0xFFFFFFFFLL) return fail(Unsupported, QStringLiteral("The movie's last atom cannot be given a size."));
            if (!writeAt(f, end.offset, u32(quint32(end.size))) || !syncFile(f)) return ioFail();
        }
        const QByteArray bytes = wholeHeader(moov, frags);
        errno = 0;
        // The header goes in as a free atom first and becomes a moov with the separate 4-byte
        // write below. keepTo is the end of the file here, so a failed write is undone by cutting
        // back to it.
        if (!writeAt(f, frags.keepTo, u32(quint32(bytes.size())) + QByteArray("free") + bytes.mid(8)) || !syncFile(f)) {
            const int code = errnoOr(EIO);
            f.resize(frags.keepTo);   // no room: the fragmented movie stays as it was
            return fail(code, QStringLiteral("The movie cannot be written: ") + FolderItem::ErrorText(code));
        }
        if (!writeAt(f, frags.keepTo + 4, QByteArray("moov")) || !syncFile(f)) return ioFail();
        listed = fragmentsLength(moov, frags).first;
    }
    if (CommitStepHook) CommitStepHook(11);
    // The fragments become one sound atom, from the first fragment up to the new header, so
    // that readers walk a few atoms, not thousands. While the fragmented header comes first,
    // readers take it (and find no fragments); then it goes, and the new one is read.
    if (!frags.moofs.empty()) {
        // The first moof's own header is overwritten, and the atom now covers the later moofs,
        // their sound and whatever lies up to wholeAt. Chunk offsets count from the start of the
        // file, so they stay right.
        const qint64 from = frags.moofs.front();
        const quint64 span = quint64(wholeAt - from);
        const QByteArray header = span > 0xFFFFFFFFu ? u32(1) + QByteArray("mdat") + u32(quint32(span >> 32)) + u32(quint32(span))
                                                     : u32(quint32(span)) + QByteArray("mdat");
        if (!writeAt(f, from, header) || !syncFile(f)) return ioFail();
    }
    if (CommitStepHook) CommitStepHook(12);
    // The last step hands over: with the first moov turned into free space, the whole header at
    // the end is the first one readers meet.
    if (!writeAt(f, top[first].offset + 4, QByteArray("free")) || !syncFile(f)) return ioFail();
    if (samples) *samples = listed;
    return 0;
}

MovieFile::~MovieFile() = default;

std::shared_ptr<MovieFile> MovieFile::Open(const QString& filePath, QString* error)
{
    QFile f(filePath);
    if (!FolderItem::OpenRegular(f)) {
        if (error) *error = QStringLiteral("The file cannot be opened: ") + FolderItem::OpenFailureText(errno);
        return nullptr;
    }
    if (f.size() == 0) {
        if (error) *error = QStringLiteral("The file is empty.");
        return nullptr;
    }
    // The kind is told from the content, not from the file name: 12 bytes hold a RIFF or FORM
    // signature with its form type, or the first atom's size and type.
    const QByteArray head = f.read(12);
    std::shared_ptr<MovieFile> m(new MovieFile);
    m->mPath = filePath;
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WAVE") {
        m->mKind = Kind::Wave;
    } else if (head.startsWith("caff")) {
        m->mKind = Kind::CAF;
    } else if (head.startsWith("FORM") && (head.mid(8, 4) == "AIFF" || head.mid(8, 4) == "AIFC")) {
        m->mKind = Kind::AIFF;
    } else if (head.size() >= 8 && isTopLevelType(head.mid(4, 4))) {
        m->mKind = Kind::QuickTime;
    } else {
        if (error) *error = QStringLiteral("The file is not a movie.");
        return nullptr;
    }
    if (m->mKind != Kind::QuickTime) {
        f.close();
        // No moov is read for these kinds, so mMoov stays null; other methods take that as the
        // sign of a plain sound file.
        return m->openSound(error) ? m : nullptr;
    }
    std::vector<TopAtom> top;
    QByteArray bytes;
    if (!scanTop(f, top, true, error) || !readMoov(f, top, bytes, error)) return nullptr;
    if (!m->parse(bytes, error)) return nullptr;
    if (isFragmentedHeader(*m->mMoov)) {
        // Its header lists no samples: the fragments say how long it is.
        m->mFragmented = true;
        size_t first = 0;
        while (first < top.size() && top[first].type != "moov") ++first;
        Fragments frags;
        readFragments(f, top, first, *m->mMoov, frags);
        m->mDuration = fragmentsLength(*m->mMoov, frags).second;
    }
    return m;
}

bool MovieFile::openSound(QString* error)
{
    static const char* const formats[] = {"mov", "wav", "caf", "aiff"};
    AudioInfo info;
    if (!AudioDecoder::Probe(mPath, QString::fromLatin1(formats[int(mKind)]), info, error)) {
        if (AudioDecoder::Missing().isEmpty()) return false;
        // Unreadable only for want of the decoder: no less a recording, of a length not
        // known here.
        mTracks.push_back(Track{1});
        return true;
    }
    mSoundFormat = {info.codec, info.sampleRate, info.sampleSize, info.channels};
    mDuration = info.duration;
    mTracks.push_back(Track{1});
    return true;
}

bool MovieFile::parse(const QByteArray& bytes, QString* error)
{
    auto moov = std::make_unique<Atom>();
    if (!parseMoov(bytes, *moov, error)) return false;
    const Atom* mvhd = child(*moov, "mvhd");
    if (!mvhd || mvhd->data.size() < 20) {
        if (error) *error = QStringLiteral("The movie header has no valid 'mvhd'.");
        return false;
    }
    const bool v1 = mvhd->data[0] == 1;
    // Time scale and duration follow the two times: 12 and 16 in version 0, 20 and 24 in version
    // 1, where the duration has 64 bits. A duration of 6000 at scale 600 gives 10 seconds.
    const quint32 scale = be32(mvhd->data, v1 ? 20 : 12);
    const quint64 dur = v1 ? be64(mvhd->data, 24) : be32(mvhd->data, 16);
    mDuration = scale ? double(dur) / scale : 0;
    mTracks.clear();
    for (auto* t : traks(*moov)) mTracks.push_back(Track{trackId(*t)});
    // Tracks and tree are replaced after the checks, so a header that fails one leaves both as
    // they were.
    mMoov = std::move(moov);
    return true;
}

const MovieFile::Track* MovieFile::track(int number) const
{
    return number >= 1 && number <= int(mTracks.size()) ? &mTracks[size_t(number - 1)] : nullptr;
}

double MovieFile::Duration() const { return mDuration; }
int MovieFile::TrackCount() const { return int(mTracks.size()); }

QString MovieFile::TrackMediaType(int number) const
{
    const Track* t = track(number);
    if (!t) return {};
    if (!mMoov) return QStringLiteral("soun");
    const Atom* trak = trakById(*mMoov, t->id);
    return trak ? QString::fromLatin1(mediaType(*trak)) : QString();
}

// Finds the n-th sound track and returns its number among all tracks, 0 if there is none. n is
// counted down for sound tracks only, since the type test comes first: with video, sound, sound,
// SoundTrack(2) returns 3.
int MovieFile::SoundTrack(int n) const
{
    for (int i = 1; i <= TrackCount(); ++i)
        if (TrackMediaType(i) == QLatin1String("soun") && --n == 0) return i;
    return 0;
}

MovieFile::SoundFormat MovieFile::Format(int number) const
{
    if (!mMoov) return mSoundFormat;
    // Number 0 asks for the first sound track; without one, the lookup fails and a default
    // SoundFormat comes back.
    if (number == 0) number = SoundTrack(1);
    const Track* t = track(number);
    const Atom* trak = t ? trakById(*mMoov, t->id) : nullptr;
    const Atom* stsd = trak ? path(*trak, {"mdia", "minf", "stbl", "stsd"}) : nullptr;
    SoundFormat f;
    if (!stsd || stsd->data.size() < 8 + 36) return f;
    const QByteArray& d = stsd->data;
    const qint64 e = 8;   // the first sample description
    f.codec = QString::fromLatin1(d.mid(e + 4, 4));
    const quint16 version = be16(d, e + 16);
    if (version == 2 && d.size() >= e + 72) {
        // Version 2: after the vendor, 16 bytes of fixed values and the size of the
        // structure, then the rate as a 64-bit float, channels and bits per channel.
        double rate;
        const quint64 bits = be64(d, e + 40);
        std::memcpy(&rate, &bits, sizeof rate);
        f.sampleRate = std::isfinite(rate) && rate > 0 ? rate : 0;
        f.channels = int(be32(d, e + 48));
        f.sampleSize = int(be32(d, e + 56));
    } else {
        f.channels = be16(d, e + 24);
        f.sampleSize = be16(d, e + 26);
        f.sampleRate = be32(d, e + 32) / 65536.0;
    }
    if (f.codec == QLatin1String("mp4a")) {
        // MPEG-4 sample entries carry fixed values; the real ones are in the decoder's config.
        AudioInfo info;
        if (AudioDecoder::Probe(mPath, QStringLiteral("mov"), info)) {
            f.channels = info.channels;
            f.sampleRate = info.sampleRate;
        }
        f.sampleSize = 16;
    }
    return f;
}

int MovieFile::TrackVolume(int number) const
{
    const Track* t = track(number);
    if (!t) return 0;
    // Volume is 8.8 fixed point, so 256 is 1.0; a plain sound file has no setting and reports
    // that.
    if (!mMoov) return 256;
    const Atom* trak = trakById(*mMoov, t->id);
    const Atom* tkhd = trak ? child(*trak, "tkhd") : nullptr;
    return tkhd ? qint16(be16(tkhd->data, volumeOffset(tkhd->data))) : 0;
}

int MovieFile::TrackTreble(int number) const
{
    const Track* t = track(number);
    const Atom* trak = t && mMoov ? trakById(*mMoov, t->id) : nullptr;
    return trak ? tone(*trak).first : 0;
}

int MovieFile::TrackBass(int number) const
{
    const Track* t = track(number);
    const Atom* trak = t && mMoov ? trakById(*mMoov, t->id) : nullptr;
    return trak ? tone(*trak).second : 0;
}

// The edit is applied to the tree in memory at once, so the getters show the new value before a
// commit. It is then queued, because CommitChanges applies it again to the header it reads from
// disk; apply must therefore look its atoms up afresh and hold no pointers to them. An edit that
// returns false is not queued.
bool MovieFile::addEdit(std::function<bool(Atom& moov)> apply)
{
    if (!IsEditable() || !mMoov) {
        mLastError = QStringLiteral("The file is a read-only movie.");
        return false;
    }
    if (!apply(*mMoov)) return false;
    mEdits.push_back(Edit{std::move(apply)});
    mLastError.clear();
    return true;
}

bool MovieFile::SetTrackVolume(int number, int volume)
{
    const Track* t = track(number);
    if (!t) {
        mLastError = QStringLiteral("No such track.");
        return false;
    }
    const quint32 id = t->id;
    // The field is a signed 16-bit number; clamping keeps 40000 from turning into -25536.
    volume = std::clamp(volume, -32768, 32767);
    return addEdit([id, volume](Atom& moov) {
        Atom* trak = trakById(moov, id);
        Atom* tkhd = trak ? child(*trak, "tkhd") : nullptr;
        if (!tkhd || tkhd->data.size() < volumeOffset(tkhd->data) + 2) return false;
        put16(tkhd->data, volumeOffset(tkhd->data), quint16(qint16(volume)));
        return true;
    });
}

bool MovieFile::SetTrackTreble(int number, int value) { return setTrackTone(number, value, true); }

bool MovieFile::SetTrackBass(int number, int value) { return setTrackTone(number, value, false); }

bool MovieFile::setTrackTone(int number, int value, bool treble)
{
    const Track* t = track(number);
    if (!t) {
        mLastError = QStringLiteral("No such track.");
        return false;
    }
    const quint32 id = t->id;
    value = std::clamp(value, -32768, 32767);
    return addEdit([id, value, treble](Atom& moov) {
        Atom* trak = trakById(moov, id);
        if (!trak) return false;
        // Both values share one item that setTone writes whole, so the other one is read first and
        // put back.
        const auto [oldTreble, oldBass] = tone(*trak);
        setTone(*trak, treble ? value : oldTreble, treble ? oldBass : value);
        return true;
    });
}

int MovieFile::UserDataCount(const QByteArray& type) const
{
    const Atom* udta = mMoov ? child(*mMoov, "udta") : nullptr;
    if (!udta) return 0;
    return int(std::count_if(udta->children.begin(), udta->children.end(), [&](const Atom& a) { return a.type == type; }));
}

QByteArray MovieFile::GetUserData(const QByteArray& type, int index) const
{
    const Atom* udta = mMoov ? child(*mMoov, "udta") : nullptr;
    if (!udta || index < 1) return {};
    // index counts from 1 among items of the same type: index 2 is the second of that type,
    // wherever others stand between.
    for (const auto& a : udta->children)
        if (a.type == type && --index == 0) return a.data;
    return {};
}

QString MovieFile::GetUserDataText(const QByteArray& type, int index) const
{
    const QByteArray raw = GetUserData(type, index);
    if (raw.size() < 4) return {};
    // A stated length beyond the item is cut to the bytes present: 100 in an item of 24 bytes
    // yields 20. Further texts after the first are ignored.
    const int length = std::min<int>(be16(raw, 0), int(raw.size()) - 4);
    const quint16 language = be16(raw, 2);
    const QByteArray text = raw.mid(4, length);
    // Codes below 0x400 are the old Macintosh language numbers, read here as Mac Roman; higher
    // ones are read as UTF-8, which includes the code SetUserDataText writes.
    return language < 0x400 ? fromMacRoman(text) : QString::fromUtf8(text);
}

bool MovieFile::SetUserDataText(const QByteArray& type, int index, const QString& text, int /*region*/)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > MaxUserDataText) {
        mLastError = QStringLiteral("The text is too long for the movie's user data (at most 65,535 bytes).");
        return false;
    }
    if (type.size() != 4 || index < 1) {
        mLastError = QStringLiteral("Invalid user-data type or index.");
        return false;
    }
    // For "Hi" this gives 00 02 55 C4 48 69.
    const QByteArray entry = u16(quint16(utf8.size())) + u16(Utf8Language) + utf8;
    return addEdit([type, index, entry](Atom& moov) {
        Atom* udta = child(moov, "udta");
        if (!udta) {
            Atom u;
            u.type = "udta";
            u.container = true;
            moov.children.push_back(std::move(u));
            udta = &moov.children.back();
        }
        // A copy, because the edit runs again at commit and must start from the same index.
        int n = index;
        for (auto& a : udta->children)
            if (a.type == type && --n == 0) {
                a.data = entry;
                return true;
            }
        // With fewer items than index, the text becomes the next one: index 5 after two items
        // creates the third.
        Atom item;
        item.type = type;
        item.data = entry;
        udta->children.push_back(std::move(item));
        return true;
    });
}

bool MovieFile::DeleteVideoTracks()
{
    if (!mMoov) {
        mLastError = QStringLiteral("The file is a read-only movie.");
        return false;
    }
    const bool any = std::any_of(mMoov->children.begin(), mMoov->children.end(),
                                 [](const Atom& a) { return a.type == "trak" && mediaType(a) == "vide"; });
    // Without video nothing is queued, so a later commit does not rewrite the file for this.
    if (!any) return true;
    if (!addEdit([](Atom& moov) {
            auto& c = moov.children;
            c.erase(std::remove_if(c.begin(), c.end(), [](const Atom& a) { return a.type == "trak" && mediaType(a) == "vide"; }),
                    c.end());
            return true;
        }))
        return false;
    // Track numbers shift when a track goes: with video 1 and sound 2, the sound is now track 1.
    mTracks.clear();
    for (auto* t : traks(*mMoov)) mTracks.push_back(Track{trackId(*t)});
    return true;
}

// The edits stay queued when a step fails, so the call can be repeated; they are cleared once the
// header is in place.
bool MovieFile::CommitChanges()
{
    if (mEdits.empty()) return true;
    if (!IsEditable()) {
        mLastError = QStringLiteral("The file is a read-only movie.");
        return false;
    }
    auto step = [](int n) {
        if (CommitStepHook) CommitStepHook(n);
    };
    {
        // Fragments are no place for edits: the movie is made whole first, or left alone.
        QFile peek(mPath);
        std::vector<TopAtom> top;
        size_t first = 0;
        Atom current;
        if (FolderItem::OpenRegular(peek) && firstHeader(peek, top, first, current, nullptr) && isFragmentedHeader(current)) {
            peek.close();
            QString why;
            if (MakeWholeInPlace(mPath, nullptr, &why) != 0) {
                mLastError = QStringLiteral("The movie cannot be made whole: ") + why;
                return false;
            }
            mFragmented = false;
        }
    }
    // Unbuffered: a write the disk refuses is refused at once, and nothing of it is left to
    // reach the file later.
    QFile f(mPath);
    errno = 0;
    if (!FolderItem::OpenRegular(f, QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        mLastError = QStringLiteral("The movie cannot be written: ") + FolderItem::OpenFailureText(errno);
        return false;
    }
    // A commit cut off while appending leaves a short free atom at the end: drop it.
    std::vector<TopAtom> top;
    if (!scanTop(f, top, false, &mLastError)) return false;
    // The strict scan lets just a free atom be cut off, so what is dropped here is not listed as
    // sound.
    if (!top.empty() && top.back().truncated) {
        errno = 0;
        if (!f.resize(top.back().offset) || !syncFile(f)) {
            mLastError = QStringLiteral("The movie cannot be written: ") + FolderItem::ErrorText(errnoOr(EIO));
            return false;
        }
        top.pop_back();
    }
    // The header is read from disk again, so what else changed in it since Open is kept and the
    // edits are laid over it.
    QByteArray current;
    if (!readMoov(f, top, current, &mLastError)) return false;
    Atom moov;
    if (!parseMoov(current, moov, &mLastError)) return false;
    for (auto& e : mEdits) e.apply(moov);   // an edit whose track went meanwhile does nothing
    const QByteArray bytes = serialize(moov);

    if (!placeMoov(f, top, bytes, true, step, &mLastError)) return false;
    // When the header had to go to the end, move it down into the space it left behind.
    std::vector<TopAtom> now;
    // The old header's place is a free atom now and may be large enough together with its
    // neighbours. Finding no room is no error here, as the header at the end is valid too.
    if (scanTop(f, now, false, nullptr) && !now.empty() && now.back().type == "moov")
        placeMoov(f, now, bytes, false, [](int) {}, nullptr);
    mMoov = std::make_unique<Atom>(std::move(moov));
    mTracks.clear();
    for (auto* t : traks(*mMoov)) mTracks.push_back(Track{trackId(*t)});
    mEdits.clear();
    mLastError.clear();
    return true;
}

int MovieFile::SoundSetDefaultEqualizerBands(int number)
{
    return TrackMediaType(number) == QLatin1String("soun") ? 0 : -50;   // paramErr
}

void MovieFile::SetSoundLevelMeteringEnabled(int, bool) {}

bool MovieFile::SoundLevelMeterInfo(int number, int& numChannels, int& left, int& right) const
{
    if (TrackMediaType(number) != QLatin1String("soun")) return false;
    // mLevels is a weak pointer, so metering does not keep the source alive. Once it is gone, zero
    // levels are reported with the channel count from the format, at least 1.
    if (auto src = mLevels.lock()) {
        src->MeterLevels(numChannels, left, right);
    } else {
        numChannels = std::max(1, Format(number).channels);
        left = right = 0;
    }
    return true;
}

QByteArray MovieFile::SoundGetEqualizerBandLevels(int number, int count) const
{
    if (count <= 0 || TrackMediaType(number) != QLatin1String("soun")) return {};
    if (auto src = mLevels.lock()) return src->BandLevels(count);
    return QByteArray(count, '\0');
}

}  // namespace platform
