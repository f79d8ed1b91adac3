// Writes every picture of the table as <folder>/<name>.png. Run by the build under the
// offscreen platform; the program only loads the results.

#include "Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const artwork::Entry& e : artwork::Table()) {
        const QImage img = e.draw();
        QSaveFile out(folder + QLatin1Char('/') + e.name + QStringLiteral(".png"));
        if (img.isNull() || !out.open(QIODevice::WriteOnly) || !img.save(&out, "PNG") || !out.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(e.name));
            return 1;
        }
    }
    return 0;
}
