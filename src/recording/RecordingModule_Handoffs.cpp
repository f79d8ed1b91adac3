// Handing the current message to something outside the recorder: MPEG-4 export to the
// Desktop, the desktop's player for iTunes, and the package's audio-editor launcher.

#include "recording/RecordingModule.h"

#include "core/GlobalModule.h"
#include "core/InfoWindow.h"
#include "mail/ScriptedSenders.h"
#include "platform/MovieExporter.h"
#include "platform/MovieFile.h"
#include "platform/ProgramFiles.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/SpecialFolder.h"
#include "platform/Trace.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"

namespace RecordingModule {

namespace {

constexpr qint64 Rate44100Fixed = 44100LL << 16;
constexpr quint32 Ima4 = 0x696D6134;   // 'ima4'
constexpr int CheckTimeoutMs = 5000;

void low() { platform::Sound::Project(QStringLiteral("Low")).Play(); }

QString currentTitle()
{
    const int ch = GlobalModule::Channel, n = RecordingNumber;
    const QString title = ch >= 0 && ch <= 11 && n >= 0 && n <= 201 ? RecordingsArray(ch, n, 2) : QString();
    return title.isEmpty() ? QStringLiteral("Message ") + QString::number(n) : title;
}

QString editorPath() { return platform::ProgramFiles::Lib(QStringLiteral("audioeditor")); }

}  // namespace

void ConvertToAAC(const platform::FolderItem& file)
{
    if (RecordingNow) return;
    const int ch = GlobalModule::Channel;
    if (ch < 1 || ch > 11 || MessagesInChannel[ch] < 1) {
        low();
        return;
    }
    auto movie = file.IsNil() ? nullptr : platform::MovieFile::Open(file.NativePath());
    if (!movie) {
        GlobalModule::ZBMsg(203, file.NativePath());
        return;
    }
    platform::MovieExporter exporter;
    exporter.Progress = true;
    if (!exporter.OpenExporter(QStringLiteral("mpg4"), QStringLiteral("appl"))) {
        GlobalModule::ZBMsg(206, QString::number(exporter.Lasterror()));
        return;
    }
    // The export settings ask for IMA 4:1, which MPEG-4 cannot carry: the exporter writes
    // AAC-LC at the requested 16 bits, 44,100 Hz, one channel.
    exporter.SetSoundFormat(16, Rate44100Fixed, Ima4, 1);

    // A title never names a path; a taken name gets a number, so no file is overwritten.
    QString base = currentTitle();
    base.replace(QLatin1Char('/'), QLatin1Char('-'));
    const platform::FolderItem desktop = platform::SpecialFolder::Desktop();
    if (!desktop.Exists()) platform::FolderItem(desktop).CreateAsFolder();
    QString name = base + QStringLiteral(".m4a");
    for (int k = 2; desktop.Child(name).Exists() && k < 10000; ++k)
        name = base + QStringLiteral(" %1.m4a").arg(k);
    const platform::FolderItem target = desktop.Child(name);
    if (exporter.ConvertMovieToFile(*movie, target.NativePath(), QStringLiteral("mpg4"), QStringLiteral("TVOD"), 0))
        GlobalModule::ZBMsg(204, name);
    else
        GlobalModule::ZBMsg(205, QString::number(exporter.Lasterror()));
}

void iTunesNotSent(const QString& title, const QString& reason)
{
    InfoWindow& notice = platform::Implicit<InfoWindow>();
    QString text = QStringLiteral("'") + title + QStringLiteral("' could not be sent to iTunes.");
    if (!reason.isEmpty()) text += QLatin1Char(' ') + reason;
    platform::Trace::Write(QStringLiteral("notice"), {text});
    notice.MessageText.setText(text);
    notice.show();
    notice.update();
}

void SendToiTunes()
{
    if (ActiveRecordingFile.IsNil()) return;
    try {
        if (GlobalModule::Extension(ActiveRecordingFile).compare(QLatin1String("caf"), Qt::CaseInsensitive) == 0) {
            if (iTunes.SendCaf) iTunes.SendCaf(ActiveRecordingFile);
            return;
        }
        const QString path = ActiveRecordingFile.NativePath();
        const QString title = currentTitle();
        ClearRecordingPicture(ActiveRecordingFile);
        InfoWindow& notice = platform::Implicit<InfoWindow>();
        notice.MessageText.setText(QStringLiteral("'") + title + QStringLiteral("' sent to iTunes."));
        notice.show();
        notice.update();
        notice.MessageText.update();
        // The notice went up before the hand-off: when the player cannot take the file, it
        // says so instead.
        iTunesMP3Panthertest({path, title}, [title](const QString& reason) { iTunesNotSent(title, reason); });
        if (GlobalModule::ZBWindowOpen) platform::Windows::BringToFront(&platform::Implicit<ZBWindow>());
    } catch (const platform::RuntimeException& e) {
        if (iTunes.Log && iTunes.ErrorKind)
            iTunes.Log(QStringLiteral("An ") + iTunes.ErrorKind(e) +
                       QStringLiteral(" error occurred exporting to iTunes in SendToiTunes method"));
    }
}

namespace {
// Whether the launcher finds an editor: looked for once per run, in the background.
enum class EditorLook { NotYet, Looking, Found, None };
EditorLook editorLook = EditorLook::NotYet;
}  // namespace

void LookForRecordingEditor()
{
    if (editorLook != EditorLook::NotYet) return;
    const platform::FolderItem editor(editorPath());
    if (editor.IsNil() || !editor.Exists()) {
        editorLook = EditorLook::None;
        return;
    }
    editorLook = EditorLook::Looking;
    platform::Shell::ExecuteInBackground(editor.NativePath(), {QStringLiteral("--check")}, CheckTimeoutMs,
                                         [](int code) { editorLook = code == 0 ? EditorLook::Found : EditorLook::None; });
}

bool RecordingEditorAvailable()
{
    // Asked each time a menu is built: the answer never waits for the launcher.
    LookForRecordingEditor();
    return editorLook == EditorLook::Found;
}

bool RecordingEditorLookDone()
{
    RecordingEditorAvailable();
    return editorLook == EditorLook::Found || editorLook == EditorLook::None;
}

void LookForRecordingEditorAgain() { editorLook = EditorLook::NotYet; }

void SendToEditor()
{
    if (ActiveRecordingFile.IsNil()) {
        low();
        return;
    }
    platform::FolderItem edited = RecordingsFolder.Child(QStringLiteral("Edited"));
    if (edited.IsNil()) {
        low();
        return;
    }
    if (!edited.Exists() || !edited.Directory()) edited.CreateAsFolder();
    if (!edited.Exists() || !edited.Directory()) {
        low();
        return;
    }
    // A copy already there is the one the editor gets again; a copy that cannot be made
    // (a full disk) is reported, and the editor is not started.
    if (!edited.Child(ActiveRecordingFile.Name()).Exists()) {
        platform::FolderItem source(ActiveRecordingFile);
        if (!source.CopyFileTo(edited)) {
            GlobalModule::ZBMsg(92, source.LastErrorText());
            return;
        }
    }
    if (!edited.Child(ActiveRecordingFile.Name()).Exists()) return;
    // Started detached with an argument list: waiting for the editor would stop the
    // recorder's timers and any recording for as long as the editor is open.
    platform::Shell::Launch(editorPath(), {ActiveRecordingFile.NativePath()});
}

void SendToSoundRecorder() {}

void SendToDefaultMediaPlayer()
{
    if (ActiveRecordingFile.IsNil()) return;
    platform::Shell::OpenInDefaultApplication(ActiveRecordingFile.NativePath(), [](const QString& failure) {
        if (!failure.isEmpty()) GlobalModule::ZBMsg(165, failure);
    });
}

}  // namespace RecordingModule
