// The preferences file: its one line of 55 fields, read over the defaults and written anew.

#include "SettingsFixture.h"
#include "SettingsKeyring.h"

#include "otherplatform/MCIModule.h"
#include "platform/Sound.h"
#include "recording/RecordingModule.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace {

using zbtest::SettingsTest;
using namespace GlobalModule;
namespace R = RecordingModule;

// The list counts from 0 and the format from 1, so field 31 is element 30. Empty fields keep their
// place in the list.
QList<QByteArray> fieldsOf(const QByteArray& line) { return line.split('\t'); }

// A line as the format wants it: 55 fields, valid UTF-8, no line end.
void expectValidLine(const QByteArray& line, const char* what)
{
    // Tabs stand between fields only, so 55 fields have 54 of them.
    EXPECT_EQ(line.count('\t'), 54) << what;
    EXPECT_FALSE(line.contains('\r') || line.contains('\n')) << what;
    // The decoder works lazily: its call gives a proxy, and turning that into a QString does the
    // decoding. hasError() means something only after that, which is why the unused QString is
    // built.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(line));
    EXPECT_FALSE(utf8.hasError()) << what;
}

TEST_F(SettingsTest, TheFirstStartWritesTheDefaultLine)
{
    // Comes before the start, as what a run finds out about the secret store holds until that run
    // ends.
    zbtest::noSecretStore();
    startUp();
    EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::defaultLine());
    EXPECT_TRUE(alerts.empty());
}

// Runs the real program as a child process, so the defaults and folders come from its own start
// and not from the test fixture.
TEST(PrefsProcess, TheFirstStartInAnEmptyHomeWritesTheDefaultsAndMakesTheFolders)
{
    zbtest::Program p;
    // No bus listens at this path, so the child cannot reach the keyring of whoever runs the
    // tests.
    p.env().insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zembrolt-test-bus");
    ASSERT_TRUE(p.start());
    // The trace line tells that the start has got this far. Without the wait the file could be
    // read before the child has written it.
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord")) << p.output().toStdString();
    EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::defaultLine());
    EXPECT_TRUE(QFileInfo(zbtest::recordingsPath()).isDir());
    // SIGTERM counts as an ordinary quit: the exit code is 0 and the settings are still the
    // default line.
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);
    EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::defaultLine());
}

// Each field of a line written by someone else, and the global it lands in.
struct Stored {
    // Counted from 1, as in the format.
    int field;
    QByteArray text;
    // A function rather than a value, so the global is read at each comparison and not when the
    // table is built, before the start.
    std::function<QString()> global;
};

// 17 significant digits tell any two doubles apart, and the 'g' format drops trailing zeros, so
// 22050.5 gives "22050.5" and a whole number such as 611 gives "611".
QString n(double v) { return QString::number(v, 'g', 17); }

