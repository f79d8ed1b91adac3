// The backup readers on bytes alone: offset tables, data objects, the index pair, names.
#include "import/SyncModule.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace SyncModule;

namespace {

// Writes a number with its highest byte first, in exactly the given number of bytes: be(300, 2)
// gives 01 2C. Higher bytes that do not fit the width are dropped, so the width has to suit the
// value.
QByteArray be(quint64 v, int width)
{
    QByteArray b;
    for (int i = width - 1; i >= 0; --i) b += char((v >> (8 * i)) & 0xff);
    return b;
}

// A file with the given body, its offset table at the end of the body and a trailer.
QByteArray withTable(const QByteArray& body, const QList<quint64>& offsets, int offsetSize, quint32 claimedCount = 0)
{
    // The entries are written in the width the trailer will claim, unless a test claims another
    // count. With width 2 the offsets 300 and 8 become 01 2C 00 08.
    QByteArray table;
    for (const quint64 o : offsets) table += be(o, offsetSize);
    // The trailer is 32 bytes: six zero bytes, the width of an offset, the width of a reference,
    // then three numbers of eight bytes for the count of objects, the top object and the position
    // of the table.
    QByteArray trailer(6, '\0');
    trailer += char(offsetSize);
    trailer += char(1);
    // A claimed count of 0 stands for the true one. Any other value goes into the trailer as it
    // is, so that a test can announce more entries than the table has.
    trailer += be(claimedCount ? claimedCount : quint32(offsets.size()), 8);
    trailer += be(0, 8);
    // The table begins right behind the body, so the length of the body is its position.
    trailer += be(quint64(body.size()), 8);
    return body + table + trailer;
}

// Keeps the bytes and the open buffer over them together. The buffer holds a pointer to data, so
// data has to be declared before it and must live as long as it does.
struct Device {
    explicit Device(const QByteArray& bytes) : data(bytes), buffer(&data) { buffer.open(QIODevice::ReadOnly); }
    QByteArray data;
    QBuffer buffer;
};

}  // namespace

// For widths of one to four bytes the table must come back entry for entry. The offsets are only
// read here and not followed, so values far past the end of the file, such as 0x010203, are
// allowed and show that every byte of an entry is used.
TEST(OffsetTable, ReadsEntriesOfEveryWidth)
{
    const QByteArray body = QByteArray("bplist00") + QByteArray(40, 'x');
    struct Case {
        int size;
        QList<quint64> offsets;
    } cases[] = {
        {1, {8, 20, 33}},
        {2, {300, 8}},
        {3, {0x010203, 9}},
        {4, {0x01020304, 12}},
    };
    for (const auto& c : cases) {
        Device d(withTable(body, c.offsets, c.size));
        const OffsetTable t = ReadOffsetTable(d.buffer);
        EXPECT_TRUE(t.tableWhole) << c.size;
        EXPECT_EQ(t.offsetSize, c.size);
        // The body is 8 + 40 = 48 bytes long, so the table starts at 48 in all four cases.
        EXPECT_EQ(t.tableOffset, quint32(body.size()));
        EXPECT_EQ(std::vector<quint64>(c.offsets.begin(), c.offsets.end()), t.offsets) << c.size;
    }
}

