#define ZB_FFMPEG_LOADER
#include "platform/FFmpeg.h"

#include "platform/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <future>
#include <mutex>

namespace platform::ffmpeg {

namespace {

#define ZB_SONAME(lib, major) "lib" #lib ".so." AV_STRINGIFY(major)

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "zembrolt: cannot load FFmpeg: %s\n", what);
    std::abort();
}

void* open(const char* soname)
{
    // Local: nothing else of the process sees these symbols, so none can stand in for ours.
    void* h = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!h) fail(::dlerror());
    return h;
}

Functions load()
{
    struct {
        void* avutil;
        void* swresample;
        void* avcodec;
        void* avformat;
    } lib{open(ZB_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR)), open(ZB_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR)),
          open(ZB_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR)), open(ZB_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR))};
    Functions f{};
#define ZB_FFMPEG_FIND(name, library)                                              \
    f.name = reinterpret_cast<decltype(f.name)>(::dlsym(lib.library, #name));       \
    if (!f.name) fail(#name);
    ZB_FFMPEG_FUNCTIONS(ZB_FFMPEG_FIND)
#undef ZB_FFMPEG_FIND
    Trace::Write(QStringLiteral("ffmpeg"), {QStringLiteral("loaded")});
    return f;
}

std::shared_future<Functions>& pending()
{
    static std::shared_future<Functions> loading;
    return loading;
}

std::once_flag gStarted;

}  // namespace

void LoadInBackground()
{
    std::call_once(gStarted, [] { pending() = std::async(std::launch::async, load).share(); });
}

const Functions& Loaded()
{
    static const Functions& functions = (LoadInBackground(), pending().get());
    return functions;
}

}  // namespace platform::ffmpeg
