/*
 * Checks the table that FileTypes::Register fills: its size and order, some fields, and how the
 * registry matches a path against a named type.
 */
#include "core/FileTypes.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

namespace {

TEST(FileTypes, RegisteredInOrderAndLookedUpByName)
{
    FileTypes::Register();
    const QStringList names = platform::FileTypeRegistry::Names();
    ASSERT_EQ(names.size(), 20);
    EXPECT_EQ(names.first(), QStringLiteral("Zembrolt"));
    EXPECT_EQ(names.last(), QStringLiteral("application/x-quicktimeplayer"));
    EXPECT_EQ(FileTypes::pVideoQuicktime.Extensions, QStringLiteral(".moov;.mov;.qt"));
    EXPECT_EQ(FileTypes::pAudioXMidi.MacCreator, QStringLiteral("TVOD"));

    int withMp3 = 0;
    // special/any takes every path, so it is left out of the count. The upper-case .MP3 shows that
    // extensions match in any case.
    for (const QString& n : names)
        if (platform::FileTypeRegistry::Matches(n, QStringLiteral("/x/song.MP3")) && n != QLatin1String("special/any"))
            ++withMp3;
    EXPECT_EQ(withMp3, 5);
}

TEST(FileTypes, SpecialAnyAcceptsEveryFile)
{
    FileTypes::Register();
    // A path without an extension and one with two dots must pass as well.
    for (const char* path : {"/x/a.mov", "/x/noextension", "/x/archive.tar.gz"})
        EXPECT_TRUE(platform::FileTypeRegistry::Matches(QStringLiteral("special/any"), QString::fromUtf8(path)));
    EXPECT_FALSE(platform::FileTypeRegistry::Matches(QStringLiteral("audio/wav"), QStringLiteral("/x/a.mov")));
}

}  // namespace
