// Readers of a device backup's files, on their bytes alone: the newer index pair, the
// trailer and offset table of a binary property list, its data object, and the names the
// recordings are found and imported under. Every count, offset and length read from a
// file is checked against the file's size before it is used.

#include "import/SyncModule.h"

#include <QIODevice>
#include <QStringDecoder>

namespace SyncModule {

namespace {

quint64 bigEndian(const QByteArray& bytes, qsizetype from, int width)
{
    quint64 v = 0;
    for (int i = 0; i < width; ++i) v = (v << 8) | quint8(bytes[from + i]);
    return v;
}

// Exactly n bytes at the device's position, or nothing.
std::optional<QByteArray> readExactly(QIODevice& d, qint64 n)
{
    if (n < 0 || d.size() - d.pos() < n) return std::nullopt;
    QByteArray bytes = d.read(n);
    if (bytes.size() != n) return std::nullopt;
    return bytes;
}

bool seekInside(QIODevice& d, qint64 position) { return position >= 0 && position <= d.size() && d.seek(position); }

}  // namespace

// ---- Texts and names ----

qsizetype InStr(const QByteArray& text, const QByteArray& what, qsizetype start)
{
    if (start < 1) start = 1;
    if (start > text.size() + 1) return 0;
    const qsizetype at = text.toLower().indexOf(what.toLower(), start - 1);
    return at < 0 ? 0 : at + 1;
}

bool ContainsNoCase(const QByteArray& text, const char* what) { return InStr(text, QByteArray(what)) > 0; }

QString TextFromBytes(const QByteArray& raw)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInvalidToNull);
    const QString text = utf8.decode(raw);
    // Bytes that are not UTF-8 are read the same way every time, so a later import
    // recognises the name it wrote.
    return utf8.hasError() ? QString::fromLatin1(raw) : text;
}

QString NameFromBytes(const QByteArray& raw)
{
    const QString text = TextFromBytes(raw);
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f && c.category() != QChar::Other_Control) clean += c;
    return clean;
}

void FixRecordingFilename(QString& name)
{
    name.replace(QLatin1Char(':'), QLatin1Char('~'));
    // A name from the phone must stay one component of the recordings folder.
    name.replace(QLatin1Char('/'), QLatin1Char('~'));
}

QString ChannelElevenName(const QString& name) { return QStringLiteral("011") + name.mid(3); }

QByteArray RecordingNameFromPath(const QByteArray& path)
{
    const QByteArray marker("documents/");
    const qsizetype first = InStr(path, marker);
    if (first == 0) {
        const qsizetype slash = path.lastIndexOf('/');
        return slash < 0 ? path : path.mid(slash + 1);
    }
    const qsizetype from = first - 1 + marker.size();
    const qsizetype second = InStr(path, marker, from + 1);
    return second == 0 ? path.mid(from) : path.mid(from, second - 1 - from);
}

QByteArray TestWindow(QIODevice& file)
{
    if (!file.seek(0)) return {};
    return file.read(kTestWindowBytes);
}

