// Binary property lists converted to XML in process.
#include "platform/PropertyList.h"

#include "support/TestEnv.h"

#include <QDataStream>
#include <QFile>

#include <ctime>
#include <sys/resource.h>

#include <gtest/gtest.h>

using platform::PropertyList::BinaryToXml;
using platform::PropertyList::ConvertBinaryToXml;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// { "Done": true } in the binary form.
QByteArray binaryDict()
{
    QByteArray b("bplist00");
    b += QByteArray("\xD1\x01\x02", 3);   // a dict of one pair: key object 1, value object 2
    b += QByteArray("\x54" "Done", 5);
    b += QByteArray("\x09", 1);
    const int table = b.size();
    b += char(8);
    b += char(11);
    b += char(16);
    QByteArray trailer(6, '\0');
    trailer += char(1);
    trailer += char(1);
    trailer += QByteArray(7, '\0') + char(3);
    trailer += QByteArray(8, '\0');
    trailer += QByteArray(7, '\0') + char(table);
    return b + trailer;
}

// A binary list of these objects (object 0 on top), with two-byte references.
QByteArray binaryList(const QList<QByteArray>& objects)
{
    QByteArray b("bplist00");
    QList<int> offsets;
    for (const QByteArray& o : objects) {
        offsets << int(b.size());
        b += o;
    }
    const int table = int(b.size());
    for (const int o : offsets) b += QByteArray(1, char(o >> 16)) + char(o >> 8) + char(o);
    QDataStream trailer(&b, QIODevice::Append);
    trailer.writeRawData("\0\0\0\0\0\0\x03\x02", 8);
    trailer << quint64(objects.size()) << quint64(0) << quint64(table);
    return b;
}

QByteArray ref(int object) { return QByteArray(1, char(object >> 8)) + char(object); }

// Arrays, each holding the next, around an empty one: levels objects deep.
QByteArray nested(int levels)
{
    QList<QByteArray> objects;
    for (int i = 1; i < levels; ++i) objects << QByteArray("\xA1") + ref(i);
    objects << QByteArray("\xA0");
    return binaryList(objects);
}

// Every array holds the next one twice: a few hundred bytes that stand for 2^levels objects.
QByteArray shared(int levels)
{
    QList<QByteArray> objects;
    for (int i = 1; i <= levels; ++i) objects << QByteArray("\xA2") + ref(i) + ref(i);
    objects << QByteArray("\x53" "abc");
    return binaryList(objects);
}

// An array of count distinct strings: a real list's shape, every object named once.
QByteArray flat(int count)
{
    QList<QByteArray> objects;
    QByteArray top = QByteArray("\xAF\x12") + char(count >> 24) + char(count >> 16) + char(count >> 8) + char(count);
    for (int i = 1; i <= count; ++i) top += ref(i);
    objects << top;
    for (int i = 1; i <= count; ++i) objects << QByteArray("\x58") + QByteArray::number(i + 10000000);
    return binaryList(objects);
}

// This thread's CPU time in milliseconds: the time the work took, whatever else the
// machine runs meanwhile.
double cpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// What a read may cost: 50 ms of CPU and a few MB, four times that in the sanitizer
// build, whose every access is checked and whose freed memory is held a while.
#ifdef ZB_SANITIZED_BUILD
constexpr double kCostScale = 4;
#else
constexpr double kCostScale = 1;
#endif
constexpr double kReadMs = 50.0 * kCostScale;
constexpr qint64 kReadPeakKb = qint64(32 * 1024 * kCostScale);

qint64 peakKb()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

class PropertyList : public ::testing::Test {
protected:
    void SetUp() override { zbtest::clearHome(); }
};

}  // namespace

TEST_F(PropertyList, WritesTheXmlFormOfABinaryList)
{
    const QString src = zbtest::home() + "/in.plist", dst = zbtest::home() + "/out.plist";
    write(src, binaryDict());
    write(dst, "old content");
    EXPECT_EQ(ConvertBinaryToXml(src, dst), QString());
    const QByteArray xml = read(dst);
    EXPECT_TRUE(xml.startsWith("<?xml")) << xml.constData();
    EXPECT_TRUE(xml.contains("<key>Done</key>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<true/>")) << xml.constData();
}

TEST_F(PropertyList, FailuresAreReportedAsTextAndWriteNothing)
{
    const QString dst = zbtest::home() + "/out.plist";
    const QString missing = zbtest::home() + "/missing.plist";
    const QString text = zbtest::home() + "/text.plist";
    const QString damaged = zbtest::home() + "/damaged.plist";
    write(text, "<?xml version=\"1.0\"?><plist><true/></plist>");
    write(damaged, binaryDict().left(20) + QByteArray(40, '\xFF'));
    for (const QString& src : {missing, text, damaged, zbtest::home()}) {
        EXPECT_FALSE(ConvertBinaryToXml(src, dst).isEmpty()) << src.toStdString();
        EXPECT_FALSE(QFile::exists(dst)) << src.toStdString();
    }
}

