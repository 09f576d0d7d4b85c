/*
 * Collects the distinct lines of text drawn over a run of frames: a set recognises repeats, and a
 * list beside it keeps the first-seen order that the output follows.
 */
#include "presentation/frame_text.h"
#include "core/files.h"
#include <variant>

namespace gyre {

namespace {

// Caption "best" with text "12" gives "best 12", the same line as an uncaptioned "best 12", so the
// two count as one.
std::string joined(const std::string& caption, const std::string& text) {
    return caption.empty() ? text : caption + " " + text;
}

} // namespace

void shown_text::line(const std::string& caption, const std::string& text) {
    std::string whole = joined(caption, text);
    if (seen_.find(whole) != seen_.end()) return;
    order_.push_back(&*seen_.insert(std::move(whole)).first);
}

void shown_text::saw(const frame& f) {
    for (const text_item& t : f.texts) line(t.caption, t.text);
    for (const overlay_item& item : f.overlay)
        if (const auto* t = std::get_if<overlay_text>(&item)) line(t->caption, t->text);
}

std::string shown_text::text() const {
    std::string out;
    for (const std::string* s : order_) out += *s + "\n";
    return out;
}

// A failed open returns its error before any text is built; otherwise the caller gets what
// finish() reports.
result<void> shown_text::write(const std::filesystem::path& file) const {
    auto out = output_file::open(file);
    if (!out) return failure{out.error()};
    out->write(text());
    return out->finish();
}

} // namespace gyre
