#include "platform/alsa_quiet.h"
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace gyre {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

namespace {

// libasound's error handler: where it would print a line, nothing.
void say_nothing(const char*, int, const char*, int, const char*, ...) {}

using error_handler = void (*)(const char*, int, const char*, int, const char*, ...);
using set_handler = int (*)(error_handler);

} // namespace

alsa_quiet::alsa_quiet() {
    // The same library SDL loads when it tries ALSA: the handler set here is the one its
    // messages go through. Without ALSA on the system there is nothing to silence.
    library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library_) return;
    if (void* found = dlsym(library_, "snd_lib_error_set_handler"))
        reinterpret_cast<set_handler>(found)(say_nothing);
}

alsa_quiet::~alsa_quiet() {
    // The handler lives in the program itself, so it stays valid while SDL holds the library.
    if (library_) dlclose(library_);
}

#else

// Nothing to silence without ALSA; the handle stays empty.
alsa_quiet::alsa_quiet() {
    (void)library_;
}
alsa_quiet::~alsa_quiet() = default;

#endif

} // namespace gyre
