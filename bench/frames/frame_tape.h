#pragma once
// The tape of a window's frames: every call that draws, as SDL was handed it, and every
// texture with its pixels, so that a bare SDL program can draw the same frames again with the
// same renderer and nothing else of the game. The recording shim writes it; the bare program
// plays it.
//
// A tape is a run of records, each an operation byte and its fields in the machine's own
// layout: it is read back on the machine that wrote it. A record cut short at the end (the
// recording program ended mid-frame) ends the tape.
#include <SDL.h>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace gyre::frames {

/// What a record does.
enum class tape_op : std::uint8_t {
    window = 1,  ///< the window the renderer draws into: its size
    texture,     ///< a texture made from pixels (ARGB8888), with its blend mode
    drop,        ///< a texture destroyed
    blend,       ///< a texture's blend mode set
    colour_mod,  ///< a texture's colour modulation set
    alpha_mod,   ///< a texture's alpha modulation set
    draw_colour, ///< the renderer's drawing colour set
    draw_blend,  ///< the renderer's drawing blend mode set
    clear,       ///< the target cleared
    fill,        ///< a rectangle filled (none: the whole target)
    viewport,    ///< the viewport set (none: the whole target)
    clip,        ///< the clip rectangle set (none: no clipping)
    geometry,    ///< triangles drawn, textured or not
    copy,        ///< a texture copied into a rectangle
    copy_turned, ///< a texture copied into a rectangle, turned about a point
    present,     ///< the frame presented
};

/// One record as read back; only the fields of its operation mean anything.
struct tape_record {
    tape_op op = tape_op::present;     ///< what it does
    std::uint32_t texture = 0;         ///< the texture it names (0: none)
    int w = 0;                         ///< a window's or a texture's width
    int h = 0;                         ///< and height
    std::vector<std::uint32_t> pixels; ///< a texture's pixels, rows of `w`
    int mode = 0;                      ///< a blend mode, or a flip
    SDL_Color colour{};                ///< a modulation or a drawing colour
    std::optional<SDL_Rect> rect;      ///< the rectangle of fill, viewport, clip; copy's dst
    std::optional<SDL_Rect> source;    ///< the part of the texture a copy takes
    std::optional<SDL_FRect> frect;    ///< a turned copy's destination
    double angle = 0;                  ///< a turned copy's angle
    std::optional<SDL_FPoint> centre;  ///< and the point it turns about
    std::vector<SDL_Vertex> vertices;  ///< geometry's vertices
    std::vector<int> indices;          ///< and its indices (none: the vertices in order)
};

/// Writes a tape to a file.
class tape_writer {
  public:
    /// Opens `path` for writing; check ok().
    explicit tape_writer(const std::string& path);
    /// Writes what is buffered and closes the file.
    ~tape_writer();
    tape_writer(const tape_writer&) = delete;
    tape_writer& operator=(const tape_writer&) = delete;

    /// Whether the file is open.
    bool ok() const { return file_ != nullptr; }
    /// The window's size.
    void window(int w, int h);
    /// A texture of `w` by `h` ARGB8888 pixels, rows `pitch` bytes apart.
    void texture(std::uint32_t id, int w, int h, const void* pixels, int pitch, int blend);
    /// An operation naming a texture and nothing else (drop).
    void drop(std::uint32_t id);
    /// A texture's blend mode.
    void blend(std::uint32_t id, int mode);
    /// A texture's colour (`alpha` false) or alpha (`alpha` true) modulation.
    void modulation(std::uint32_t id, bool alpha, SDL_Color c);
    /// The drawing colour.
    void draw_colour(SDL_Color c);
    /// The drawing blend mode.
    void draw_blend(int mode);
    /// An operation with one rectangle or none: fill, viewport, clip.
    void rect_op(tape_op op, const SDL_Rect* r);
    /// A clear.
    void clear();
    /// Triangles.
    void geometry(std::uint32_t id, const SDL_Vertex* v, int nv, const int* indices, int ni);
    /// A copy.
    void copy(std::uint32_t id, const SDL_Rect* src, const SDL_Rect* dst);
    /// A turned copy.
    void copy_turned(std::uint32_t id, const SDL_Rect* src, const SDL_FRect* dst, double angle,
                     const SDL_FPoint* centre, int flip);
    /// A present.
    void present();

  private:
    void put(const void* p, std::size_t n);
    template <class T> void put(const T& v) { put(&v, sizeof v); }
    template <class T> void put_optional(const T* v);

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
};

/// Reads a tape record by record.
class tape_reader {
  public:
    /// Opens `path` for reading; check ok().
    explicit tape_reader(const std::string& path);
    /// Closes the file.
    ~tape_reader();
    tape_reader(const tape_reader&) = delete;
    tape_reader& operator=(const tape_reader&) = delete;

    /// Whether the file is open.
    bool ok() const { return file_ != nullptr; }
    /// The next record into `r`, reusing its storage; false at the end of the tape.
    bool next(tape_record& r);
    /// Where the next record starts, to come back to.
    long tell() const;
    /// Goes back to a place tell() gave.
    void seek(long at);

  private:
    bool get(void* p, std::size_t n);
    template <class T> bool get(T& v) { return get(&v, sizeof v); }
    template <class T> bool get_optional(std::optional<T>& v);

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
};

} // namespace gyre::frames