// Writes a line with a stored value in each field of the table, starts, compares the globals, then
// quits and expects the same bytes back. The texts must therefore have the form the writer gives
// them: "22050.50" would read correctly but come back as "22050.5".
TEST_F(SettingsTest, EveryStoredSettingSurvivesARestart)
{
    zbtest::noSecretStore();
    const Stored table[] = {
        {1, "R Avazevazo", [] { return PreferredInterFace; }},
        {2, "-40", [] { return n(WindowTop); }},
        {3, "611", [] { return n(WindowLeft); }},
        {4, "1", [] { return n(WindowPeek); }},
        {5, "7", [] { return n(WindowPeekStyle); }},
        {6, "0", [] { return n(ToolTips); }},
        {7, "3", [] { return n(AllChannelDelete); }},
        {8, "1", [] { return n(ChannelNumbering); }},
        {9, "6", [] { return n(VoiceMail); }},
        {10, "Büro", [] { return ChannelName[1]; }},
        {14, "Fünf 5", [] { return ChannelName[5]; }},
        {19, "Ten", [] { return ChannelName[10]; }},
        {20, "ulaw", [] { return R::QTCompression; }},
        {22, "1", [] { return n(MessageNumbering); }},
        {23, "0", [] { return n(ConfirmMessageDeletion); }},
        {24, "55", [] { return n(BeepVolume); }},
        {27, "-170", [] { return n(BassValue); }},
        {28, "85", [] { return n(TrebleValue); }},
        {29, "Courier New", [] { return StickyModule::StickyDefaultFont; }},
        {30, "18", [] { return n(StickyModule::StickyDefaultFontSize); }},
        {31, "4", [] { return n(StickyModule::StickyDefaultColorNumber); }},
        {33, "1", [] { return n(DockEQ); }},
        {34, "1", [] { return n(SendMailUsingServer); }},
        {35, "pop.example.org", [] { return POPServer; }},
        {36, "ann", [] { return POPUsername; }},
        {38, "ann@example.org", [] { return POPEmailAddress; }},
        {39, "smtp.example.org", [] { return POPSMTPServer; }},
        {40, "ann.smtp", [] { return POPSMTPServerUsername; }},
        {42, "0", [] { return n(WarnOnBackgroundRecord); }},
        {43, "587", [] { return n(POPSMTPServerPort); }},
        {44, "Provider «Ω»", [] { return ISPName; }},
        {45, "24", [] { return n(R::SampleSize); }},
        {46, "2", [] { return n(R::SoundChannels); }},
        {47, "22050.5", [] { return n(R::SampleRate); }},
        {48, "1", [] { return n(R::SoundPlaythrough); }},
        {49, "-12", [] { return n(R::SoundVolume); }},
        {50, "222", [] { return n(MgrWindowTop); }},
        {51, "333", [] { return n(MgrWindowLeft); }},
        {52, "2", [] { return n(MCIModule::mMCI_USR_Channels); }},
        {53, "8", [] { return n(MCIModule::mMCI_USR_BitsPerSample); }},
        {54, "44100", [] { return n(MCIModule::mMCI_USR_SamplesPerSec); }},
        {55, "2", [] { return n(R::mRecording_Format); }},
    };
    std::vector<std::pair<int, QByteArray>> set;
    for (const Stored& s : table) set.emplace_back(s.field, s.text);
    // The usable area begins at -100, so the stored window top of -40 lies inside it. Writing can
    // move a window top, as the case WindowTop5AtQuit shows with 5 becoming 22, and then the line
    // would not come back unchanged.
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, -100, 1024, 868));
    const QByteArray line = zbtest::lineWith(set);
    zbtest::writeFile(zbtest::prefsPath(), line);

    startUp();
    for (const Stored& s : table) EXPECT_EQ(s.global(), QString::fromUtf8(s.text)) << "field " << s.field;
    // Only the number is stored. The colour is looked up from it during the read, so both globals
    // must agree.
    EXPECT_EQ(StickyModule::StickyDefaultColor, StickyModule::StickyColors[4]);
    // The stored beep volume must also reach the sounds themselves, not only the BeepVolume
    // global.
    for (const char* s : {"Low", "High", "Swish"}) EXPECT_EQ(platform::Sound::Project(QString::fromLatin1(s)).Volume(), 55);

    PutPrefs();
    // Compares the whole line, so the fields that are not in the table must keep their default
    // text too.
    EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), line);
    // And again through a second start.
    startUp();
    for (const Stored& s : table) EXPECT_EQ(s.global(), QString::fromUtf8(s.text)) << "field " << s.field;
    EXPECT_TRUE(alerts.empty());
}

// ---- The edge cases, as one table

struct EdgeCase {
    // Also ends the generated test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    QByteArray (*file)() = nullptr;   // nullptr: no file
    std::function<void()> before;     // after the file, before the start
    std::function<void()> running;    // between start and quit
    // Compared with everything shown during the whole run, so an empty list means that no box may
    // appear.
    QStringList boxes;                // numbered boxes up to the quit, in order
    std::function<void()> afterStart;
    std::function<void()> afterQuit;
    // True starts a private keyring and makes the runner look for two fixed passwords in it after
    // the quit. Only a case that stores exactly those two can use it.
    bool keyring = false;
    Qt::KeyboardModifiers keys = Qt::NoModifier;   // held at launch
    // GoogleTest finds this by argument lookup and prints the name. Without it a failure would
    // show the raw bytes of the struct.
    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }
};

// Built when a test runs, after the test's home is set up.
QByteArray kUser() { return zbtest::lineWith({{1, "Plix"}, {3, "17"}, {23, "0"}, {24, "40"}, {29, "Times"}, {35, "pop.example"},
                                           {42, "0"}, {47, "8000"}, {49, "7"}, {50, "300"}}); }

// Joining puts no tab after the last field: a count of 22 gives 21 tabs, and 23 gives 22.
QByteArray firstFields(const QByteArray& line, int count)
{
    return fieldsOf(line).mid(0, count).join('\t');
}

