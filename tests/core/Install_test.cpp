// The program as a user installs it: `cmake --install` into a prefix of its own, then
// started from there under X with a fresh home.

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>

namespace {

// A file that cannot be opened gives an empty array, so two missing files would compare equal. The
// comparison at the end therefore means something only together with the isFile() check before it.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Install, TheInstalledProgramFindsItsFilesAndSpeaksFrench)
{
    ZB_REQUIRE(zbtest::needXvfb());
    // Declared before the program, so it is destroyed after it: the installed files outlive the
    // process that runs from them.
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QString out;
    ASSERT_EQ(zbtest::run("cmake", {"--install", zbtest::buildDir(), "--prefix", prefix.path()}, &out, 120000), 0)
        << out.toStdString();
    const QString root = prefix.path();
    for (const char* f : {"bin/zembrolt", "lib/zembrolt/DORuz.uvu", "lib/zembrolt/audioeditor",
                          "share/zembrolt/translations/zembrolt_fr.qm", "share/zembrolt/sounds/High.wav",
                          "share/zembrolt/fonts/04b-08.ttf", "share/applications/zembrolt.desktop"})
        EXPECT_TRUE(QFileInfo(root + "/" + f).isFile()) << f;
    // The icon comes with the generated pictures.
    if (QFileInfo::exists(zbtest::buildDir() + "/share/zembrolt/pictures/zembrolt.png")) {
        EXPECT_TRUE(QFileInfo(root + "/share/icons/hicolor/256x256/apps/zembrolt.png").isFile());
    }

    // Whole lines are compared, so a longer value such as Exec=zembrolt with an argument would not
    // match. The order of the lines is not checked.
    const QStringList entry = QString::fromUtf8(contentOf(root + "/share/applications/zembrolt.desktop")).split('\n');
    for (const char* line : {"[Desktop Entry]", "Type=Application", "Name=Zembrolt", "Exec=zembrolt", "Icon=zembrolt",
                             "Categories=AudioVideo;Audio;Recorder;"})
        EXPECT_TRUE(entry.contains(QString::fromLatin1(line))) << line;

    // Started from the prefix, nothing pointing back at the build tree.
    zbtest::Program p({}, root + "/bin/zembrolt");
    // Each of these takes precedence over LANG, so one left over from the caller's environment
    // could override the French set below.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) p.env().remove(QString::fromLatin1(v));
    p.env().insert("LANG", "fr_FR.UTF-8");
    // Real X windows are needed here, because xdotool can find nothing that Qt draws on an
    // offscreen platform.
    p.env().insert("QT_QPA_PLATFORM", "xcb");
    p.env().insert("DISPLAY", qEnvironmentVariable("ZB_TEST_DISPLAY"));
    ASSERT_TRUE(p.start());
    // The window search looks once and does not wait, so the start must have got as far as its
    // launch record first.
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();

    QString visible;
    // The exit status is ignored because the output decides: no matching visible window leaves it
    // empty.
    zbtest::run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(p.pid())}, &visible);
    EXPECT_FALSE(visible.trimmed().isEmpty()) << "no window of the program on the X display";
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);

    bool french = false, shown = false, fontFound = false;
    // Read after the program has ended, so that no line can still be added. The last language line
    // decides the result, while one matching line is enough for the window and for the font.
    for (const auto& l : p.trace()) {
        if (l.kind == "language") french = l.fields.value(0) == "french" && l.fields.value(1) == "164";
        if (l.kind == "recorder-shown") shown = true;
        if (l.kind == "font" && l.fields.value(0) == "activated") fontFound = true;
    }
    EXPECT_TRUE(french);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(fontFound);
    // The first run put the packaged reminder helper in place.
    const QString helper = qEnvironmentVariable("XDG_DATA_HOME") + "/DORuz.uvu";
    EXPECT_TRUE(QFileInfo(helper).isFile()) << helper.toStdString();
    // Compared with the copy in the prefix, not the one in the build tree, since the program was
    // started from the prefix.
    EXPECT_EQ(contentOf(helper), contentOf(root + "/lib/zembrolt/DORuz.uvu"));
}

}  // namespace
