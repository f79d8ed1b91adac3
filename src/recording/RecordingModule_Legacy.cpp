// Names of the older scheme ("a_msg_<stamp>.mov"): the title and a reminder's schedule
// lived inside the movie; the present names carry them.

#include "recording/RecordingModule.h"

#include "core/GlobalModule.h"
#include "platform/MessageDialog.h"
#include "platform/MovieFile.h"

#include <QRegularExpression>

namespace RecordingModule {

namespace {

const QByteArray kTitleType("\xA9" "nam");
const QByteArray kScheduleType("\xA9" "ed2");

QString withoutControls(const QString& text)
{
    QString kept;
    for (const QChar c : text)
        if (c.unicode() >= 0x20 && c.category() != QChar::Other_Control) kept += c;
    return kept;
}

// Characters a file name cannot hold well become "~"; what no name should hold goes. A "."
// too: the part after a name's first "." says where its description is kept.
QString legacyTitle(QString title)
{
    for (const QChar c : {u'\\', u'/', u':', u'*', u'?', u'"', u'<', u'>', u'|', u'\t', u'.'}) title.replace(c, u'~');
    QString kept = withoutControls(title);
    // "#res" would have the next load take the message for a leftover work file.
    static const QRegularExpression workMarker(QStringLiteral("#(?=res)"), QRegularExpression::CaseInsensitiveOption);
    kept.replace(workMarker, QStringLiteral("~"));
    // Within the length every title keeps, so that the name fits the file system.
    while (kept.toUtf8().size() > MaxTitleBytes) kept.chop(kept.size() >= 2 && kept.back().isLowSurrogate() ? 2 : 1);
    return kept;
}

// A due time of up to ten digits and a one-digit repeat code, written together; empty
// when the text is not of that form.
QString scheduleOf(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,10})\\|([0-9])$"));
    const auto m = form.match(withoutControls(text));
    return m.hasMatch() ? m.captured(1) + m.captured(2) : QString();
}

}  // namespace

void UpdateRecordingFilename(platform::FolderItem& f)
{
    QString title, schedule;
    bool scheduleRefused = false;
    if (auto movie = platform::MovieFile::Open(f.NativePath())) {
        title = movie->GetUserDataText(kTitleType, 1);
        if (!title.isEmpty()) title = legacyTitle(title);
        if (movie->UserDataCount(kScheduleType) > 0) {
            schedule = scheduleOf(movie->GetUserDataText(kScheduleType, 1));
            scheduleRefused = schedule.isEmpty();
        }
    }   // released: the file is closed before it is renamed

    const QString name = f.Name();
    const QChar kind = name.isEmpty() ? QChar() : name.front();
    QString stamp = name.section(QLatin1Char('_'), 2, 2);
    stamp = stamp.left(stamp.indexOf(QLatin1Char('.')) < 0 ? stamp.size() : stamp.indexOf(QLatin1Char('.')));
    const QString tail = QLatin1Char('_') + title + QLatin1Char('.') + GlobalModule::Extension(f);

    QString newName;
    if (kind >= u'a' && kind <= u'j') {
        newName = QStringLiteral("%1").arg(kind.unicode() - 96, 3, 10, QLatin1Char('0')) + stamp + tail;
    } else if (kind == u'r' || kind == u'R') {
        // The schedule goes into the name: only digits may.
        if (!scheduleRefused) newName = QStringLiteral("00R") + stamp + schedule + tail;
    } else if (kind == u's' || kind == u'S') {
        newName = QStringLiteral("00S") + stamp + tail;
    }
    if (newName.isEmpty()) GlobalModule::ZBMsg(212, name);
    else f.Rename(newName);

    if (f.LastErrorCode() != 0)
        platform::MessageDialog::SimpleAlert(
            QStringLiteral("There was an error updating the recording ") + f.Name() + QStringLiteral(".\r\r") +
            QStringLiteral("Please contact Zembrolt support for assistance in updating \r") +
            QStringLiteral("this recording to the new quick-launch format.\r\r") + GlobalModule::ProductURL);
}

}  // namespace RecordingModule