// The entries are positional: name, file, before, running, boxes, afterStart, afterQuit, then
// keyring and keys where they differ from their defaults. Empty braces give an empty function,
// which the runner skips, or an empty list of boxes.
const EdgeCase kEdgeCases[] = {
    {"NoFile", nullptr, {}, {}, {},
     [] { EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::defaultLine()); },
     [] { EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::defaultLine()); }},
    // What a failed write or a crash leaves is no file of the user's: message 35, the
    // defaults, and the next write puts a whole line back.
    {"ZeroBytes", [] { return QByteArray(); }, {}, {}, {"M35"},
     [] {
         EXPECT_EQ(PreferredInterFace, "ZA2");
         EXPECT_EQ(WindowLeft, 382);
         EXPECT_EQ(ConfirmMessageDeletion, 1);
         EXPECT_EQ(BeepVolume, 80);
         // The defaults go through to the sounds as well, so a refused file does not leave them at
         // another volume.
         EXPECT_EQ(platform::Sound::Project("High").Volume(), 80);
         EXPECT_EQ(R::SampleRate, 44100.0);
         EXPECT_EQ(POPSMTPServerPort, 25);
         EXPECT_EQ(WarnOnBackgroundRecord, 1);
         EXPECT_EQ(StickyModule::StickyDefaultFont, "Arial");
         EXPECT_EQ(R::RecordingsFolder.NativePath(), zbtest::recordingsPath());
         EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), QByteArray());   // not rewritten by reading
     },
     [] { EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::defaultLine()); }},
    {"NulBytes", [] { return QByteArray(220, '\0'); }, {}, {}, {"M35"},
     [] {
         // The 220 NUL bytes hold no tab, so this is one field and no settings line.
         EXPECT_EQ(PreferredInterFace, "ZA2");
         EXPECT_EQ(BeepVolume, 80);
         EXPECT_EQ(WarnOnBackgroundRecord, 1);
     },
     [] { EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::defaultLine()); }},
    {"NulBytesAfterTheLine", [] { return kUser().left(60) + QByteArray(160, '\0'); }, {}, {}, {"M35"},
     [] { EXPECT_EQ(PreferredInterFace, "ZA2"); EXPECT_EQ(WindowLeft, 382); }, {}},
    {"CutShort", [] { return firstFields(kUser(), 22); }, {}, {}, {"M35"},
     [] {
         // The cut line still holds Plix in field 1 and 17 in field 3, but 22 fields are one too
         // few. Nothing of it is used, whereas the 23 fields of TwentyThreeFields are accepted.
         EXPECT_EQ(PreferredInterFace, "ZA2");
         EXPECT_EQ(WindowLeft, 382);
         EXPECT_EQ(BeepVolume, 80);
     },
     [] { EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::defaultLine()); }},
    // A field longer than any setting: message 35 there, the fields before it are read.
    {"Field1Of1MB", [] { return zbtest::lineWith({{1, QByteArray(1 << 20, 'A')}, {3, "17"}}); }, {}, {}, {"M35"},
     [] { EXPECT_EQ(PreferredInterFace, "ZA2"); EXPECT_EQ(WindowLeft, 382); }, {}},
    {"Field44TooLong", [] { return zbtest::lineWith({{1, "Plix"}, {44, QByteArray(1025, 'x')}, {50, "300"}}); }, {}, {}, {"M35"},
     [] {
         // 1025 bytes are one more than a field may hold. Reading ends at field 44: Plix, read
         // before it, stays, while the 300 in field 50 is not reached and MgrWindowTop keeps its
         // default of 120.
         EXPECT_EQ(PreferredInterFace, "Plix");
         EXPECT_EQ(ISPName, "");
         EXPECT_EQ(MgrWindowTop, 120);
     },
     {}},
    {"Field44AtItsLongest", [] { return zbtest::lineWith({{44, QByteArray(1024, 'x')}, {50, "300"}}); }, {}, {}, {},
     [] { EXPECT_EQ(ISPName.size(), 1024); EXPECT_EQ(MgrWindowTop, 300); }, {}},
    {"ANumberFieldTooLong", [] { return zbtest::lineWith({{3, "17" + QByteArray(2000, '0')}, {50, "300"}}); }, {}, {}, {"M35"},
     [] { EXPECT_EQ(WindowLeft, 382); EXPECT_EQ(MgrWindowTop, 120); }, {}},
    {"TwentyThreeFields", [] { return firstFields(kUser(), 23); }, {}, {}, {},
     [] {
         EXPECT_EQ(PreferredInterFace, "Plix");
         EXPECT_EQ(WindowLeft, 17);
         // Field 23 holds 0 here, yet the empty field 24 makes this 1. With field 24 filled, as in
         // ASecondLine, the 0 is kept.
         EXPECT_EQ(ConfirmMessageDeletion, 1);   // field 24 is empty
         // Once a line is accepted, the fields past its end read as empty and not as defaults:
         // numbers become 0 and texts empty, so the volume is 0 rather than 80.
         EXPECT_EQ(BeepVolume, 0);
         EXPECT_EQ(StickyModule::StickyDefaultFont, "");
         EXPECT_EQ(WarnOnBackgroundRecord, 0);
         EXPECT_EQ(R::SampleRate, 0.0);
     },
     [] { expectValidLine(zbtest::readFile(zbtest::prefsPath()), "TwentyThreeFields"); }},
    {"ASecondLine", [] { return kUser() + "\r\nRodaz\t1\t2\t3"; }, {}, {}, {},
     [] {
         // Reading ends at the first line end, so the Rodaz of the second line does not replace
         // Plix. The next write drops that second line and leaves kUser() alone.
         EXPECT_EQ(PreferredInterFace, "Plix");
         EXPECT_EQ(MgrWindowTop, 300);
         EXPECT_EQ(R::mRecording_Format, 0);
         EXPECT_EQ(ConfirmMessageDeletion, 0);
         EXPECT_EQ(BeepVolume, 40);
     },
     [] { EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), kUser()); }},
    {"LineEndOnly", [] { return kUser() + "\n"; }, {}, {}, {},
     [] { EXPECT_EQ(R::mRecording_Format, 0); EXPECT_EQ(MgrWindowTop, 300); },
     [] { EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), kUser()); }},
    // A colour that does not exist: one message 35, the first colour, and the settings
    // after it are still read.
    {"Field31Is6", [] { return zbtest::lineWith({{31, "6"}, {35, "pop.example"}, {49, "7"}, {50, "300"}}); }, {}, {}, {"M35"},
     [] {
         EXPECT_EQ(StickyModule::StickyDefaultColorNumber, 0);
         EXPECT_EQ(StickyModule::StickyDefaultColor, StickyModule::StickyColors[0]);
         EXPECT_EQ(POPServer, "pop.example");
         EXPECT_EQ(R::SoundVolume, 7);
         EXPECT_EQ(MgrWindowTop, 300);
     },
     [] {
         const auto f = fieldsOf(zbtest::readFile(zbtest::prefsPath()));
         // The 0 that took the place of the refused 6 is also what gets saved.
         EXPECT_EQ(f[30], "0");
         EXPECT_EQ(f[34], "pop.example");
         EXPECT_EQ(f[49], "300");
     }},
    {"Field31IsMinus1", [] { return zbtest::lineWith({{31, "-1"}, {51, "444"}}); }, {}, {}, {"M35"},
     [] { EXPECT_EQ(StickyModule::StickyDefaultColorNumber, 0); EXPECT_EQ(MgrWindowLeft, 444); }, {}},
    {"WindowTop5AtQuit", nullptr, {}, [] { WindowTop = 5; }, {}, {},
     [] {
         // The write corrects the global as well as the file, so the two agree after a quit.
         // Reading makes no such correction: the next case keeps its 5.
         EXPECT_EQ(WindowTop, 22);
         EXPECT_EQ(fieldsOf(zbtest::readFile(zbtest::prefsPath()))[1], "22");
     }},
    {"WindowTop5IsReadAsItIs", [] { return zbtest::lineWith({{2, "5"}}); }, {}, {}, {}, [] { EXPECT_EQ(WindowTop, 5); }, {}},
    // A panel that starts after the program: this run has no status item, the file keeps
    // the user's choice.
    {"StatusItemWithoutTray", [] { return zbtest::lineWith({{21, "1"}}); }, {}, {}, {},
     [] { EXPECT_EQ(AppleMenuBar, -1); },
     [] { EXPECT_EQ(fieldsOf(zbtest::readFile(zbtest::prefsPath()))[20], "1"); }},
    {"StatusItemChosenWithoutTray", [] { return zbtest::lineWith({{21, "1"}}); }, {}, [] { AppleMenuBar = 0; }, {},
     [] { EXPECT_EQ(AppleMenuBar, -1); },
     [] { EXPECT_EQ(fieldsOf(zbtest::readFile(zbtest::prefsPath()))[20], "0"); }},
    {"StatusItemWithTray", [] { return zbtest::lineWith({{21, "1"}}); }, [] { platform::SystemTray::OverrideAvailable(true); }, {}, {},
     [] { EXPECT_EQ(AppleMenuBar, 1); },
     [] { EXPECT_EQ(fieldsOf(zbtest::readFile(zbtest::prefsPath()))[20], "1"); }},
    {"PasswordsInFields37And41", [] { return zbtest::lineWith({{37, "pop-secret"}, {41, "smtp secret\xc3\xa9"}, {1, "Plix"}}); }, {}, {}, {},
     [] {
         // The start moves both values out of the file and keeps them in the globals. This entry's
         // last value is true, so the runner also looks them up in the keyring after the quit.
         EXPECT_EQ(POPPassword, "pop-secret");
         EXPECT_EQ(POPSMTPServerPassword, QString::fromUtf8("smtp secret\xc3\xa9"));
         // Rewritten at once, nothing changed but the two fields.
         EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::lineWith({{1, "Plix"}}));
     },
     [] { EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::lineWith({{1, "Plix"}})); },
     true},
    {"Message35And36", nullptr, [] { QDir().mkpath(zbtest::prefsPath() + "/inside"); }, {}, {"M35", "M36"},
     [] { EXPECT_EQ(PreferredInterFace, "ZA2"); EXPECT_EQ(MgrWindowTop, 120); },
     [] { EXPECT_TRUE(QFileInfo(zbtest::prefsPath()).isDir()); }},
    {"Message43", kUser, {}, {}, {"M43"},
     [] {
         // With Ctrl held at launch the user's Plix is not taken over, and the default line
         // replaces the file during the start, before any quit.
         EXPECT_EQ(PreferredInterFace, "ZA2");
         EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::defaultLine());
     },
     {}, false, Qt::ControlModifier},
    {"Message44", nullptr, [] { qputenv("XDG_CONFIG_HOME", "/dev/null/unusable"); }, {}, {"M44", "M35", "M36"},
     [] { EXPECT_EQ(MaxChannel, 0); }, {}},
};