// libplist converts recursively: a list nested deep enough overflows the stack, and shared
// objects are copied once for every reference. Such lists are refused on their bytes.
TEST_F(PropertyList, ListsTooDeepTooLargeOrDamagedAreRefusedBeforeConversion)
{
    const int limit = platform::PropertyList::kMaxNesting;
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* error;   // nullptr: converted
    };
    const Case cases[] = {
        {"nested to the limit", nested(limit), nullptr},
        {"nested one level more", nested(limit + 1), "nested more than 64 levels deep"},
        {"nested 40000 levels", nested(40000), "nested more than 64 levels deep"},
        {"shared a few times", shared(8), nullptr},
        {"shared into 2^40 objects", shared(40), "stands for more data"},
        {"an array that holds itself", binaryList({QByteArray("\xA1") + ref(1), QByteArray("\xA1") + ref(0)}), "damaged"},
        {"a reference past the last object", binaryList({QByteArray("\xA1") + ref(5), "\x09"}), "damaged"},
        {"a count running past the table", binaryList({QByteArray("\xAF\x11\x7F\xFF") + ref(1), "\x09"}), "damaged"},
        {"a long count", binaryList({QByteArray("\xAF\x10\x02") + ref(1) + ref(1), "\x09"}), nullptr},
    };
    for (const Case& c : cases) {
        QByteArray xml;
        const QString error = BinaryToXml(c.bytes, xml);
        if (c.error) {
            EXPECT_TRUE(error.contains(QLatin1String(c.error))) << c.what << ": " << error.toStdString();
            EXPECT_TRUE(xml.isEmpty()) << c.what;
        } else {
            EXPECT_EQ(error, QString()) << c.what;
            EXPECT_TRUE(xml.startsWith("<?xml")) << c.what;
        }
    }
    // The file's own conversion names the file and writes nothing.
    const QString src = zbtest::home() + "/deep.plist", dst = zbtest::home() + "/out.plist";
    write(src, nested(40000));
    EXPECT_EQ(ConvertBinaryToXml(src, dst), src + ": the binary property list is nested more than 64 levels deep");
    EXPECT_FALSE(QFile::exists(dst));
}

// The XML form on a full disk: the error names the file and says why; the file there before
// stays byte for byte and nothing of the new one is left.
TEST(PropertyListVolumes, AConversionOnAFullDiskKeepsTheOldFileAndSaysWhy)
{
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("PropertyListVolumes.AConversionOnAFullDiskKeepsTheOldFileAndSaysWhy");
    const QString disk = zbtest::home() + "/small";
    ZB_REQUIRE(zbtest::mountSmallDisk(disk));
    const QString source = zbtest::home() + "/Manifest.plist";
    write(source, binaryDict());
    write(disk + "/Manifest.xml", "earlier conversion");
    ZB_REQUIRE(zbtest::fillDisk(disk));
    EXPECT_EQ(ConvertBinaryToXml(source, disk + "/Manifest.xml"), disk + "/Manifest.xml: The disk is full");
    EXPECT_EQ(read(disk + "/Manifest.xml"), "earlier conversion");
    EXPECT_EQ(zbtest::entriesBesideFiller(disk), QStringList{"Manifest.xml"});
}

// A chain of arrays, each naming the next twice, stands for 2^levels objects in a few
// hundred bytes; every one of them is refused or converted at once, in little memory.
TEST_F(PropertyList, SharedObjectsCostNoMoreThanTheirVisitsAllow)
{
    const qint64 peakBefore = peakKb();
    double slowest = 0;
    int slowestLevels = 0;
    for (int levels = 1; levels <= 45; ++levels) {
        const QByteArray bytes = shared(levels);
        QByteArray xml;
        const double from = cpuMs();
        const QString error = BinaryToXml(bytes, xml);
        const double took = cpuMs() - from;
        if (took > slowest) {
            slowest = took;
            slowestLevels = levels;
        }
        EXPECT_EQ(error.isEmpty(), !xml.isEmpty()) << levels;
        if (levels <= 10) {
            EXPECT_EQ(error, QString()) << levels;
        }
        if (levels >= 17) {
            EXPECT_TRUE(error.contains("stands for more data")) << levels << ": " << error.toStdString();
        }
    }
    EXPECT_LT(slowest, kReadMs) << "a chain of " << slowestLevels << " arrays";

    // Few visits, but one large piece of data a hundred times over.
    QByteArray data = QByteArray("\x4F\x12") + char(0) + char(0x09) + char(0x27) + char(0xC0);   // 600000 bytes
    data += QByteArray(600000, 'x');
    QByteArray array = QByteArray("\xAF\x10") + char(100);
    for (int i = 0; i < 100; ++i) array += ref(1);
    QByteArray xml;
    const double from = cpuMs();
    EXPECT_TRUE(BinaryToXml(binaryList({array, data}), xml).contains("stands for more data"));
    EXPECT_LT(cpuMs() - from, kReadMs);
    EXPECT_LT(peakKb() - peakBefore, kReadPeakKb) << "kB more at the peak";
}

// The bound leaves room for lists far larger than real ones, whose objects are named once.
TEST_F(PropertyList, ALargeListOfDistinctObjectsIsConverted)
{
    QByteArray xml;
    const QByteArray bytes = flat(40000);
    ASSERT_LT(bytes.size(), 1 << 20);
    const double from = cpuMs();
    EXPECT_EQ(BinaryToXml(bytes, xml), QString());
    EXPECT_LT(cpuMs() - from, kReadMs);
    EXPECT_TRUE(xml.contains("<string>10040000</string>"));
}