// Covers the tables from which no offset may be taken: a width beyond four bytes, a count larger
// than the file, a table size that wraps to 0, and a file too short for a trailer.
TEST(OffsetTable, StoresNothingForOtherWidthsOrAShortTable)
{
    const QByteArray body = QByteArray("bplist00") + QByteArray(40, 'x');
    Device eight(withTable(body, {8, 20}, 8));
    const OffsetTable t8 = ReadOffsetTable(eight.buffer);
    EXPECT_TRUE(t8.tableWhole);
    // Two entries of eight bytes are read in full, 2 * 8 = 16. The table is whole, yet its entries
    // are not stored at this width.
    EXPECT_EQ(t8.tableBytesRead, 16u);
    EXPECT_TRUE(t8.offsets.empty());

    // A count that claims more entries than the file holds: nothing is read past the end.
    Device lying(withTable(body, {8, 20}, 2, 0x40000000));
    const OffsetTable tl = ReadOffsetTable(lying.buffer);
    EXPECT_FALSE(tl.tableWhole);
    EXPECT_EQ(tl.tableBytesExpected, quint64(quint32(0x40000000u * 2u)));
    // Reading starts at the table and ends with the file: 4 bytes of entries and the 32 bytes of
    // the trailer behind them, far fewer than the 0x80000000 expected.
    EXPECT_EQ(tl.tableBytesRead, 4u + 32u);
    EXPECT_TRUE(tl.offsets.empty());

    // A count whose 32-bit table size wraps to nothing is no table either.
    Device wrapping(withTable(body, {8}, 4, 0x40000000));
    const OffsetTable tw = ReadOffsetTable(wrapping.buffer);
    // 0x40000000 entries of 4 bytes are 2 to the power of 32, which is 0 in 32 bits. Reading 0 of
    // 0 bytes must not pass as a whole table.
    EXPECT_EQ(tw.tableBytesExpected, 0u);
    EXPECT_FALSE(tw.tableWhole);
    EXPECT_TRUE(tw.offsets.empty());

    Device tiny(QByteArray("bplist00"));
    const OffsetTable tt = ReadOffsetTable(tiny.buffer);
    EXPECT_FALSE(tt.trailerRead);
    // The file has 8 bytes where a trailer needs 32. The number of bytes there were is reported
    // beside the failure.
    EXPECT_EQ(tt.trailerBytes, 8);
    EXPECT_TRUE(tt.offsets.empty());
}

// Goes through all 256 byte values. The accepted ones are 0x40 to 0x4F and, besides them, 0x04, 17
// in all.
TEST(DataObject, MarkersBeginningWithFourAreDataObjects)
{
    for (int m = 0; m < 256; ++m) {
        const bool expected = (m >= 0x40 && m <= 0x4f) || m == 0x04;
        EXPECT_EQ(IsDataObjectMarker(quint8(m)), expected) << m;
    }
}