// TEST_P needs a fixture that is also a parameter interface. SettingsTest is already a test class,
// so only the interface is added.
class PrefsEdgeCases : public SettingsTest, public ::testing::WithParamInterface<EdgeCase> {};

// Runs one table entry from launch to quit. The hooks follow the order of a real run: file, held
// keys and before come first, then the start with afterStart, then running, and PutPrefs() as the
// quit with afterQuit.
TEST_P(PrefsEdgeCases, HoldAsTheFormatSays)
{
    // In a process of its own: the store, the notice and the settings a start never reached are as in a first run.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    const EdgeCase& c = GetParam();
    zbtest::PrivateKeyring keyring;
    if (c.keyring) ZB_REQUIRE(keyring.start());
    else zbtest::noSecretStore();
    // Without a file function nothing is written, which leaves the place free for before to put
    // something else there, such as the folder of Message35And36.
    if (c.file) zbtest::writeFile(zbtest::prefsPath(), c.file());
    // Set before startUp(), because the keys count at launch.
    held = c.keys;
    if (c.before) c.before();

    startUp();
    if (c.afterStart) c.afterStart();
    // Changes made here come after the checks of the start and are what the quit has to write.
    if (c.running) c.running();
    PutPrefs();
    if (c.afterQuit) c.afterQuit();
    // Checked last so that the boxes of both halves count: in Message35And36 the read shows M35
    // and the write M36.
    EXPECT_EQ(shown(), c.boxes);
    if (c.keyring) {
        // These are the passwords that the entry PasswordsInFields37And41 puts in its file.
        EXPECT_EQ(keyring.lookup("POPPassword"), "pop-secret");
        EXPECT_EQ(keyring.lookup("POPSMTPServerPassword"), QString::fromUtf8("smtp secret\xc3\xa9"));
    }
}

