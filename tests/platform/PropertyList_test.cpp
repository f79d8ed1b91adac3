// Binary property lists converted to XML in process.
#include "platform/PropertyList.h"

#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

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

}  // namespace

TEST(PropertyList, WritesTheXmlFormOfABinaryList)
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

TEST(PropertyList, FailuresAreReportedAsTextAndWriteNothing)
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