// Builds a file with three objects, the data object last, finds it through the offset table and
// reads its length. With a low half below F the marker itself holds the length, as 45 does for
// five bytes; with F an integer object follows that holds it.
TEST(DataObject, FoundThroughTheTableAndItsLengthReadAsTheFormatDefinesIt)
{
    struct Case {
        QByteArray object;
        bool readable;
        // Empty when the length comes from the object's marker. It is filled in for an unreadable
        // length too, so that the log can show the marker that was refused.
        std::optional<quint8> lengthMarker;
        quint64 length;
        int contentAt;   // from the object's start
    } cases[] = {
        {QByteArray("\x4F\x12\x00\x01\xF4\x00", 6), true, 0x12, 128000, 6},
        {QByteArray("\x4F\x10\x05", 3) + "abcde", true, 0x10, 5, 3},
        {QByteArray("\x4F\x11\x00\x06", 4) + "abcdef", true, 0x11, 6, 4},
        {QByteArray("\x4F\x13\x00\x00\x00\x00\x00\x00\x00\x02", 10) + "ab", true, 0x13, 2, 10},
        {QByteArray("\x45", 1) + "hello", true, std::nullopt, 5, 1},
        {QByteArray("\x04", 1) + "abcd", true, std::nullopt, 4, 1},
        {QByteArray("\x40", 1), true, std::nullopt, 0, 1},
        {QByteArray("\x4F\x14\x00", 3), false, 0x14, 0, 0},
        {QByteArray("\x4F\x55\x00", 3), false, 0x55, 0, 0},
    };
    for (const auto& c : cases) {
        // The magic takes bytes 0 to 7, the first object bytes 8 to 10, and the string "Data" with
        // its marker bytes 11 to 15, so the object under test starts at 16.
        const QByteArray body = QByteArray("bplist00") + QByteArray("\xD1\x01\x02", 3) + QByteArray("\x54" "Data", 5);
        const quint64 at = quint64(body.size());
        // The padding makes room for the longest case, whose length bytes 00 01 F4 00 are 128000.
        // Without it that length would run past the end of the file.
        Device d(withTable(body + c.object + QByteArray(128000, 'z'), {8, 11, at}, 4));
        const OffsetTable t = ReadOffsetTable(d.buffer);
        const DataObjectScan scan = FindDataObject(d.buffer, t.offsets);
        ASSERT_TRUE(scan.found) << c.object.toHex().toStdString();
        // The scan lists each object it looked at, the data object included, and a data object is
        // the last one listed.
        ASSERT_EQ(scan.scanned.size(), 3u);
        EXPECT_EQ(scan.scanned[1].marker, 0x54);
        EXPECT_EQ(scan.scanned.back().position, at);
        const DataObjectContent content = ReadDataObjectContent(d.buffer, at);
        // Only an unreadable length is told from the rest here; a length past the end has a test
        // of its own. The markers 14 and 55 are refused, the first though it belongs to an integer
        // too.
        EXPECT_EQ(content.status == DataObjectContent::Status::LengthUnreadable, !c.readable) << c.object.toHex().toStdString();
        EXPECT_EQ(content.lengthMarker, c.lengthMarker);
        if (!c.readable) continue;
        EXPECT_EQ(content.length, c.length);
        // The content starts behind the marker and the length bytes: one byte in for 45, three for
        // 4F 10, six for 4F 12.
        EXPECT_EQ(content.contentPosition, qint64(at) + c.contentAt);
    }
}

// Two kinds of numbers that point outside the file. They must be reported with the number itself,
// so that the log can name it, and nothing may be read there.
TEST(DataObject, LengthPastTheEndAndOffsetsOutsideTheFileAreReported)
{
    const QByteArray body = QByteArray("bplist00") + QByteArray("\x4F\x12\x7F\xFF\xFF\xFF", 6) + "short";
    Device d(withTable(body, {8}, 1));
    const DataObjectContent c = ReadDataObjectContent(d.buffer, 8);
    EXPECT_EQ(c.status, DataObjectContent::Status::RunsPastEnd);
    EXPECT_EQ(c.length, 0x7FFFFFFFu);

    // The object at 8 is a string, so the scan goes on to the next offset, 5000, which lies past
    // the end. The result says that it stopped there and not merely that no data object exists.
    Device outside(withTable(QByteArray("bplist00") + "\x55" "abcde", {8, 5000}, 2));
    const OffsetTable t = ReadOffsetTable(outside.buffer);
    const DataObjectScan scan = FindDataObject(outside.buffer, t.offsets);
    EXPECT_FALSE(scan.found);
    EXPECT_TRUE(scan.outside);
    EXPECT_EQ(scan.outsidePosition, 5000u);
}

