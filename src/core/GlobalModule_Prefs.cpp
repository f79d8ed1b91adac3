// The preferences file "ZB Prefs": one line of 55 Tab-separated UTF-8 fields, no line end.
// The mail passwords live in the secret store; their two fields are read (an old file's
// password moves to the store) and always written empty.

#include "core/GlobalModule.h"
#include "core/GlobalModule_SettingsSupport.h"
#include "core/InfoWindow.h"

#include "otherplatform/MCIModule.h"
#include "platform/FolderItem.h"
#include "platform/SecretStore.h"
#include "platform/Sound.h"
#include "platform/SpecialFolder.h"
#include "platform/SystemTray.h"
#include "platform/Trace.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "stickies/StickyModule.h"
#include "texts/LocalizationModule.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>

namespace GlobalModule {

namespace {

constexpr int kFieldCount = 55;
// A line this long is no preferences line; reading stops there.
constexpr qint64 kMaxLineBytes = 1 << 20;
// Longer than any name, address, password or number a setting holds: a damaged file.
constexpr int kMaxTextField = 1024;
// The oldest files hold 23 fields; fewer are a file cut short.
constexpr int kFewestFields = 23;

// ---- The fields

enum class Rule {
    None,
    AtLeastMenuBar,    // 2: written as at least the top of the available screen area
    TrayOrNothing,     // 21: -1 when the desktop has no system tray
    ConfirmUnlessOld,  // 23: 1 when field 24 is empty
    SoundVolume,       // 24: the project sounds take it
    Reserved,          // 25, 32: written empty, not read
    RecordingsPath,    // 26: written, never read
    StickyColor,       // 31: an index into the sticky colours
    Password,          // 37, 41: written empty; a value read moves to the secret store
};

using Target = std::variant<std::monostate, QString*, int*, double*>;

struct Field {
    Target target;
    Rule rule = Rule::None;
    const char* secretKey = nullptr;  // Password fields
};

const std::array<Field, kFieldCount>& fields()
{
    using namespace RecordingModule;
    using namespace StickyModule;
    using namespace MCIModule;
    static const std::array<Field, kFieldCount> table = {{
        {&PreferredInterFace},                                   // 1
        {&WindowTop, Rule::AtLeastMenuBar},                      // 2
        {&WindowLeft},                                           // 3
        {&WindowPeek},                                           // 4
        {&WindowPeekStyle},                                      // 5
        {&ToolTips},                                             // 6
        {&AllChannelDelete},                                     // 7
        {&ChannelNumbering},                                     // 8
        {&VoiceMail},                                            // 9
        {&ChannelName[1]}, {&ChannelName[2]}, {&ChannelName[3]}, {&ChannelName[4]}, {&ChannelName[5]},
        {&ChannelName[6]}, {&ChannelName[7]}, {&ChannelName[8]}, {&ChannelName[9]}, {&ChannelName[10]},  // 10..19
        {&QTCompression},                                        // 20
        {&AppleMenuBar, Rule::TrayOrNothing},                    // 21
        {&MessageNumbering},                                     // 22
        {&ConfirmMessageDeletion, Rule::ConfirmUnlessOld},       // 23
        {&BeepVolume, Rule::SoundVolume},                        // 24
        {{}, Rule::Reserved},                                    // 25
        {{}, Rule::RecordingsPath},                              // 26
        {&BassValue},                                            // 27
        {&TrebleValue},                                          // 28
        {&StickyDefaultFont},                                    // 29
        {&StickyDefaultFontSize},                                // 30
        {&StickyDefaultColorNumber, Rule::StickyColor},          // 31
        {{}, Rule::Reserved},                                    // 32
        {&DockEQ},                                               // 33
        {&SendMailUsingServer},                                  // 34
        {&POPServer},                                            // 35
        {&POPUsername},                                          // 36
        {&POPPassword, Rule::Password, "POPPassword"},           // 37
        {&POPEmailAddress},                                      // 38
        {&POPSMTPServer},                                        // 39
        {&POPSMTPServerUsername},                                // 40
        {&POPSMTPServerPassword, Rule::Password, "POPSMTPServerPassword"},  // 41
        {&WarnOnBackgroundRecord},                               // 42
        {&POPSMTPServerPort},                                    // 43
        {&ISPName},                                              // 44
        {&SampleSize},                                           // 45
        {&SoundChannels},                                        // 46
        {&SampleRate},                                           // 47
        {&SoundPlaythrough},                                     // 48
        {&SoundVolume},                                          // 49
        {&MgrWindowTop},                                         // 50
        {&MgrWindowLeft},                                        // 51
        {&mMCI_USR_Channels},                                    // 52
        {&mMCI_USR_BitsPerSample},                               // 53
        {&mMCI_USR_SamplesPerSec},                               // 54
        {&mRecording_Format},                                    // 55
    }};
    return table;
}

// ---- Numbers

// The longest leading run of: an optional "-", digits, an optional "." and digits. Empty
// when the field does not begin with a number ("inf", "0x..", "+1" and " 1" do not).
QByteArray leadingNumber(const QString& field)
{
    const QByteArray s = field.left(400).toLatin1();
    int i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const int digitsFrom = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == digitsFrom) return {};
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    }
    return s.left(i);
}

