// The numbered message box and the description of runtime exceptions.

#include "core/GlobalModule.h"

#include "platform/Application.h"
#include "platform/FolderItem.h"
#include "platform/MessageDialog.h"
#include "platform/Windows.h"
#include "texts/LocalizationModule.h"

#include <QRegularExpression>
#include <QWidget>

namespace GlobalModule {

namespace {

const QString kCR = QStringLiteral("\r");
// The palette is recognised by this title alone, so it must stay equal to the one its window
// carries.
const QString kPaletteTitle = QStringLiteral("Message Palette");
const QString kCut = QStringLiteral("\u2026");
constexpr int kShortLine = 60;
constexpr int kLongestLine = 200;

// The mark comes on top of the length: with a limit of 60, a text of 60 characters stays whole and
// one of 61 becomes 60 plus the mark.
QString cut(const QString& line, int length)
{
    return line.size() <= length ? line : line.left(length) + kCut;
}

// An appended text quotes values (names, paths) that may be any length: a line too long
// for the screen is cut.
QString shortLines(QString extra)
{
    // A text of 200 characters or fewer in all cannot hold a longer line, so the search is
    // skipped.
    if (extra.size() <= kLongestLine) return extra;
    // The run is greedy and stops at either line-end character, so one match covers a whole line
    // of 201 characters or more.
    static const QRegularExpression longLine(QStringLiteral("[^\r\n]{%1,}").arg(kLongestLine + 1));
    qsizetype from = 0;
    for (QRegularExpressionMatch m; (m = longLine.match(extra, from)).hasMatch();) {
        extra.replace(m.capturedStart(), m.capturedLength(), m.captured().left(kLongestLine) + kCut);
        // A cut line is 201 characters with its mark and would match again, so the search resumes
        // just behind the mark. A line of 250 characters at offset 0 shrinks to 201, and the next
        // search starts at 201.
        from = m.capturedStart() + kLongestLine + 1;
    }
    return extra;
}

// Looks at the front window only: a palette behind another window gives nullptr, as does an empty
// window list.
QWidget* frontmostPalette()
{
    const QList<QWidget*> windows = platform::Windows::FrontToBack();
    if (windows.isEmpty() || windows.first()->windowTitle() != kPaletteTitle) return nullptr;
    return windows.first();
}

// Does not return: after asking the application to quit, it throws QuitSignal to unwind the
// callers.
void requestQuit()
{
    if (auto* app = platform::Application::Instance()) app->Quit(0);
    throw platform::QuitSignal();
}

void show(const QString& title, const QString& explanation)
{
    QWidget* palette = frontmostPalette();
    if (palette) palette->hide();
    platform::AlertSpec spec;
    spec.icon = platform::AlertSpec::Icon::Caution;
    spec.message = title;
    spec.explanation = explanation;
    spec.actionCaption = QStringLiteral("OK");
    platform::MessageDialog::ShowModal(spec);
    // The front window is looked up again after the modal box; if it is no palette, the one hidden
    // before the box comes back.
    if (QWidget* again = frontmostPalette()) again->show();
    else if (palette) palette->show();
}

// Splits a numbered entry into the alert's title and explanation.
std::pair<QString, QString> entry(int number)
{
    // The text is split at its first two underscores and anything after the second is dropped:
    // "A_B_C" gives title "A" and explanation "B". Without a second one, the explanation runs to
    // the end.
    QString text = LocalizationModule::mZB_ERROR[number];  // throws outside 0..500
    if (number == 137) text.replace(LocalizationModule::kInterfaceMarker, ShortLine(PreferredInterFace));
    const int first = text.indexOf(QLatin1Char('_'));
    if (first < 0) return {QStringLiteral("Error"), text};
    const int second = text.indexOf(QLatin1Char('_'), first + 1);
    return {text.left(first), text.mid(first + 1, second < 0 ? -1 : second - first - 1)};
}

// A failure inside the box itself: the simple alert with entry 199, then the program ends.
[[noreturn]] void boxFailed(const platform::RuntimeException* e)
{
    QString text;
    // Reading entry 199 may fail like the entry before it; the alert then shows the exception's
    // description alone.
    try {
        text = LocalizationModule::mZB_ERROR[199];
    } catch (...) {
    }
    platform::MessageDialog::SimpleAlert(text + QLatin1Char(' ') + GetError(e));
    requestQuit();
    throw platform::QuitSignal();
}

// A runtime exception while the box is prepared or shown goes to boxFailed, so it ends the program
// even when the caller passed quit = false.
template <typename F>
void guarded(F&& f)
{
    platform::Guarded(std::forward<F>(f), [](const platform::RuntimeException& e) { boxFailed(&e); });
}

}  // namespace

QString ShortLine(const QString& value)
{
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    const qsizetype end = value.indexOf(lineEnd);
    if (end < 0) return cut(value, kShortLine);
    // Text after a line end is dropped, so the mark is added even to a short first line:
    // "abc\ndef" becomes "abc…".
    return value.left(std::min<qsizetype>(end, kShortLine)) + kCut;
}

void ZBMsg(int number)
{
    guarded([&] {
        const auto [title, explanation] = entry(number);
        show(title, explanation);
    });
}

void ZBMsg(int number, const QString& extra, bool quit)
{
    guarded([&] {
        const auto [title, explanation] = entry(number);
        // Three returns leave two blank lines between the entry's own text and the appended one.
        show(title, explanation + kCR + kCR + kCR + shortLines(extra));
    });
    // Runs only after the box has been closed, and outside guarded, so the quit signal does not
    // pass through the box's own failure handling.
    if (quit) requestQuit();
}

void ZBMsg(int number, const platform::RuntimeException& error, bool quit)
{
    guarded([&] {
        // Only the kind of exception is described; its own message does not appear in the box.
        const QString description = GetError(error);
        const auto [title, explanation] = entry(number);
        show(title, explanation + kCR + kCR + kCR + shortLines(description));
    });
    if (quit) requestQuit();
}

// Title and text are shown as given, with no split at underscores; only the extra text has its
// long lines cut.
void ZBMsg(const QString& title, const QString& text, const QString& extra, bool quit)
{
    guarded([&] { show(title, text + kCR + kCR + shortLines(extra)); });
    if (quit) requestQuit();
}

QString ErrorCodeText(int code)
{
    const QString number = QStringLiteral("Error ") + QString::number(code);
    // Zero gets no words either: 0 gives just "Error 0".
    return code > 0 ? number + QLatin1Char('\r') + platform::FolderItem::ErrorText(code) : number;
}

QString GetError(const platform::RuntimeException* error)
{
    using namespace platform;
    if (!error) return QStringLiteral("Err passed is un-defined");
    const RuntimeException* e = error;
    // A dynamic_cast also matches derived classes and the first hit wins, so a class derived from
    // another one tested here must be tested before it.
    if (dynamic_cast<const FunctionNotFoundException*>(e)) return QStringLiteral("Unknown Function Error");
    if (dynamic_cast<const IllegalCastException*>(e)) return QStringLiteral("Illegal Case Error");
    if (dynamic_cast<const InvalidParentException*>(e)) return QStringLiteral("Invalid Parent Error");
    if (dynamic_cast<const KeyNotFoundException*>(e)) return QStringLiteral("Key Not Found Error");
    if (dynamic_cast<const NilObjectException*>(e)) return QStringLiteral("Non-existent Object error");
    if (dynamic_cast<const OLEException*>(e)) return QStringLiteral("OLE Error");
    if (dynamic_cast<const OutOfBoundsException*>(e)) return QStringLiteral("Outside of Bound Error");
    if (dynamic_cast<const OutOfMemoryException*>(e)) return QStringLiteral("Out of Memory Error");
    if (dynamic_cast<const TypeMismatchException*>(e)) return QStringLiteral("Type Doesn't Match");
    if (dynamic_cast<const RegistryAccessErrorException*>(e)) return QStringLiteral("Registry Access Error");
    if (dynamic_cast<const ShellNotRunningException*>(e)) return QStringLiteral("Shell Error");
    if (dynamic_cast<const StackOverflowException*>(e)) return QStringLiteral("Stack Overflow Error");
    if (dynamic_cast<const ThreadAlreadyRunningException*>(e)) return QStringLiteral("Thread Already Running Error");
    if (dynamic_cast<const UnsupportedFormatException*>(e)) return QStringLiteral("Illega Format Error");
    return QStringLiteral("Unknown Error");
}

}  // namespace GlobalModule
