#include "playfield/run_record.h"
#include "core/numbers.h"
#include "core/world.h"
#include "playfield/camera.h"
#include "settings/keys.h"
#include <cmath>
#include <cstdio>

namespace gyre {

double sanitise_record(std::optional<double> stored) {
    // <= rather than <: a stored -0 would otherwise show as "-0".
    if (!stored || !std::isfinite(*stored) || *stored <= 0) return 0;
    return *stored;
}

std::string whole_number_text(double v) {
    // Room for every digit of the largest finite double, so a huge record is never cut short.
    char buf[320];
    std::snprintf(buf, sizeof buf, "%.0f", std::floor(v));
    return buf;
}

void run_record::load(world& w) {
    best = sanitise_record(w.ports().storage.read(settings_section, hiscore_key));
}

bool run_record::lift(double seconds) {
    if (!gt(seconds, best)) return false;
    best = seconds;
    return true;
}

void run_record::keep(world& w) const {
    const double stored = sanitise_record(w.ports().storage.read(settings_section, hiscore_key));
    if (gt(best, stored)) w.ports().storage.write(settings_section, hiscore_key, best);
}

void keep_record(world& w) {
    if (const camera* cam = w.first<camera>()) cam->record.keep(w);
}

} // namespace gyre
