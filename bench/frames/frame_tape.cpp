/*
 * Turns drawing calls into records and back: the writer puts an operation byte and then that
 * operation's fields, and the reader's next() takes the same fields in the same order. A record
 * holds neither its length nor its field types, so both halves must change together: a field added
 * on one side alone would shift all that is read after it. Both sides go through a stdio stream
 * that borrows a buffer owned by the object.
 */
#include "frames/frame_tape.h"
#include <cstring>

namespace gyre::frames {

namespace {

// Large enough that a busy frame goes out in a write or two.
constexpr std::size_t buffer_bytes = 1 << 20;

} // namespace

tape_writer::tape_writer(const std::string& path)
    : file_(std::fopen(path.c_str(), "wb")), buffer_(buffer_bytes) {
    // setvbuf has to come before the first read or write on the stream, and the buffer must
    // outlive the stream.
    if (file_) std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
}

tape_writer::~tape_writer() {
    // Closing flushes out of buffer_, which still exists here because members are destroyed after
    // this body has run.
    if (file_) std::fclose(file_);
}

// Without an open file this does nothing, so the recording methods can still be called. The size
// test lets geometry pass null indices with a length of 0.
void tape_writer::put(const void* p, std::size_t n) {
    if (file_ && n > 0) std::fwrite(p, 1, n, file_);
}

// Writes a presence byte, 1 or 0, then the value if there is one: a fill of the whole target takes
// 2 bytes, the operation and a 0.
template <class T> void tape_writer::put_optional(const T* v) {
    const std::uint8_t has = v != nullptr;
    put(has);
    if (v) put(*v);
}

void tape_writer::window(int w, int h) {
    put(tape_op::window);
    put(w);
    put(h);
}

void tape_writer::texture(std::uint32_t id, int w, int h, const void* pixels, int pitch,
                          int blend) {
    put(tape_op::texture);
    put(id);
    put(w);
    put(h);
    put(blend);
    // Rows go out one by one without their padding: with w 3 and pitch 16, 12 bytes of each row
    // are written and 4 skipped. The reader relies on rows being packed.
    for (int y = 0; y < h; ++y)
        put(static_cast<const char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
            static_cast<std::size_t>(w) * 4);
}

void tape_writer::drop(std::uint32_t id) {
    put(tape_op::drop);
    put(id);
}

void tape_writer::blend(std::uint32_t id, int mode) {
    put(tape_op::blend);
    put(id);
    put(mode);
}

void tape_writer::modulation(std::uint32_t id, bool alpha, SDL_Color c) {
    put(alpha ? tape_op::alpha_mod : tape_op::colour_mod);
    put(id);
    put(c);
}

void tape_writer::draw_colour(SDL_Color c) {
    put(tape_op::draw_colour);
    put(c);
}

void tape_writer::draw_blend(int mode) {
    put(tape_op::draw_blend);
    put(mode);
}

void tape_writer::rect_op(tape_op op, const SDL_Rect* r) {
    put(op);
    put_optional(r);
}

void tape_writer::clear() {
    put(tape_op::clear);
}

void tape_writer::geometry(std::uint32_t id, const SDL_Vertex* v, int nv, const int* indices,
                           int ni) {
    put(tape_op::geometry);
    put(id);
    put(nv);
    put(v, sizeof(SDL_Vertex) * static_cast<std::size_t>(nv));
    // Null indices are stored as a count of 0 whatever ni says, so no index data follows.
    const int n = indices ? ni : 0;
    put(n);
    put(indices, sizeof(int) * static_cast<std::size_t>(n));
}

void tape_writer::copy(std::uint32_t id, const SDL_Rect* src, const SDL_Rect* dst) {
    put(tape_op::copy);
    put(id);
    put_optional(src);
    put_optional(dst);
}

void tape_writer::copy_turned(std::uint32_t id, const SDL_Rect* src, const SDL_FRect* dst,
                              double angle, const SDL_FPoint* centre, int flip) {
    put(tape_op::copy_turned);
    put(id);
    put_optional(src);
    put_optional(dst);
    put(angle);
    put_optional(centre);
    put(flip);
}

void tape_writer::present() {
    put(tape_op::present);
}

tape_reader::tape_reader(const std::string& path)
    : file_(std::fopen(path.c_str(), "rb")), buffer_(buffer_bytes) {
    if (file_) std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
}

tape_reader::~tape_reader() {
    if (file_) std::fclose(file_);
}

bool tape_reader::get(void* p, std::size_t n) {
    // A short read counts as failure, which is how a record cut short ends the tape. Zero bytes
    // succeed without a read, as an empty index list needs.
    return n == 0 || (file_ && std::fread(p, 1, n, file_) == n);
}

template <class T> bool tape_reader::get_optional(std::optional<T>& v) {
    std::uint8_t has = 0;
    if (!get(has)) return false;
    // Records are reused, so an absent value must clear what an earlier record left here.
    v.reset();
    if (!has) return true;
    T value{};
    if (!get(value)) return false;
    v = value;
    return true;
}

long tape_reader::tell() const {
    return file_ ? std::ftell(file_) : -1;
}

// fseek also clears the end-of-file state, so a tape can be played again after next() has run out.
void tape_reader::seek(long at) {
    if (file_) std::fseek(file_, at, SEEK_SET);
}

bool tape_reader::next(tape_record& r) {
    if (!get(r.op)) return false;
    // No size read from the tape is believed past what a window or a frame can hold.
    constexpr int largest_side = 1 << 14;
    constexpr int most_vertices = 1 << 24;
    switch (r.op) {
    case tape_op::window:
        return get(r.w) && get(r.h);
    case tape_op::texture: {
        if (!get(r.texture) || !get(r.w) || !get(r.h) || !get(r.mode)) return false;
        // Checked before the resize, so a damaged size cannot ask for more than 16384 by 16384
        // pixels, which is 1 GiB.
        if (r.w <= 0 || r.h <= 0 || r.w > largest_side || r.h > largest_side) return false;
        r.pixels.resize(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h));
        return get(r.pixels.data(), r.pixels.size() * 4);
    }
    case tape_op::drop:
        return get(r.texture);
    case tape_op::blend:
        return get(r.texture) && get(r.mode);
    case tape_op::colour_mod:
    case tape_op::alpha_mod:
        return get(r.texture) && get(r.colour);
    case tape_op::draw_colour:
        return get(r.colour);
    case tape_op::draw_blend:
        return get(r.mode);
    case tape_op::clear:
    case tape_op::present:
        return true;
    case tape_op::fill:
    case tape_op::viewport:
    case tape_op::clip:
        return get_optional(r.rect);
    case tape_op::geometry: {
        int nv = 0, ni = 0;
        if (!get(r.texture) || !get(nv) || nv < 0 || nv > most_vertices) return false;
        r.vertices.resize(static_cast<std::size_t>(nv));
        if (!get(r.vertices.data(), sizeof(SDL_Vertex) * r.vertices.size())) return false;
        if (!get(ni) || ni < 0 || ni > most_vertices) return false;
        r.indices.resize(static_cast<std::size_t>(ni));
        return get(r.indices.data(), sizeof(int) * r.indices.size());
    }
    case tape_op::copy:
        return get(r.texture) && get_optional(r.source) && get_optional(r.rect);
    case tape_op::copy_turned:
        return get(r.texture) && get_optional(r.source) && get_optional(r.frect) && get(r.angle) &&
               get_optional(r.centre) && get(r.mode);
    }
    // An unknown operation ends the tape, since its length is unknown and it cannot be skipped.
    return false;
}

} // namespace gyre::frames