// Each entry becomes a test of its own, named after it, so one can be run alone with a filter such
// as Prefs/PrefsEdgeCases.HoldAsTheFormatSays/NoFile.
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsEdgeCases, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Numbers

TEST_F(SettingsTest, NumbersAreReadWithOneStrictSyntax)
{
    zbtest::noSecretStore();
    // An integer is an optional minus and digits, and reading ends at the first other character:
    // "12abc" gives 12, "3.9" gives 3 and "1e3" gives 1. Nothing may come before it, so "+5" and "
    // 5" give 0. A value outside 32 bits also gives 0 and is not cut to the nearest limit:
    // 2147483647 is kept, 2147483648 is not.
    const std::pair<const char*, int> integers[] = {
        {"12", 12}, {"-7", -7}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"inf", 0}, {"-inf", 0}, {"nan", 0},
        {"0x1F", 0}, {"1e3", 1}, {"3.9", 3}, {"-3.9", -3}, {"+5", 0}, {" 5", 0}, {".5", 0}, {"-", 0},
        {"2147483647", 2147483647}, {"2147483648", 0}, {"-2147483648", -2147483647 - 1}, {"-2147483649", 0},
        {"99999999999999999999999", 0}, {"007", 7}, {"\xef\xbc\x95", 0},   // a full-width digit
    };
    for (const auto& [text, value] : integers) {
        zbtest::writeFile(zbtest::prefsPath(), zbtest::lineWith({{3, text}}));
        // Calls the reader alone, since no other part of a start matters for the syntax. Each
        // round replaces the file first.
        GetPrefs();
        EXPECT_EQ(WindowLeft, value) << '"' << text << '"';
    }
    // A real number may also have a point with digits after it. "8000." is 8000 and "11025.999x"
    // ends at the x, but there is no exponent, so "1e5" gives 1.
    const std::pair<const char*, double> reals[] = {
        {"44100", 44100}, {"22050.5", 22050.5}, {"8000.", 8000}, {"-1.25", -1.25}, {"1e5", 1}, {"inf", 0},
        {"nan", 0}, {"0x10", 0}, {"", 0}, {"11025.999x", 11025.999},
    };
    for (const auto& [text, value] : reals) {
        zbtest::writeFile(zbtest::prefsPath(), zbtest::lineWith({{47, text}}));
        GetPrefs();
        EXPECT_EQ(R::SampleRate, value) << '"' << text << '"';
    }
    // A malformed number is taken as described without a message. Only a field that is too long
    // brings up message 35, as in ANumberFieldTooLong.
    EXPECT_TRUE(alerts.empty());
}

