/*
 * In an Emscripten build, hands two jobs to web workers and takes the answers back through
 * callbacks. The demo steering sends a numbered request and gathers the inputs that come back
 * until arrived() collects them, while the music bed comes back once, through a future. In other
 * builds both functions return empty: a null pointer, and a future with no state, on which get()
 * must not be called.
 */
#include "platform/web_worker.h"
#include "attacks/catalogue.h"
#ifdef __EMSCRIPTEN__
#include <cstring>
#include <emscripten.h>
#endif

namespace gyre {

#ifdef __EMSCRIPTEN__

namespace {

// The page's side of the worker (gyre-worker.js beside the page).
class worker_steering final : public demo_steering {
  public:
    explicit worker_steering(worker_handle w) : worker_(w) {}
    // Answers carry a raw pointer to this object, so the worker goes with it; for the same reason
    // it can't be copied.
    ~worker_steering() override { emscripten_destroy_worker(worker_); }
    worker_steering(const worker_steering&) = delete;
    worker_steering& operator=(const worker_steering&) = delete;

    void begin(const demo_start& s) override {
        demo_copy_request r;
        r.generation = ++generation_;
        r.sound = s.sound;
        r.seed = s.seed;
        // Stays -1 when no attack is asked for or the name isn't in the catalogue; otherwise it
        // becomes the attack's index there.
        r.only_attack = -1;
        const auto all = attack_catalogue();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (s.only_attack && all[i].name == *s.only_attack)
                r.only_attack = static_cast<std::int32_t>(i);
        came_.clear();
        over_ = false;
        emscripten_call_worker(worker_, "gyre_demo_copy", reinterpret_cast<char*>(&r), sizeof r,
                               &worker_steering::answered, this);
    }

    std::vector<input_frame> arrived(bool& over) override {
        over = over_;
        return std::exchange(came_, {});
    }

  private:
    // An answer, between two of the page's frames: the inputs of the next steps of a copy.
    static void answered(char* data, int size, void* self) {
        auto* s = static_cast<worker_steering*>(self);
        demo_copy_answer head;
        if (size < static_cast<int>(sizeof head)) return;
        std::memcpy(&head, data, sizeof head);
        // Drops late answers to an earlier begin(): after a second call generation_ is 2, so an
        // answer still marked 1 adds nothing.
        if (head.generation != s->generation_) return;
        // The division rounds down, so an incomplete input_frame at the end is left out.
        const std::size_t n = (static_cast<std::size_t>(size) - sizeof head) / sizeof(input_frame);
        const std::size_t at = s->came_.size();
        s->came_.resize(at + n);
        std::memcpy(s->came_.data() + at, data + sizeof head, n * sizeof(input_frame));
        if (head.over) s->over_ = true;
    }

    worker_handle worker_;
    std::uint32_t generation_ = 0;
    std::vector<input_frame> came_;
    bool over_ = false;
};

} // namespace

// The bed on its way from a worker of its own, which stays until the page goes.
struct bed_order {
    std::promise<music_bed> made;
};

void bed_answered(char* data, int size, void* context) {
    // Takes back the ownership that bed_from_worker() released, so the order is freed on return.
    const std::unique_ptr<bed_order> order(static_cast<bed_order*>(context));
    music_bed bed;
    std::uint32_t lengths[bed_layer_count] = {};
    std::size_t at = sizeof lengths;
    // If the answer is shorter than this table, the lengths stay zero and the loop stops at the
    // first layer, as at is already past size.
    if (size >= static_cast<int>(at)) std::memcpy(lengths, data, sizeof lengths);
    for (std::size_t l = 0; l < bed_layer_count; ++l) {
        const std::size_t bytes = std::size_t{lengths[l]} * sizeof(float);
        if (at + bytes > static_cast<std::size_t>(size)) break; // a short answer: silence
        bed.layers[l].resize(lengths[l]);
        std::memcpy(bed.layers[l].data(), data + at, bytes);
        at += bytes;
    }
    order->made.set_value(std::move(bed));
}

std::unique_ptr<demo_steering> open_demo_steering() {
    const worker_handle w = emscripten_create_worker("gyre-worker.js");
    if (w < 0) return nullptr;
    return std::make_unique<worker_steering>(w);
}

std::future<music_bed> bed_from_worker() {
    const worker_handle w = emscripten_create_worker("gyre-worker.js");
    if (w < 0) return {};
    auto order = std::make_unique<bed_order>();
    // The future must be taken first, because release() below empties order.
    auto bed = order->made.get_future();
    emscripten_call_worker(w, "gyre_make_bed", nullptr, 0, bed_answered, order.release());
    return bed;
}

#else

std::unique_ptr<demo_steering> open_demo_steering() {
    return nullptr;
}

std::future<music_bed> bed_from_worker() {
    return {};
}

#endif

} // namespace gyre