// Builds a small index and its details, then walks them record by record. An index record is a
// 20-byte key, a 4-byte offset into the details and 2 more bytes, 26 in all.
TEST(IndexReader, WalksRecordsAndStopsWhereTheFilesEnd)
{
    QByteArray details = QByteArray("mbdb\x05\x00", 6);
    // A text in the details file: its length in two bytes, then its bytes.
    auto field = [](const QByteArray& s) { return be(quint64(s.size()), 2) + s; };
    // Offsets in the index count from behind the 6-byte header of the details. The first record is
    // therefore at 0 and the second at 57: 2 + 38 bytes of domain and 2 + 15 bytes of path.
    const quint32 first = quint32(details.size() - 6);
    details += field("AppDomain-com.zembrolt.mobile.Zembrolt") + field("Documents/a.caf");
    const quint32 second = quint32(details.size() - 6);
    details += field("HomeDomain") + field("Library/x");
    QByteArray index = QByteArray("mbdx\x02\x00", 6) + be(5, 4);
    index += QByteArray(20, '\x11') + be(first, 4) + be(0, 2);
    index += QByteArray(20, '\x22') + be(second, 4) + be(0, 2);
    index += QByteArray(20, '\x33') + be(0xFFFFFF00u, 4) + be(0, 2);   // details far past the end
    index += QByteArray(20, '\x44').left(10);                           // a cut record

    Device i(index), d(details);
    ASSERT_TRUE(HeaderHasMagic(i.buffer, "mbdx"));
    ASSERT_TRUE(HeaderHasMagic(d.buffer, "mbdb"));
    IndexReader reader(i.buffer, d.buffer);
    // The count is what the index claims. Only three whole records and a cut one follow, so the
    // walk must not rely on it.
    EXPECT_EQ(reader.ReadRecordCount(), 5u);
    IndexRecord r;
    ASSERT_EQ(reader.Next(r), IndexReader::Step::Record);
    EXPECT_EQ(KeyText(r.key), QStringLiteral("11").repeated(20));
    EXPECT_EQ(r.domain, QByteArray("AppDomain-com.zembrolt.mobile.Zembrolt"));
    EXPECT_EQ(reader.ReadPath(), QByteArray("Documents/a.caf"));
    // The path of the second record is not asked for. The next step finds its record all the same,
    // so ReadPath may be left out for records that are of no interest.
    ASSERT_EQ(reader.Next(r), IndexReader::Step::Record);
    EXPECT_EQ(r.domain, QByteArray("HomeDomain"));
    // Details outside the file are a result of their own and not the end: the walk can go on, and
    // the step after it reaches the cut record.
    EXPECT_EQ(reader.Next(r), IndexReader::Step::DetailsOutside);
    EXPECT_EQ(reader.Next(r), IndexReader::Step::IndexEnds);
}

// The magic is found without regard to case and at any place, provided that it lies wholly in the
// first six bytes. Three bytes in, its last letter is the seventh byte and it is refused, as is a
// file of fewer than six bytes.
TEST(IndexReader, HeadersAcceptTheMagicAnywhereInTheFirstSixBytes)
{
    struct Case {
        const char* head;
        int size;
        bool accepted;
    } cases[] = {{"mbdx\x02\x00", 6, true}, {"\x00MBDX\x00", 6, true}, {"\x00\x00mbdx", 6, true},
                 {"mbd\x00x\x00", 6, false}, {"mbdx", 4, false}, {"\x00\x00\x00mbdx", 7, false}};
    for (const auto& c : cases) {
        // The size is passed along because the headers hold NUL bytes, at which a plain C string
        // would end.
        Device d(QByteArray(c.head, c.size));
        EXPECT_EQ(HeaderHasMagic(d.buffer, "mbdx"), c.accepted) << c.head;
    }
}