TEST_F(SettingsTest, TheSampleRateIsWrittenInItsShortestFormWithoutAnExponent)
{
    zbtest::noSecretStore();
    startUp();
    // The text has just enough digits to give the same double back. An exponent is spelt out
    // because the reader would stop at the e: "1e21" would come back as 1.
    const std::pair<double, const char*> cases[] = {
        {44100, "44100"}, {22050.5, "22050.5"}, {0.1, "0.1"}, {1e-7, "0.0000001"}, {1e21, "1000000000000000000000"},
        {8000.25, "8000.25"}, {-0.0, "0"}, {1.0 / 3, "0.3333333333333333"},
    };
    for (const auto& [value, text] : cases) {
        R::SampleRate = value;
        PutPrefs();
        // Element 46 is field 47, the sample rate.
        EXPECT_EQ(fieldsOf(zbtest::readFile(zbtest::prefsPath()))[46], QByteArray(text)) << value;
        GetPrefs();
        // The value must come back exactly, even one third from its 16 digits. Minus zero is
        // written as "0" and is expected back as plain zero.
        EXPECT_EQ(R::SampleRate, value == 0 ? 0.0 : value);
    }
}

TEST_F(SettingsTest, BytesThatAreNotUtf8ReadAsReplacementCharacters)
{
    zbtest::noSecretStore();
    // The literal is split before the A, because a hex escape takes in every hex digit that
    // follows and would swallow it. The lone \xe9 and \xc3 each begin a longer sequence that the
    // next tab cuts short.
    zbtest::writeFile(zbtest::prefsPath(), zbtest::lineWith({{1, "Z\xff" "A"}, {10, "caf\xe9"}, {29, "\xc3"}}));
    startUp();
    EXPECT_EQ(PreferredInterFace, QString::fromUtf8("Z\xef\xbf\xbd" "A"));
    EXPECT_EQ(ChannelName[1], QString::fromUtf8("caf\xef\xbf\xbd"));
    EXPECT_EQ(StickyModule::StickyDefaultFont, QString::fromUtf8("\xef\xbf\xbd"));
    PutPrefs();
    const QByteArray line = zbtest::readFile(zbtest::prefsPath());
    // The replacement characters are themselves valid UTF-8, so one write turns the damaged file
    // into a well-formed line. The original bytes are gone from it.
    expectValidLine(line, "replacement characters");
    EXPECT_EQ(fieldsOf(line)[9], "caf\xef\xbf\xbd");
}

// ---- Bad input never stops a start, and the next write is a valid line