namespace {

// A binary property list keeps a text that is not all ASCII as UTF-16 (big-endian): a
// recording's name is found in that form too, after the "/" before it, and given as UTF-8.
QByteArray utf16PhoneName(const QByteArray& window)
{
    const QByteArray lower = window.toLower();
    qsizetype at = lower.indexOf(QByteArray("\0.\0a\0i\0f\0f", 10));
    qsizetype end = at + 10;
    if (at < 0) {
        at = lower.indexOf(QByteArray("\0.\0c\0a\0f", 8));
        end = at + 8;
    }
    if (at < 0) return {};
    qsizetype start = at;
    while (start >= 2 && !(window[start - 2] == '\0' && window[start - 1] == '/')) start -= 2;
    if (start < 2) return {};
    QStringDecoder utf16(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
    return QString(utf16.decode(window.mid(start, end - start))).toUtf8();
}

}  // namespace

QByteArray PhoneName(const QByteArray& window)
{
    qsizetype end = 0;
    if (const qsizetype aiff = InStr(window, ".aiff")) end = aiff - 1 + 5;
    else if (const qsizetype caf = InStr(window, ".caf")) end = caf - 1 + 4;
    if (end == 0) return utf16PhoneName(window);
    const QByteArray upTo = window.left(end);
    return upTo.mid(upTo.lastIndexOf('/') + 1);
}

QString ImportNameFromPhone(const QByteArray& phoneName)
{
    QString name = NameFromBytes(phoneName);
    name.replace(QLatin1String(".aiff"), QLatin1String(".caf"), Qt::CaseInsensitive);
    FixRecordingFilename(name);
    return ChannelElevenName(name);
}

QString ProgressTitle(const QString& importName)
{
    const qsizetype bar = importName.indexOf(QLatin1Char('_'));
    QString title = bar < 0 ? importName : importName.mid(bar);
    return title.remove(QLatin1String(".caf"), Qt::CaseInsensitive);
}

QString HexByte(quint8 value) { return QString::number(value, 16).toUpper(); }

QString KeyText(const QByteArray& key)
{
    QString text;
    for (const char b : key) text += QStringLiteral("%1").arg(quint8(b), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// ---- The newer index pair ----

bool HeaderHasMagic(QIODevice& file, const char* magic)
{
    if (!file.seek(0)) return false;
    const QByteArray head = file.read(6);
    return head.size() == 6 && ContainsNoCase(head, magic);
}

std::optional<quint32> IndexReader::ReadRecordCount()
{
    if (!seekInside(mIndex, 6)) return std::nullopt;
    const auto bytes = readExactly(mIndex, 4);
    if (!bytes) return std::nullopt;
    return quint32(bigEndian(*bytes, 0, 4));
}

std::optional<QByteArray> IndexReader::readField()
{
    const auto length = readExactly(mDetails, 2);
    if (!length) return std::nullopt;
    return readExactly(mDetails, qint64(bigEndian(*length, 0, 2)));
}

IndexReader::Step IndexReader::Next(IndexRecord& record)
{
    const auto bytes = readExactly(mIndex, 26);
    if (!bytes) return Step::IndexEnds;
    record.key = bytes->left(20);
    record.detailOffset = quint32(bigEndian(*bytes, 20, 4));
    if (!seekInside(mDetails, 6 + qint64(record.detailOffset))) return Step::DetailsOutside;
    const auto domain = readField();
    if (!domain) return Step::DetailsOutside;
    record.domain = *domain;
    return Step::Record;
}

std::optional<QByteArray> IndexReader::ReadPath() { return readField(); }

// ---- Binary property lists ----

OffsetTable ReadOffsetTable(QIODevice& bs, const Yield& yield)
{
    OffsetTable t;
    const qint64 size = bs.size();
    if (!bs.seek(std::max<qint64>(0, size - 32))) return t;
    const QByteArray trailer = bs.read(32);
    t.trailerBytes = trailer.size();
    if (trailer.size() < 32) return t;
    t.trailerRead = true;
    t.offsetSize = quint8(trailer[6]);
    t.refSize = quint8(trailer[7]);
    t.objectCount = quint32(bigEndian(trailer, 12, 4));
    t.topObject = quint32(bigEndian(trailer, 20, 4));
    t.tableOffset = quint32(bigEndian(trailer, 28, 4));
    // The table's size is logged as a 32-bit product, as the file's readers have always
    // taken it; whether the table is whole is decided on the true product.
    const quint64 product = quint64(t.objectCount) * t.offsetSize;
    t.tableBytesExpected = quint32(product);
    const qint64 available = std::max<qint64>(0, size - qint64(t.tableOffset));
    if (product > quint64(available)) {
        // Never read (or allocate) more than the file holds.
        t.tableBytesRead = quint64(available);
        return t;
    }
    if (!seekInside(bs, t.tableOffset)) return t;
    const QByteArray table = bs.read(qint64(product));
    t.tableBytesRead = quint64(table.size());
    if (t.tableBytesRead < product) return t;
    t.tableWhole = true;
    if (t.offsetSize < 1 || t.offsetSize > 4) return t;
    t.offsets.reserve(t.objectCount);
    for (quint32 k = 0; k < t.objectCount; ++k) {
        t.offsets.push_back(bigEndian(table, qsizetype(k) * t.offsetSize, t.offsetSize));
        if (yield) yield();
    }
    return t;
}

bool IsDataObjectMarker(quint8 marker) { return HexByte(marker).startsWith(QLatin1Char('4')); }

DataObjectScan FindDataObject(QIODevice& bs, const std::vector<quint64>& offsets, const Yield& yield)
{
    DataObjectScan scan;
    for (const quint64 position : offsets) {
        if (position >= quint64(bs.size()) || !bs.seek(qint64(position))) {
            scan.outside = true;
            scan.outsidePosition = position;
            return scan;
        }
        const auto marker = readExactly(bs, 1);
        if (!marker) {
            scan.outside = true;
            scan.outsidePosition = position;
            return scan;
        }
        scan.scanned.push_back({position, quint8((*marker)[0])});
        if (IsDataObjectMarker(scan.scanned.back().marker)) {
            scan.found = true;
            return scan;
        }
        if (yield) yield();
    }
    return scan;
}

DataObjectContent ReadDataObjectContent(QIODevice& bs, quint64 objectPosition)
{
    DataObjectContent c;
    if (!seekInside(bs, qint64(objectPosition))) return c;
    const auto marker = readExactly(bs, 1);
    if (!marker) return c;
    const int low = quint8((*marker)[0]) & 0x0f;
    if (low < 0x0f) {
        // A short data object keeps its length in the marker itself.
        c.length = quint64(low);
    } else {
        const auto lengthMarker = readExactly(bs, 1);
        if (!lengthMarker) return c;
        c.lengthMarker = quint8((*lengthMarker)[0]);
        const int d = *c.lengthMarker & 0x0f;
        if ((*c.lengthMarker & 0xf0) != 0x10 || d > 3) return c;
        const auto length = readExactly(bs, qint64(1) << d);
        if (!length) return c;
        c.length = bigEndian(*length, 0, 1 << d);
    }
    c.contentPosition = bs.pos();
    c.status = c.length > quint64(bs.size() - c.contentPosition) ? DataObjectContent::Status::RunsPastEnd
                                                                  : DataObjectContent::Status::Ok;
    return c;
}

// ---- An older backup's manifest ----

ManifestNames ReadManifestNames(const QByteArray& manifest, const QByteArray& bundleId)
{
    ManifestNames found;
    const qsizetype a = InStr(manifest, "<key>" + bundleId + "</key>");
    found.appPointer = a;
    if (a == 0) return found;
    // Searched from past this identifier's own "AppInfo" key: the next application's.
    const qsizetype b = InStr(manifest, "<key>AppInfo", a + 80);
    found.nextAppPointer = b;
    const QByteArray section = a < b ? manifest.mid(a - 1, b - a) : manifest.mid(a - 1);

    const qsizetype f = InStr(section, "<key>Files</key>");
    found.filesPointer = f;
    const qsizetype s = InStr(section, "<array>", f) + 7;
    found.arrayStart = s;
    const qsizetype e = InStr(section, "</array>", f);
    found.arrayEnd = e;
    const QByteArray files = e > s ? section.mid(s - 1, e - s) : QByteArray();
    if (files.isEmpty()) return found;

    // Split at "<string>" in any letter case.
    const QByteArray lower = files.toLower();
    for (qsizetype from = 0;;) {
        const qsizetype at = lower.indexOf("<string>", from);
        const QByteArray field = files.mid(from, at < 0 ? -1 : at - from);
        const qsizetype close = InStr(field, "</string>");
        found.names.append(close == 0 ? QString() : NameFromBytes(field.left(close - 1)));
        if (at < 0) break;
        from = at + 8;
    }
    return found;
}

}  // namespace SyncModule
