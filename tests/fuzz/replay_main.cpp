// Runs the fuzz target over every file of the folders (or files) given: the seed corpus
// replayed by the ordinary test run, with any compiler. Each input has a time limit: an
// input that takes longer fails the run, as libFuzzer's -timeout would.
#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
constexpr unsigned kSecondsPerInput = 2;
char gCurrent[4096];

void tooSlow(int)
{
    const char what[] = "input over its time limit: ";
    [[maybe_unused]] auto n = ::write(2, what, sizeof what - 1);
    n = ::write(2, gCurrent, std::strlen(gCurrent));
    n = ::write(2, "\n", 1);
    ::_exit(1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    std::signal(SIGALRM, tooSlow);
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QFile::decodeName(argv[i]);
        QStringList files;
        if (QFileInfo(arg).isDir()) {
            for (const QString& name : QDir(arg).entryList(QDir::Files, QDir::Name)) files << arg + QLatin1Char('/') + name;
        } else {
            files << arg;
        }
        for (const QString& file : files) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
                return 1;
            }
            const QByteArray bytes = f.readAll();
            std::snprintf(gCurrent, sizeof gCurrent, "%s", qPrintable(file));
            ::alarm(kSecondsPerInput);
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ::alarm(0);
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    return count > 0 ? 0 : 1;
}