// The whole part of the number (a fraction is cut off); 0 when there is none or it does
// not fit in 32 bits.
int readInteger(const QString& field)
{
    QByteArray n = leadingNumber(field);
    if (const int dot = n.indexOf('.'); dot >= 0) n.truncate(dot);
    if (n.isEmpty() || n == "-") return 0;
    int value = 0;
    const auto [end, ec] = std::from_chars(n.constData(), n.constData() + n.size(), value);
    return ec == std::errc() && end == n.constData() + n.size() ? value : 0;
}

double readReal(const QString& field)
{
    const QByteArray n = leadingNumber(field);
    if (n.isEmpty()) return 0;
    double value = 0;
    const auto [end, ec] = std::from_chars(n.constData(), n.constData() + n.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || !std::isfinite(value)) return 0;
    return value == 0 ? 0.0 : value;  // no "-0"
}

// The shortest decimal form that reads back as the same number, never with an exponent.
QString writeReal(double value)
{
    if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return QStringLiteral("0");
    return QString::fromLatin1(buffer, int(end - buffer));
}

// The format has no room for these in a text.
QString writeText(QString text)
{
    text.remove(QLatin1Char('\t'));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// ---- The secret store

const QString kSecretService = QStringLiteral("Zembrolt");

platform::SecretStore& secrets()
{
    static platform::SecretStore store(kSecretService);
    return store;
}

// What the store is known to hold for each key ("" for no entry); unknown until it has
// answered once, so a store that could not be read is never emptied by a later write.
std::optional<QString>& known(const char* key)
{
    static std::optional<QString> pop, smtp;
    return QByteArrayView(key) == "POPPassword" ? pop : smtp;
}

// The notice that passwords are kept for this run only, once per run.
void noticePasswordsNotStored()
{
    static bool shown = false;
    if (shown) return;
    shown = true;
    struct Text {
        const char* language;
        const char* text;
    };
    static const Text texts[] = {
        {"english", "No keyring: the passwords are kept only until you quit."},
        {"french", "Pas de trousseau : les mots de passe durent jusqu'à la sortie."},
        {"german", "Kein Schlüsselbund: Passwörter gelten nur bis zum Beenden."},
    };
    const QString language = LocalizationModule::ksLanguage();
    QString text = QString::fromUtf8(texts[0].text);
    for (const Text& t : texts)
        if (language == QLatin1String(t.language)) text = QString::fromUtf8(t.text);
    platform::Trace::Write(QStringLiteral("notice"), {text});
    InfoWindow& w = platform::Implicit<InfoWindow>();
    w.MessageText.setText(text);
    platform::Windows::BringToFront(&w);
    w.repaint();
}

// True when the store now holds value for key.
bool storePassword(const char* key, const QString& value)
{
    std::optional<QString>& k = known(key);
    if (k && *k == value) return true;
    if (value.isEmpty() && !k) return false;  // never seen: leave whatever is there
    const platform::SecretStore::Result r = secrets().Write(QString::fromLatin1(key), value);
    if (r == platform::SecretStore::Result::Ok) {
        k = value;
        return true;
    }
    if (!value.isEmpty()) noticePasswordsNotStored();
    return false;
}

// The store answers over the session bus while the recorder opens; whatever reads or
// writes a password waits for the answer first (WaitForStoredPasswords).
void readStoredPasswords()
{
    for (const Field& f : fields()) {
        if (f.rule != Rule::Password) continue;
        QString* target = std::get<QString*>(f.target);
        const char* key = f.secretKey;
        secrets().ReadLater(QString::fromLatin1(key), [target, key](platform::SecretStore::Result r, const QString& value) {
            switch (r) {
            case platform::SecretStore::Result::Ok:
                *target = value;
                known(key) = value;
                break;
            case platform::SecretStore::Result::NotFound:
                known(key) = QString();
                break;
            default:
                break;
            }
        });
    }
}

// ---- The file

int menuBarBottom() { return platform::Windows::AvailableGeometry().top(); }

// The status-item choice the file held when the desktop had no tray at start-up: the run
// goes without, the file keeps it until the user chooses again.
std::optional<int>& storedStatusItem()
{
    static std::optional<int> stored;
    return stored;
}

QString buildLine()
{
    QStringList out;
    out.reserve(kFieldCount);
    for (const Field& f : fields()) {
        QString value;
        if (f.rule == Rule::Reserved || f.rule == Rule::Password) {
        } else if (f.rule == Rule::RecordingsPath) {
            value = writeText(RecordingModule::RecordingsFolder.NativePath());
        } else if (auto* t = std::get_if<QString*>(&f.target)) {
            value = writeText(**t);
        } else if (auto* i = std::get_if<int*>(&f.target)) {
            int v = **i;
            if (f.rule == Rule::AtLeastMenuBar) v = std::max(v, menuBarBottom());
            if (f.rule == Rule::TrayOrNothing && v == -1 && storedStatusItem()) v = *storedStatusItem();
            value = QString::number(v);
        } else if (auto* d = std::get_if<double*>(&f.target)) {
            value = writeReal(**d);
        }
        out << value;
    }
    return out.join(QLatin1Char('\t'));
}

// A new file renamed over the old one, once every byte is on the disk: a crash or a full
// disk while writing leaves the old settings. The exception says why in words.
void writeFile(const QString& line)
{
    platform::FolderItem file = SettingsSupport::PrefsFile();
    if (!file.ReplaceWith(line.toUtf8())) throw platform::IOException(file.LastErrorText(), file.LastErrorCode());
    file.SetMacType(QStringLiteral("pref"), QStringLiteral("ZBAF"));
}

QByteArray readFirstLine(const platform::FolderItem& file)
{
    // Only a regular file: a FIFO or a device would hold the start-up for good.
    QFile in(file.NativePath());
    if (!platform::FolderItem::OpenRegular(in)) {
        const int error = errno;
        throw platform::IOException(file.NativePath() + QStringLiteral(": ") + platform::FolderItem::OpenFailureText(error), error);
    }
    QByteArray bytes = in.read(kMaxLineBytes);
    for (int i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            bytes.truncate(i);
            break;
        }
    return bytes;
}

}  // namespace

