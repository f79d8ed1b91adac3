#define ZB_FFMPEG_LOADER
#include "platform/FFmpeg.h"

#include "platform/Trace.h"

#include <QFutureWatcher>
#include <QPromise>

#include <cstdio>
#include <dlfcn.h>
#include <future>
#include <mutex>

namespace platform::ffmpeg {

namespace {

#define ZB_SONAME(lib, major) "lib" #lib ".so." AV_STRINGIFY(major)

struct Result {
    Functions functions{};
    QString missing;   // empty once every library and function is there
};

// Debian names a shared library's package after its soname: libavcodec.so.59 is in
// libavcodec59.
QString packageOf(const QString& soname) { return QString(soname).replace(QLatin1String(".so."), QString()); }

QString cannotLoad(const char* soname, const QString& why)
{
    const QString lib = QString::fromLatin1(soname);
    return QStringLiteral("The sound library %1 could not be loaded (Debian package %2): %3")
        .arg(lib, packageOf(lib), why);
}

Result load()
{
    Result result;
    struct Library {
        const char* soname;
        void* handle;
    };
    Library avutil{ZB_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR), nullptr},
        swresample{ZB_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR), nullptr},
        avcodec{ZB_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR), nullptr},
        avformat{ZB_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR), nullptr};
    Functions& f = result.functions;
    // Each library's functions are looked up before the next is opened, so that a library
    // of the wrong version is named itself, not the one after it that needs it.
    for (Library* lib : {&avutil, &swresample, &avcodec, &avformat}) {
        // Local: nothing else of the process sees these symbols, so none can stand in for ours.
        lib->handle = ::dlopen(lib->soname, RTLD_NOW | RTLD_LOCAL);
        if (!lib->handle) {
            result.missing = cannotLoad(lib->soname, QString::fromLocal8Bit(::dlerror()));
            break;
        }
#define ZB_FFMPEG_FIND(name, library)                                                                         \
    if (result.missing.isEmpty() && lib == &library) {                                                       \
        f.name = reinterpret_cast<decltype(f.name)>(::dlsym(lib->handle, #name));                            \
        if (!f.name) result.missing = cannotLoad(lib->soname, QStringLiteral("it has no function " #name "."));  \
    }
        ZB_FFMPEG_FUNCTIONS(ZB_FFMPEG_FIND)
#undef ZB_FFMPEG_FIND
        if (!result.missing.isEmpty()) break;
    }
    if (!result.missing.isEmpty()) {
        std::fprintf(stderr, "zembrolt: %s\n", result.missing.toLocal8Bit().constData());
        Trace::Write(QStringLiteral("ffmpeg"), {QStringLiteral("missing"), result.missing});
        result.functions = Functions{};
        return result;
    }
    Trace::Write(QStringLiteral("ffmpeg"), {QStringLiteral("loaded")});
    return result;
}

// The load's result, for callers that wait for it and for watchers on an event loop.
QFuture<Result>& ended()
{
    static QFuture<Result> end;
    return end;
}

// The thread that loads: an async task's future waits for it when the process ends, so no
// load is cut off.
std::future<void>& loading()
{
    static std::future<void> task;
    return task;
}

std::once_flag gStarted;

const Result& loaded()
{
    static const Result result = (LoadInBackground(), ended().result());
    return result;
}

}  // namespace

void LoadInBackground()
{
    std::call_once(gStarted, [] {
        auto promise = std::make_shared<QPromise<Result>>();
        ended() = promise->future();
        promise->start();
        loading() = std::async(std::launch::async, [promise] {
            promise->addResult(load());
            promise->finish();
        });
    });
}

void WhenLoaded(QObject* context, std::function<void(const QString& missing)> done)
{
    LoadInBackground();
    if (!context) return;
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)] {
        done(watcher->result().missing);
        watcher->deleteLater();
    });
    watcher->setFuture(ended());
}

bool Available() { return loaded().missing.isEmpty(); }

QString Missing() { return loaded().missing; }

const Functions& Loaded() { return loaded().functions; }

}  // namespace platform::ffmpeg
