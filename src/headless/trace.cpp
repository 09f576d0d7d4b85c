/*
 * Turns the state of a run into JSON lines, each built by hand in a string kept between calls and
 * then written to the stream whole. The observer picks the kind of line: after_step writes the
 * full state of the world, while after_tick adds a short line only when the world stood still.
 * Names, page titles and numbers go through the two append functions, so odd bytes and non-finite
 * values can't break the JSON.
 */
#include "headless/trace.h"
#include "attacks/catalogue.h"
#include "core/real_text.h"
#include "core/sounds.h"
#include "core/world.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include "session/session.h"
#include <charconv>
#include <cmath>

namespace gyre {

void append_json_number(std::string& out, double v) {
    // JSON has no way to write an infinity or a NaN.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    const auto r = real_to_chars(buf, buf + sizeof buf, v);
    // The text has no terminator to rely on; its end is the returned pointer.
    out.append(buf, r.ptr);
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0 when it is not one:
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t utf8_sequence(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // Needs a text that isn't empty; the caller passes what is left from a valid index.
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    // C0 and C1 are left out as leads, since they could only spell values below 0x80, which fit in
    // one byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 followed by less than A0 would be an overlong form of a value below U+0800, and ED
        // followed by more than 9F would be a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // The same for four bytes: F0 needs 90 or more to reach U+10000, and F4 past 8F would
        // exceed U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first, so a sequence cut off at the end of the text gives 0 and byte(1)
    // is never read past it.
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

} // namespace

void append_json_string(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        // Unsigned, because a plain char may be negative, which would upset the comparisons and
        // the index into hex.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            if (const std::size_t n = utf8_sequence(s.substr(i))) {
                out.append(s.substr(i, n));
                i += n;
            } else {
                out += "\\ufffd";
                ++i;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
}

namespace {

// Writes "name":value pairs after an opening brace.
class json_fields final : public field_sink {
  public:
    explicit json_fields(std::string& out) : out_(out) {}
    void field(std::string_view name, double value) override {
        // The comma can come first every time, because write_step has already put members into the
        // entity's object before it hands over this sink.
        out_ += ',';
        append_json_string(out_, name);
        out_ += ':';
        append_json_number(out_, value);
    }

  private:
    std::string& out_;
};

// Pass false for comma on the first member of an object, or the line stops being valid JSON.
void key_number(std::string& out, std::string_view name, double v, bool comma = true) {
    if (comma) out += ',';
    append_json_string(out, name);
    out += ':';
    append_json_number(out, v);
}

} // namespace

void trace_writer::write_step(world& w, const recording_sound& sound) {
    std::string& o = line_;
    o.clear();
    o += '{';
    // Passing through a double keeps whole numbers exact up to 2^53.
    key_number(o, "step", static_cast<double>(w.step_number()), false);
    // Without a camera these keys still appear, with 0, or -1 for timer0; the player and sphere
    // keys are left out when there is no such entity.
    const camera* cam = w.first<camera>();
    key_number(o, "seconds", cam ? cam->seconds : 0);
    key_number(o, "hiscore", cam ? cam->record.best : 0);
    key_number(o, "timer0", cam ? cam->timer0 : -1);
    key_number(o, "cheatmode", cam ? cam->keys.cheatmode : 0);
    key_number(o, "current_palette", cam ? cam->current_palette : 0);
    if (const player* p = w.first<player>()) {
        o += ",\"player\":{";
        key_number(o, "angle_offset", p->angle_offset, false);
        key_number(o, "x", p->x);
        key_number(o, "y", p->y);
        key_number(o, "display_angle", p->display_angle);
        o += '}';
    }
    if (const evilsphere* s = w.first<evilsphere>()) {
        o += ",\"sphere\":{";
        key_number(o, "x", s->x, false);
        key_number(o, "y", s->y);
        o += '}';
        // The sphere's object is closed by now, so the phase and attack keys sit at the top level
        // of the line.
        key_number(o, "phase", s->phase);
        key_number(o, "can_attack", s->can_attack);
        o += ",\"attack\":";
        if (const attack* a = s->current_attack())
            append_json_string(o, a->name);
        else
            o += "null";
        key_number(o, "attack_position", s->attack_position);
        o += ",\"attack_running\":";
        o += s->attack_running ? "true" : "false";
    }
    o += ",\"counts\":{";
    // Kinds with no entities are skipped, so the index can't tell where commas go: counts of 0, 3
    // and 2 must give two members with one comma between them.
    bool first = true;
    for (std::size_t k = 0; k < kind_count; ++k) {
        const auto kind = static_cast<kind_id>(k);
        const int n = w.count_exact(kind);
        if (n <= 0) continue;
        key_number(o, kind_name(kind), n, !first);
        first = false;
    }
    o += "},\"created\":{";
    first = true;
    for (std::size_t k = 0; k < kind_count; ++k) {
        const int n = w.created_in_step()[k];
        if (n <= 0) continue;
        key_number(o, kind_name(static_cast<kind_id>(k)), n, !first);
        first = false;
    }
    o += "},\"sounds\":[";
    for (std::size_t i = 0; i < sound.step_count(); ++i) {
        if (i > 0) o += ',';
        append_json_string(o, sound.step_name(i));
    }
    o += ']';
    key_number(o, "master_volume", sound.master_volume());
    if (entities_) {
        o += ",\"entities\":[";
        first = true;
        for (const entity* e : w.entities()) {
            // Skipped before first is touched, so a dead entity at the front leaves no stray
            // comma.
            if (e->dead) continue;
            if (!first) o += ',';
            first = false;
            o += "{\"kind\":";
            append_json_string(o, kind_name(e->kind));
            key_number(o, "id", static_cast<double>(e->id));
            key_number(o, "x", e->x);
            key_number(o, "y", e->y);
            key_number(o, "display_angle", e->display_angle);
            key_number(o, "fill", e->fill);
            key_number(o, "alpha", e->alpha);
            key_number(o, "scale_x", e->scale_x);
            key_number(o, "scale_y", e->scale_y);
            key_number(o, "frame", e->frame);
            key_number(o, "timer0", e->timer0);
            json_fields fields(o);
            // Each entity adds its own values after the common ones, inside the same object.
            e->fields(fields);
            o += '}';
        }
        o += ']';
    }
    o += "}\n";
    out_ << o;
}

namespace {

const char* page_name(menu_page p) {
    switch (p) {
    case menu_page::closed:
        return "closed";
    case menu_page::main:
        return "main";
    case menu_page::controls:
        return "controls";
    case menu_page::capture:
        return "capture";
    case menu_page::countdown:
        return "countdown";
    case menu_page::boards:
        return "boards";
    case menu_page::boards_name:
        return "boards_name";
    case menu_page::boards_delete:
        return "boards_delete";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

} // namespace

// The step number repeats that of the last step while the world stands still; the tick tells such
// lines apart.
void trace_writer::write_paused(const world& w, const game_session& s) {
    std::string& o = line_;
    o.clear();
    o += '{';
    key_number(o, "step", static_cast<double>(w.step_number()), false);
    o += ",\"paused\":true";
    key_number(o, "tick", static_cast<double>(s.ticks()));
    o += ",\"menu\":";
    append_json_string(o, page_name(s.menus().page()));
    if (s.menus().page() == menu_page::countdown)
        key_number(o, "countdown", s.menus().countdown_left());
    o += "}\n";
    out_ << o;
}

void trace_writer::write_demo(const world& w, const game_session& s) {
    std::string& o = line_;
    o.clear();
    o += '{';
    key_number(o, "step", static_cast<double>(w.step_number()), false);
    o += ",\"demo\":true";
    key_number(o, "tick", static_cast<double>(s.ticks()));
    // With no demo world the line ends after the tick, without the demo's keys.
    if (const world* demo = s.demo_world()) {
        key_number(o, "demo_step", static_cast<double>(demo->step_number()));
        const camera* cam = demo->first<camera>();
        key_number(o, "demo_seconds", cam ? cam->seconds : 0);
    }
    o += "}\n";
    out_ << o;
}

bool trace_observer::after_step(world& w, const recording_sound& sound) {
    writer_.write_step(w, sound);
    // Tested after the write, so a failure the stream reports now ends the run at this step; a
    // buffered stream may report it later.
    return !out_.bad();
}

bool trace_observer::after_tick(world& w, const game_session& s, bool stepped) {
    // A tick that stepped adds nothing here, as after_step writes the line for a step. A demo is
    // asked about before a pause, and a tick that stood still because the game is quitting gets no
    // line unless a demo is shown.
    if (!stepped) {
        if (s.demo_shown())
            writer_.write_demo(w, s);
        else if (!s.quit_requested())
            writer_.write_paused(w, s);
    }
    return !out_.bad();
}

} // namespace gyre