TEST_F(SettingsTest, ADamagedFileNeverStopsTheStart)
{
    zbtest::noSecretStore();
    QByteArray binary;
    // 131 is odd, so each run of 256 steps goes through all 256 byte values, starting with 7 and
    // 138. The 4096 bytes hold every value 16 times, among them tabs, line ends and NUL.
    for (int i = 0; i < 4096; ++i) binary += char((i * 131 + 7) % 256);
    const QByteArray full = zbtest::lineWith({{1, "Zä"}});
    QList<QByteArray> many = fieldsOf(zbtest::defaultLine());
    // Makes 65 fields, ten more than the format has.
    for (int i = 0; i < 10; ++i) many << "extra";
    // The NUL case passes its length of 8, since a QByteArray made from a plain literal would end
    // at the first NUL.
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"binary", binary},
        {"truncated inside a character", full.left(3)},
        {"truncated inside the line", full.left(full.size() / 2)},
        {"more than 55 fields", many.join('\t')},
        {"Latin-1 text", QByteArray("\xc9lectro\t120\t\xff\xfe")},
        {"only tabs", QByteArray(300, '\t')},
        {"NUL bytes", QByteArray("ZA2\0\0\t1\0", 8)},
        {"a very long line", QByteArray(3 << 20, 'x')},
    };
    for (const auto& [what, bytes] : cases) {
        zbtest::writeFile(zbtest::prefsPath(), bytes);
        // All cases share one fixture, so the messages of the case before must go first.
        alerts.clear();
        startUp();
        PutPrefs();
        const QByteArray line = zbtest::readFile(zbtest::prefsPath());
        expectValidLine(line, what);
        // No message at all is fine too. What this rules out is any other box, such as the M36 of
        // a failed write.
        for (const auto& a : alerts) EXPECT_EQ(a.message, "M35") << what;   // at most the colour
    }
}

TEST_F(SettingsTest, TabsAndLineEndsInATextNeverReachTheFile)
{
    zbtest::noSecretStore();
    struct Text {
        const char* name;
        // A pointer to the global, so that one loop can set all the texts and another can check
        // them.
        QString* global;
        int field;
    };
    const Text texts[] = {
        {"interface", &PreferredInterFace, 1},   {"channel 3", &ChannelName[3], 12},
        {"compression", &R::QTCompression, 20}, {"sticky font", &StickyModule::StickyDefaultFont, 29},
        {"POP server", &POPServer, 35},         {"SMTP user", &POPSMTPServerUsername, 40},
        {"ISP", &ISPName, 44},
    };
    // The characters are dropped and not turned into spaces. Left in, a tab would shift every
    // later field by one, and a line end would cut the line off there.
    const std::pair<QString, QString> values[] = {
        {"a\tb", "ab"}, {"line\rend", "lineend"}, {"two\nlines", "twolines"}, {"\r\n\t", ""}, {"x\t\t\ty", "xy"},
    };
    startUp();
    for (const auto& [value, stripped] : values) {
        for (const Text& t : texts) *t.global = value;
        // The folder is a path and not a QString setting, so it is set apart from the table. Its
        // text is stripped in the same way and lands in field 26.
        R::RecordingsFolder = platform::FolderItem("/tmp/odd\tfolder\nname");
        PutPrefs();
        const QByteArray line = zbtest::readFile(zbtest::prefsPath());
        expectValidLine(line, qPrintable(value));
        EXPECT_EQ(fieldsOf(line)[25], "/tmp/oddfoldername");
        // Reads the file again so that the comparison is with what was stored.
        GetPrefs();
        for (const Text& t : texts) EXPECT_EQ(*t.global, stripped) << t.name;
    }
}

TEST_F(SettingsTest, AWriteReplacesTheFileInOneStep)
{
    zbtest::noSecretStore();
    const QByteArray before = zbtest::lineWith({{1, "Plix"}});
    zbtest::writeFile(zbtest::prefsPath(), before);
    // A second name for the old file: a write in place would change it too.
    const QString other = zbtest::home() + "/old prefs";
    // Both names now lead to the same file. Putting a new file at the settings' name parts the
    // two, so the old content must still be there under the other name.
    ASSERT_EQ(::link(QFile::encodeName(zbtest::prefsPath()).constData(), QFile::encodeName(other).constData()), 0);
    startUp();
    PreferredInterFace = "Rodaz";
    PutPrefs();
    EXPECT_EQ(zbtest::readFile(other), before);
    EXPECT_EQ(fieldsOf(zbtest::readFile(zbtest::prefsPath()))[0], "Rodaz");
    // Nothing is left beside it.
    const QStringList left = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).entryList(QDir::Files | QDir::Hidden);
    // Hidden files are listed too, so a temporary file with a leading dot would show up here.
    EXPECT_EQ(left, QStringList{"ZB Prefs"});
}

}  // namespace

