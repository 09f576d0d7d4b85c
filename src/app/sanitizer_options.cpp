// The options the game's own builds under sanitizers run with, whoever starts them; options in
// the environment (ASAN_OPTIONS and the like) still come on top. In other builds this file
// holds nothing.

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#include <string_view>

// A sound file that claims gigabytes is a fault even on a machine that could give them.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=1024:detect_stack_use_after_return=1";
}

// Allocations that a system library the window brings in keeps to the end of the program:
// D-Bus's, and those of the graphics driver, a few hundred bytes to a couple of kilobytes it
// allocates as the window's renderer opens and points to from its own globals: Mesa's GLX and
// EGL libraries (libGLX_mesa, libEGL_mesa, which SDL's offscreen driver uses) and its DRI
// driver (swrast_dri.so under Xvfb, the machine's own elsewhere; in libgallium in newer Mesa).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:_dri.so\n"
           "leak:libgallium\n";
}

// The graphics libraries unload the driver when the window's display closes, before the
// program ends: its globals go with it, so the leak checker takes every block they pointed to
// for a leak, and cannot even name the library, which no suppression can then match. Under
// the checker the driver stays loaded to the end, so what it holds is still held, and
// anything it drops is named and left out by the suppressions above.
extern "C" int dlclose(void* handle) {
    static const auto next = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_NEXT, "dlclose"));
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) {
        const std::string_view name(map->l_name);
        for (const std::string_view driver :
             {"_dri.so", "libgallium", "libGLX_mesa.so", "libEGL_mesa.so"})
            if (name.find(driver) != std::string_view::npos) return 0;
    }
    return next ? next(handle) : 0;
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

// Built together with AddressSanitizer, always.
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}
#endif

#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options() {
    return "halt_on_error=1:second_deadlock_stack=1";
}

// ThreadSanitizer sees no lock that a library built without it takes with atomics of its own,
// such as SDL's spin lock around the pixel formats it shares between surfaces: a format that
// one thread drawing the artwork frees and another allocates, both under that lock, reads as a
// race. Those threads run SDL alone on pictures of their own, so their races are left out.
// Mesa's software rasteriser under Xvfb runs threads of its own and is unloaded at exit, so only
// its races can be left out; the GL libraries take their locks in orders of their own, and Xlib
// closes the display with its lock still held.
extern "C" const char* __tsan_default_suppressions() {
    return "race:art_atlas::build\n"
           "race:swrast_dri.so\n"
           "deadlock:libGLX.so.0\n"
           "deadlock:libGLX_mesa.so.0\n"
           "mutex:libX11.so.6\n";
}
#endif