void GetPrefs()
{
    readStoredPasswords();
    SettingsSupport::Guarded(
        [] {
            const platform::FolderItem file = SettingsSupport::PrefsFile();
            if (!file.Exists()) {
                PutPrefs();
                return;
            }
            const QByteArray bytes = readFirstLine(file);
            // An empty or cut file, or one of zeros, is what a failed write or a crash leaves:
            // no settings of the user's, never read as a line of empty fields and zeros.
            if (bytes.contains('\0'))
                throw platform::UnsupportedFormatException(QStringLiteral("the file holds NUL characters"));
            const QStringList line = QString::fromUtf8(bytes).split(QLatin1Char('\t'));
            if (bytes.isEmpty() || line.size() < kFewestFields)
                throw platform::UnsupportedFormatException(QStringLiteral("the file is cut short"));
            auto field = [&](int n) { return line.value(n - 1); };

            bool movedToStore = false;
            for (int n = 1; n <= kFieldCount; ++n) {
                const Field& f = fields()[size_t(n - 1)];
                const QString text = field(n);
                if (text.size() > kMaxTextField && !std::holds_alternative<std::monostate>(f.target))
                    throw platform::UnsupportedFormatException(QStringLiteral("field %1 is too long").arg(n));
                switch (f.rule) {
                case Rule::Reserved:
                    continue;
                case Rule::RecordingsPath:
                    RecordingModule::RecordingsFolder = SettingsSupport::DefaultRecordingsFolder();
                    continue;
                case Rule::Password:
                    if (!text.isEmpty()) {
                        // The file's password wins over the store's answer, which must not
                        // come after it.
                        WaitForStoredPasswords();
                        *std::get<QString*>(f.target) = text;
                        movedToStore = storePassword(f.secretKey, text) || movedToStore;
                    }
                    continue;
                case Rule::ConfirmUnlessOld:
                    ConfirmMessageDeletion = field(24).isEmpty() ? 1 : readInteger(text);
                    continue;
                default:
                    break;
                }
                if (auto* t = std::get_if<QString*>(&f.target)) **t = text;
                else if (auto* i = std::get_if<int*>(&f.target)) **i = readInteger(text);
                else if (auto* d = std::get_if<double*>(&f.target)) **d = readReal(text);

                switch (f.rule) {
                case Rule::TrayOrNothing:
                    storedStatusItem().reset();
                    if (!platform::SystemTray::Available()) {
                        storedStatusItem() = AppleMenuBar;
                        AppleMenuBar = -1;
                    }
                    break;
                case Rule::SoundVolume:
                    for (const char* s : {"Low", "High", "Swish"})
                        platform::Sound::Project(QString::fromLatin1(s)).SetVolume(BeepVolume);
                    break;
                case Rule::StickyColor:
                    // A colour that does not exist: report it once, take the first colour
                    // and read on, so that the later settings are not lost.
                    if (StickyModule::StickyDefaultColorNumber < 0 || StickyModule::StickyDefaultColorNumber > 5) {
                        ZBMsg(35, platform::OutOfBoundsException(QStringLiteral("sticky colour ") + text));
                        StickyModule::StickyDefaultColorNumber = 0;
                    }
                    StickyModule::StickyDefaultColor = StickyModule::StickyColors[StickyModule::StickyDefaultColorNumber];
                    break;
                default:
                    break;
                }
            }
            // An old file's password is in the store now: the clear text goes at once.
            if (movedToStore) writeFile(buildLine());
        },
        [](const platform::RuntimeException& e) {
            // A file that cannot be read says why ("It is a folder, not a file").
            if (dynamic_cast<const platform::IOException*>(&e) && !e.Message().isEmpty()) ZBMsg(35, e.Message());
            else ZBMsg(35, e);
        });
}