namespace {

using SettingsVolumes = zbtest::SettingsTest;

// A write on a full disk keeps the file there before byte for byte, says why with message
// 36, and leaves nothing of the new one.
TEST_F(SettingsVolumes, AWriteOnAFullDiskKeepsTheFileAndSaysWhy)
{
    // The test runs again in a child with its own mounts, where inMountChild() is true. The string
    // names this very test, so a renamed test needs a changed string.
    if (!zbtest::inMountChild()) return zbtest::runInMountNamespace("SettingsVolumes.AWriteOnAFullDiskKeepsTheFileAndSaysWhy");
    zbtest::noSecretStore();
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Mounted before the file is written: a disk mounted over a folder hides what the folder held
    // until then.
    ZB_REQUIRE(zbtest::mountSmallDisk(config));
    const QByteArray before = zbtest::lineWith({{1, "Plix"}});
    zbtest::writeFile(zbtest::prefsPath(), before);
    startUp();
    ASSERT_TRUE(alerts.empty());
    // Filled only after the start has passed without a message, so the M36 below comes from the
    // write under test.
    ZB_REQUIRE(zbtest::fillDisk(config));
    PreferredInterFace = "Rodaz";
    PutPrefs();
    ASSERT_EQ(shown(), QStringList{"M36"});
    // The reason stands at the very end, after three carriage returns.
    EXPECT_TRUE(alerts[0].explanation.endsWith("\r\r\rThe disk is full")) << alerts[0].explanation.toStdString();
    EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), before);
    // The failed write must also clear away whatever it had begun to write.
    EXPECT_EQ(zbtest::entriesBesideFiller(config), QStringList{"ZB Prefs"});
}

// The real program on a full disk: a start and a quit leave the user's settings whole, and
// the box says why they could not be saved.
TEST(PrefsProcessVolumes, AStartAndQuitOnAFullDiskLeaveTheSettingsWholeAndSaySo)
{
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("PrefsProcessVolumes.AStartAndQuitOnAFullDiskLeaveTheSettingsWholeAndSaySo");
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ZB_REQUIRE(zbtest::mountSmallDisk(config));
    const QByteArray before = zbtest::lineWith({{1, "Plix"}, {3, "611"}, {43, "587"}});
    zbtest::writeFile(zbtest::prefsPath(), before);
    // Filled before the program starts, unlike in the test above, so both its start and its quit
    // meet the full disk.
    ZB_REQUIRE(zbtest::fillDisk(config));

    zbtest::Program p;
    p.env().insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zembrolt-test-bus");
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord")) << p.output().toStdString();
    p.signal(SIGTERM);
    // Settings that cannot be saved do not make the quit fail: the exit code stays 0.
    EXPECT_EQ(p.wait(), 0);
    EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), before);
    // The sound server's client makes a folder of its own there.
    EXPECT_EQ(QDir(config).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              QStringList({zbtest::kFiller, "ZB Prefs"}));
    QStringList boxes;
    // The boxes belong to another process, so they are taken from its trace, with the fields of
    // each joined by '|'. That is why the expected text begins with "Error|".
    for (const zbtest::TraceLine& l : p.trace())
        if (l.kind == "msgbox") boxes << l.fields.join('|');
    // One box for the whole run: the failed save is told once, and nothing else is.
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes[0].startsWith("Error|An error occurred while saving preferences.")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith("\r\r\rThe disk is full")) << boxes[0].toStdString();
}

}  // namespace

namespace {

using zbtest::SettingsTest;

// A settings file that cannot be read as one says what is in its place, in words: the
// reading's message 35 and the writing's message 36 alike.
TEST_F(SettingsTest, ASettingsFileThatIsNoFileSaysWhatStandsInItsPlace)
{
    zbtest::noSecretStore();
    const struct {
        const char* what;
        // Puts something that is no regular file at the settings' path, which must be free at that
        // moment.
        std::function<void()> make;
        const char* words;
    } cases[] = {
        {"a folder", [] { QDir().mkpath(zbtest::prefsPath() + "/inside"); }, "It is a folder, not a file"},
        {"a FIFO", [] { ASSERT_EQ(::mkfifo(QFile::encodeName(zbtest::prefsPath()).constData(), 0644), 0); },
         "It is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first call removes a file or a FIFO and the second a folder with its content, so
        // whatever an earlier round left is gone.
        QFile::remove(zbtest::prefsPath());
        QDir(zbtest::prefsPath()).removeRecursively();
        c.make();
        alerts.clear();
        // Opening a FIFO to read normally waits for a writer, and none comes here. A reader that
        // did not look at the kind of file first could hang at this call.
        GlobalModule::GetPrefs();
        GlobalModule::PutPrefs();
        // One message from each call, in that order. The loop below then holds both to the same
        // words.
        ASSERT_EQ(shown(), (QStringList{"M35", "M36"}));
        for (const auto& a : alerts) {
            EXPECT_TRUE(a.explanation.endsWith(QString::fromLatin1(c.words))) << qPrintable(a.explanation);
            // The reason must be a real one, not a general text about an unknown error.
            EXPECT_FALSE(a.explanation.contains("Unknown")) << qPrintable(a.explanation);
        }
    }
    QDir(zbtest::prefsPath()).removeRecursively();
}

}  // namespace
