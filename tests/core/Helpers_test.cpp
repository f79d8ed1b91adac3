/*
 * Checks the small GlobalModule helpers that turn seconds and byte counts into text and split a
 * file name into prefix and extension.
 */
#include "core/GlobalModule.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

namespace {

TEST(ConvertTime, WholeAndFractionalSeconds)
{
    // In these cases a fraction is rounded below a minute and from an hour on, but dropped in
    // between: 61.7 gives 00:01:01, while 3661.7 gives 01:01:02. Hours are not wrapped into days,
    // so 360000 gives 100.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00:00"},     {59, "00:00:59"},     {60, "00:01:00"},      {61, "00:01:01"},
        {3599, "00:59:59"},  {3600, "01:00:00"},   {3661, "01:01:01"},    {360000, "100:00:00"},
        {2.4, "00:00:02"},   {61.7, "00:01:01"},   {3661.7, "01:01:02"},
        // a 60 that rounding produces carries into the next unit
        {59.6, "00:01:00"},  {3659.6, "01:01:00"}, {3599.7, "00:59:59"},
    };
    for (const auto& [secs, text] : cases) EXPECT_EQ(GlobalModule::ConvertTime(secs), QString::fromLatin1(text)) << secs;
}

TEST(ConvertBytes, KilobytesAndMegabytesByThousands)
{
    // Megabytes are rounded to two decimals without trailing zeros: 12345678 / 1000000 = 12.345678
    // gives 12.35, and 2000000 gives 2.
    const std::pair<float, const char*> cases[] = {
        {500000.0f, "500 KB"}, {999000.0f, "999 KB"}, {1500000.0f, "1.5 MB"}, {12345678.0f, "12.35 MB"},
        {2000000.0f, "2 MB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(GlobalModule::ConvertBytes(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(FileNameHelpers, ExtensionAndPrefixSplitAtTheLastDot)
{
    struct Case {
        const char* name;  // nullptr: no file
        const char* extension;
        const char* prefix;
    };
    // The only dot in .DS_Store is its first character, so the prefix is empty and the rest is the
    // extension.
    const Case cases[] = {
        {"a.b.c", "c", "a.b"}, {"abc", "", "abc"}, {"abc.", "", "abc"}, {".DS_Store", "DS_Store", ""}, {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        const platform::FolderItem f = c.name ? platform::FolderItem(QStringLiteral("/tmp/") + QString::fromUtf8(c.name))
                                              : platform::FolderItem();
        EXPECT_EQ(GlobalModule::Extension(f), QString::fromUtf8(c.extension)) << (c.name ? c.name : "nil");
        EXPECT_EQ(GlobalModule::Prefix(f), QString::fromUtf8(c.prefix)) << (c.name ? c.name : "nil");
    }
    EXPECT_EQ(GlobalModule::WinOSVersion(), 0.0f);
}

}  // namespace
