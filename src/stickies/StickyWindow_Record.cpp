// What a sticky stores with its recording when it closes and once its changes stop, and
// reads back when it is restored: the title in the file's name; colour, place, note text and styles in the movie's
// "\xA9inf" user data, or in a styled-text ".dat" companion beside any other recording. A
// sticky without a recording keeps the same styled text in a ".note" file of its own.

#include "stickies/StickyWindow.h"

#include "core/GlobalModule.h"
#include "platform/MovieFile.h"
#include "platform/RuntimeException.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "stickies/StickyModule.h"

namespace RM = RecordingModule;

namespace {

const QByteArray kInfo = QByteArray("\xA9") + "inf";

QString baseOf(const QString& name) { return name.section(QLatin1Char('.'), 0, 0); }
QString extensionOf(const QString& name) { return name.contains(QLatin1Char('.')) ? name.section(QLatin1Char('.'), -1) : QString(); }
QString titleOf(const QString& name)
{
    const QString base = baseOf(name);
    return base.contains(QLatin1Char('_')) ? base.section(QLatin1Char('_'), 1, 1) : QString();
}

// Whether any part of a sticky's header at (left, top) lies on a screen.
bool headerOnScreen(int left, int top)
{
    const QRect header(left, top, StickyWindow::kWidth, StickyWindow::kMinHeight);
    for (const QRect& s : platform::Windows::Screens())
        if (s.intersects(header)) return true;
    return false;
}

}  // namespace

void StickyWindow::SaveStickyInfo() { storeStickyInfo(StickyTitleField.Text()); }

StickyModule::StickyData StickyWindow::shownData() const
{
    StickyModule::StickyData d;
    d.color = StickyEditField.BackColor();
    d.left = Left();
    d.top = Top();
    d.text = StickyEditField.Text();
    d.style = StickyEditField.StyleData();
    return d;
}

QString StickyWindow::storedForm(const QString& title) const
{
    return title + QLatin1Char('\n') + StickyModule::InfoText(shownData());
}

bool StickyWindow::storeStickyInfo(const QString& title)
{
    mStoreFailed = false;
    try {
        platform::FolderItem file = recordingFile();
        if (StickyMessageFilename.isEmpty()) {
            if (!placeNoteFile(title)) return false;
        } else if (file.IsNil() || !file.Exists()) {
            return false;
        } else if (titleOf(StickyMessageFilename).compare(title, Qt::CaseInsensitive) != 0) {
            const QString oldName = StickyMessageFilename;
            const QString newName = oldName.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_') + title +
                                    QLatin1Char('.') + extensionOf(oldName);
            StickyPlayer.SetMovie(nullptr);
            if (!RM::IsValidTitle(title) || !file.Rename(newName)) {
                GlobalModule::ZBMsg(229, StickyMessageFilename);
            } else {
                StickyMessageFilename = newName;
                file = recordingFile();
                if (!isMovie()) {
                    platform::FolderItem companion = RM::RecordingsFolder.Child(baseOf(oldName) + QStringLiteral(".dat"));
                    if (companion.Exists()) companion.Rename(baseOf(newName) + QStringLiteral(".dat"));
                }
            }
        }

        const StickyModule::StickyData d = shownData();

        if (!StickyMessageFilename.isEmpty() && isMovie()) {
            const auto movie = platform::MovieFile::Open(file.NativePath());
            if (!movie || !movie->IsEditable() || !movie->SetUserDataText(kInfo, 1, StickyModule::InfoText(d)) ||
                !movie->CommitChanges()) {
                mStoreFailed = true;
                GlobalModule::ZBMsg(17);
                return false;
            }
            mStored = storedForm(title);
            dropNoteFile();
            return true;
        }
        const platform::FolderItem companion = RM::RecordingsFolder.Child(companionName());
        if (companion.IsNil()) {
            mStoreFailed = true;
            GlobalModule::ZBMsg(16);
            return false;
        }
        // The tail goes on in the style of the note's last character.
        QList<platform::StyleRun> runs = StickyEditField.Runs();
        const QString tail = StickyModule::Tail(d);
        if (!runs.isEmpty() && runs.last().start + runs.last().length == d.text.size()) runs.last().length += int(tail.size());
        const int code = platform::StyledTextField::SaveStyledFile(companion.NativePath(), d.text + tail,
                                                                   platform::StyledTextField::EncodeStyleData(runs));
        if (code != 0) {
            mStoreFailed = true;
            GlobalModule::ZBMsg(15, QStringLiteral("Error ") + QString::number(code) + QLatin1Char('\r') +
                                        platform::FolderItem::ErrorText(code));
            return false;
        }
        mStored = storedForm(title);
        if (!StickyMessageFilename.isEmpty()) dropNoteFile();
        return true;
    } catch (const platform::RuntimeException& e) {
        mStoreFailed = true;
        GlobalModule::ZBMsg(19, e);
        return false;
    }
}

