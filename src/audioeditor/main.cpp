// audioeditor: opens the file given as its one argument in the user's audio editor: the
// command named by ZEMBROLT_AUDIO_EDITOR, else Audacity when installed, else the desktop's
// default application for the file. With --check it only says (exit 0) whether it finds one.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

QString findEditor()
{
    const QString named = qEnvironmentVariable("ZEMBROLT_AUDIO_EDITOR");
    if (!named.isEmpty()) {
        // One program, never a shell line: a path, or a name looked up on PATH.
        const QFileInfo fi(named);
        const QString found = named.contains(QLatin1Char('/'))
                                  ? (fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString())
                                  : QStandardPaths::findExecutable(named);
        if (!found.isEmpty()) return found;
    }
    for (const char* name : {"audacity", "xdg-open"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString editor = findEditor();
    if (args.value(0) == QLatin1String("--check")) return editor.isEmpty() ? 1 : 0;
    if (args.size() != 1 || args[0].isEmpty()) {
        std::fprintf(stderr, "usage: audioeditor FILE | --check\n");
        return 2;
    }
    if (editor.isEmpty()) {
        std::fprintf(stderr, "audioeditor: no audio editor found\n");
        return 1;
    }
    return QProcess::startDetached(editor, {QFileInfo(args[0]).absoluteFilePath()}) ? 0 : 1;
}