// Follows a name through three steps: PhoneName picks it out of raw bytes, ImportNameFromPhone
// turns it into a file name for channel 11, and ProgressTitle shortens that for the progress
// window. "ab.caf" shows how blunt the second step is: its first three characters, "ab.", are
// replaced, which leaves "011caf".
TEST(Names, PhoneNamesAndImportNamesOfOlderBackups)
{
    // Writes each character as two bytes, the higher one first, the way a binary property list
    // keeps text that is not all ASCII.
    const auto utf16 = [](const QString& text) {
        QByteArray bytes;
        for (const QChar c : text) bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        return bytes;
    };
    struct Case {
        QByteArray window;
        QByteArray phone;
        QString import;
        QString title;
    } cases[] = {
        {"xxDocuments/00320090315101500_Call Bob.cafyy", "00320090315101500_Call Bob.caf",
         QStringLiteral("01120090315101500_Call Bob.caf"), QStringLiteral("_Call Bob")},
        {"Recordings/004_Memo 2:1.aiff", "004_Memo 2:1.aiff", QStringLiteral("011_Memo 2~1.caf"), QStringLiteral("_Memo 2~1")},
        // ".aiff" decides wherever it stands.
        {"Documents/001_a.caf and Documents/002_b.aiff", "002_b.aiff", QStringLiteral("011_b.caf"), QStringLiteral("_b")},
        {"no recording here", "", QString(), QString()},
        {"Documents/ab.caf", "ab.caf", QStringLiteral("011caf"), QStringLiteral("011caf")},
        // A name that is not all ASCII, as a binary property list keeps it: in UTF-16.
        {QByteArray("\x6F\x10\x0E", 3) + utf16(QStringLiteral("Doc/001_C\u00e9.CAF")), "001_C\xc3\xa9.CAF",
         QStringLiteral("011_C\u00e9.CAF"), QStringLiteral("_C\u00e9")},
        {utf16(QStringLiteral("D/002_\u00e9.caf then D/003_x.aiff")), "003_x.aiff", QStringLiteral("011_x.caf"), QStringLiteral("_x")},
        // Without a folder before it, no name can be told from the bytes before it.
        {utf16(QStringLiteral("ab.caf")), "", QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhoneName(c.window), c.phone) << c.window.toStdString();
        // An empty phone name means that no recording was found, so there is nothing for the other
        // two steps to work on.
        if (c.phone.isEmpty()) continue;
        EXPECT_EQ(ImportNameFromPhone(c.phone), c.import) << c.window.toStdString();
        EXPECT_EQ(ProgressTitle(c.import), c.title);
    }
}

TEST(Names, NamesFromTheBackupStayOneComponentAndReadAlike)
{
    // Names from a backup never hold a separator, NUL or control character.
    EXPECT_EQ(ImportNameFromPhone(QByteArray("007_a\0b\x01\x1f\x7f", 11)), QStringLiteral("011_ab"));
    // The slashes are still there after reading and become "~" in the second call, which changes
    // the text in place. The dots may stay, since without a slash they lead to no other folder.
    QString dotted = NameFromBytes("007_../../x.caf");
    FixRecordingFilename(dotted);
    EXPECT_EQ(dotted, QStringLiteral("007_..~..~x.caf"));
    // Valid UTF-8 is read as UTF-8; anything else as Latin-1, the same way each time.
    EXPECT_EQ(NameFromBytes("caf\xC3\xA9"), QStringLiteral("caf") + QChar(0xE9));
    // E9 announces a longer UTF-8 sequence that does not follow, so the whole text is read as
    // Latin-1, in which E9 is the same letter as above.
    EXPECT_EQ(NameFromBytes("caf\xE9"), QStringLiteral("caf") + QChar(0xE9));
    EXPECT_EQ(NameFromBytes("\xE9\xC3"), QString(QChar(0xE9)) + QChar(0xC3));
}

// Takes the name from a full path. What follows a "Documents/" folder counts, found without regard
// to case and cut before the next one, so the second path gives "x/". Without such a folder the
// last component is taken.
TEST(Names, RecordingNamesOfNewerBackups)
{
    struct Case {
        QByteArray path;
        QByteArray name;
    } cases[] = {
        {"Documents/007_Note 1:2.caf", "007_Note 1:2.caf"},
        {"Library/documents/x/Documents/y.caf", "x/"},
        {"Library/Caches/005_Memo.m4a", "005_Memo.m4a"},
        {"005_Memo.m4a", "005_Memo.m4a"},
        {"Documents/", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RecordingNameFromPath(c.path), c.name) << c.path.toStdString();
    // Has two colons to show that each one is replaced, and not only the first.
    QString name = QStringLiteral("007_Note 1:2:3.caf");
    FixRecordingFilename(name);
    EXPECT_EQ(ChannelElevenName(name), QStringLiteral("011_Note 1~2~3.caf"));
}