QString StickyWindow::companionName() const
{
    if (StickyMessageFilename.isEmpty()) return StickyNoteFilename;
    return baseOf(StickyMessageFilename) + QStringLiteral(".dat");
}

// Typed text is kept whether or not a recording follows: until then the note and title have
// a file of their own, which goes again when both are emptied.
bool StickyWindow::placeNoteFile(const QString& title)
{
    if (RM::RecordingsFolder.IsNil()) return false;
    if (StickyEditField.Text().isEmpty() && title.isEmpty()) {
        dropNoteFile();
        mStored = storedForm(title);
        return false;
    }
    const QString kept = RM::IsValidTitle(title) ? title : QString();
    if (StickyNoteFilename.isEmpty()) {
        // A stamp of its own, as a recording gets: no other sticky file shares it.
        StickyNoteFilename = RM::DTFileName(QStringLiteral("00S")).section(QLatin1Char('_'), 0, 0) + QLatin1Char('_') +
                             kept + QStringLiteral(".note");
        return true;
    }
    if (titleOf(StickyNoteFilename).compare(title, Qt::CaseInsensitive) == 0) return true;
    const QString newName = StickyNoteFilename.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_') + title + QStringLiteral(".note");
    platform::FolderItem note = RM::RecordingsFolder.Child(StickyNoteFilename);
    if (!RM::IsValidTitle(title) || (note.Exists() && !note.Rename(newName))) GlobalModule::ZBMsg(229, StickyNoteFilename);
    else StickyNoteFilename = newName;
    return true;
}

void StickyWindow::dropNoteFile()
{
    if (StickyNoteFilename.isEmpty() || RM::RecordingsFolder.IsNil()) return;
    platform::FolderItem note = RM::RecordingsFolder.Child(StickyNoteFilename);
    if (!note.Exists() || note.Delete()) StickyNoteFilename.clear();
}

void StickyWindow::ReadStickyInfo()
{
    StickyModule::StickyData d;
    d.color = StickyModule::StickyDefaultColor;
    d.left = 5;
    d.top = platform::Windows::AvailableGeometry().top() + 5;
    StickyEditField.SetDefaultStyle(StickyModule::StickyDefaultFont, StickyModule::StickyDefaultFontSize, QColor(25, 25, 25));
    const int defaultLeft = d.left, defaultTop = d.top;
    mRestoring = true;

    const platform::FolderItem file = recordingFile();
    if (!StickyMessageFilename.isEmpty() && isMovie()) {
        const auto movie = file.IsNil() ? nullptr : platform::MovieFile::Open(file.NativePath());
        if (movie && movie->UserDataCount(kInfo) > 0) {
            StickyModule::ReadInfoText(movie->GetUserDataText(kInfo, 1), &d);
            StickyEditField.SetTextAndStyle(d.text, d.style);
        }
    } else if (!companionName().isEmpty()) {
        const platform::FolderItem companion = RM::RecordingsFolder.Child(companionName());
        QString text, style;
        if (companion.Exists() && platform::StyledTextField::LoadStyledFile(companion.NativePath(), &text, &style)) {
            StickyEditField.SetTextAndStyle(text, style);
            QString note = StickyEditField.Text();
            if (StickyModule::TakeTail(&note, &d)) {
                // Cut the tail off the field itself, so the note keeps its runs.
                StickyEditField.SetSelection(int(note.size()), int(StickyEditField.Text().size() - note.size()));
                StickyEditField.ReplaceSelection(QString());
                StickyEditField.SetSelection(int(note.size()), 0);
            }
        }
    }
    // A sticky whose header would lie on no screen comes back where a new one would.
    if (!headerOnScreen(d.left, d.top)) {
        d.left = defaultLeft;
        d.top = defaultTop;
    }
    mRestoring = false;
    mGoodText = StickyEditField.Text();
    mGoodStyle = StickyEditField.StyleData();
    StickyEditField.SetBackColor(d.color);
    move(d.left, d.top);
    mStored = storedForm(StickyTitle);
}