void WaitForStoredPasswords() { secrets().WaitForReads(); }

void WhenStoredPasswordsRead(QObject* context, std::function<void()> done)
{
    secrets().WhenReadsDone(context, std::move(done));
}

void PutPrefs()
{
    SettingsSupport::Guarded(
        [] {
            WaitForStoredPasswords();
            const int top = menuBarBottom();
            if (WindowTop < top) WindowTop = top;
            for (const Field& f : fields())
                if (f.rule == Rule::Password) storePassword(f.secretKey, *std::get<QString*>(f.target));
            writeFile(buildLine());
        },
        [](const platform::RuntimeException& e) {
            // A write that failed says why ("The disk is full"), which its kind alone cannot.
            if (dynamic_cast<const platform::IOException*>(&e) && !e.Message().isEmpty()) ZBMsg(36, e.Message());
            else ZBMsg(36, e);
        });
}

namespace SettingsSupport {

platform::FolderItem Required(const platform::FolderItem& folder)
{
    // A linked folder counts: many keep their configuration folder behind a link.
    if (folder.IsNil() || !QFileInfo(folder.NativePath()).isDir())
        throw platform::NilObjectException(QStringLiteral("folder not available: ") + folder.NativePath());
    return folder;
}

platform::FolderItem PrefsFile()
{
    return Required(platform::SpecialFolder::Preferences()).Child(QStringLiteral("ZB Prefs"));
}

platform::FolderItem DefaultRecordingsFolder()
{
    return Required(platform::SpecialFolder::Documents())
        .Child(QStringLiteral("Zembrolt"))
        .Child(QStringLiteral("Zembrolt Recordings"));
}

void RemoveStoredPasswords()
{
    WaitForStoredPasswords();
    for (const Field& f : fields())
        if (f.rule == Rule::Password &&
            secrets().Remove(QString::fromLatin1(f.secretKey)) == platform::SecretStore::Result::Ok)
            known(f.secretKey) = QString();
}

}  // namespace SettingsSupport

}  // namespace GlobalModule
