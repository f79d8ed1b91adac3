// The yardstick of startup_bench: a bare Qt window of the recorder's size, nothing else.
// Prints the time (ms since the epoch) of its first paint and waits to be ended.

#include <QApplication>
#include <QDateTime>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {
class Bare : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (mPainted) return;
        mPainted = true;
        std::printf("%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
    }

private:
    bool mPainted = false;
};
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Bare w;
    w.resize(argc > 2 ? std::atoi(argv[1]) : 250, argc > 2 ? std::atoi(argv[2]) : 354);
    w.show();
    return app.exec();
}
