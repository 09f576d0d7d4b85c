// The C library's way to the texts of reals gives what the standard library's conversions
// give, so a build whose library lacks them (the web build) writes and reads traces, replays
// and scripts byte for byte as the desktop does.
#include "core/random.h"
#include "core/real_text.h"
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// Without a format or precision, to_chars writes the shortest text that reads back to the same
// double, 24 characters at the longest, so 64 are plenty. It adds no terminating zero, hence the
// string is cut at r.ptr.
std::string library_text(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Takes the same buffer and cuts at the returned end in the same way, so any difference from
// library_text comes from the conversion itself.
std::string portable_text(double v) {
    char buf[64];
    const auto r = gyre::portable_real_to_chars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc{});
    return std::string(buf, r.ptr);
}

// The numbers the game writes and a few at the edges of both forms.
const std::vector<double> chosen = {0.0,
                                    -0.0,
                                    1,
                                    -1,
                                    0.1,
                                    0.2,
                                    0.3,
                                    1.0 / 3,
                                    2.0 / 3,
                                    1250,
                                    500,
                                    1500,
                                    0.05,
                                    0.02,
                                    123456789,
                                    1e15,
                                    1e16,
                                    1e17,
                                    1e21,
                                    1e22,
                                    1e23,
                                    123456789012345680000.0,
                                    1e-4,
                                    1e-5,
                                    1e-6,
                                    1e-7,
                                    0.00012345,
                                    5e-324,
                                    2.2250738585072014e-308,
                                    1.7976931348623157e308,
                                    4.35,
                                    359.99999999999994,
                                    -270.5,
                                    9007199254740993.0,
                                    0.1 + 0.2,
                                    100.0 / 7,
                                    1e100,
                                    1.5e-300,
                                    65536,
                                    6.02214076e23};

} // namespace

TEST(real_text, writes_what_the_library_writes) {
    // Texts are compared, not values, so -0.0 must give "-0" and not "0". The shorter of the plain
    // and exponent forms wins, and the plain one on a tie: 0.05 stays "0.05" because "5e-02" is
    // longer, while 1e-4 becomes "1e-04" because "0.0001" is longer.
    for (double v : chosen) {
        EXPECT_EQ(portable_text(v), library_text(v)) << library_text(v);
    }
    // Infinities have no digits or exponent to choose a form by, so they are checked apart from
    // the finite numbers.
    for (double v :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(portable_text(v), library_text(v));
    // Angles, speeds and positions as the game makes them, and doubles of every exponent.
    gyre::random_engine draw;
    // A fixed seed draws the same numbers on every run, so a mismatch can be reproduced.
    draw.seed(17);
    for (int i = 0; i < 20000; ++i) {
        const double game_like = draw.random(4000) - 2000;
        EXPECT_EQ(portable_text(game_like), library_text(game_like));
        // Taking the drawn bits as a double reaches very large, very small and negative values
        // that a draw from a range would hardly ever give.
        const double any = std::bit_cast<double>(draw.next());
        // Bit patterns with every exponent bit set are infinities or NaNs; the infinities have
        // their own check above, and NaNs are not compared.
        if (std::isfinite(any)) {
            EXPECT_EQ(portable_text(any), library_text(any));
        }
    }
}

// This goes through the portable pair alone, writer then reader, so it needs nothing from the
// library's conversions.
TEST(real_text, reads_back_what_it_writes) {
    gyre::random_engine draw;
    draw.seed(5);
    for (int i = 0; i < 5000; ++i) {
        const double v = draw.random(1e6) - 5e5;
        const std::string text = portable_text(v);
        double back = 0;
        const auto r = gyre::portable_real_from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(r.ec, std::errc{});
        // Equality is exact, with no tolerance: the text must carry enough digits to pick out the
        // very same double.
        EXPECT_EQ(back, v) << text;
    }
}

// The shortest text, "0.123456", takes 8 characters and the buffer holds 4. As with to_chars,
// failure is reported by value_too_large with the pointer at the buffer's end, and the buffer's
// content is then not to be relied on.
TEST(real_text, writing_into_too_little_room_fails) {
    char buf[4];
    const auto r = gyre::portable_real_to_chars(buf, buf + sizeof buf, 0.123456);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

// Each text is read as the library reads it: the same value, the same end, the same error,
// and `out` left as it was whenever the library leaves it.
TEST(real_text, reads_what_the_library_reads) {
    // Many of these are texts where strtod and from_chars part ways: strtod skips the space in "
    // 1", takes the plus in "+1" and reads "0x10" as 16, while from_chars rejects the first two
    // and reads the last as 0, stopping at the x. Others test where reading ends: "1e+" is 1 with
    // the end before the e, and "infinit" is an infinity that ends after "inf".
    const std::vector<std::string> texts = {"0",
                                            "-0",
                                            "1",
                                            "1.5",
                                            "-2.25",
                                            ".5",
                                            "5.",
                                            "1e3",
                                            "1E-3",
                                            "1e",
                                            "1e+",
                                            "1e+5x",
                                            "2.5e-3",
                                            "+1",
                                            " 1",
                                            "",
                                            "-",
                                            ".",
                                            "e5",
                                            "0x10",
                                            "inf",
                                            "-inf",
                                            "INF",
                                            "infinity",
                                            "infinit",
                                            "nan",
                                            "NaN",
                                            "nan(123)",
                                            "nan(",
                                            "1e400",
                                            "-1e400",
                                            "1e-400",
                                            "4.9e-324",
                                            "1e-310",
                                            "0.1000000000000000055511151231257827",
                                            "359.99999999999994",
                                            "12abc",
                                            "1..2",
                                            "00012",
                                            "1.2.3",
                                            "7e-",
                                            "123456789012345678901234567890"};
    for (const std::string& t : texts) {
        // Both start from 42, a value none of the texts spells, so a reader that stores 0 on a
        // failed parse such as "-" differs from the library, which leaves its output alone.
        double want = 42, got = 42;
        const char* first = t.data();
        const char* last = first + t.size();
        const auto a = std::from_chars(first, last, want);
        const auto b = gyre::portable_real_from_chars(first, last, got);
        EXPECT_EQ(b.ec, a.ec) << '"' << t << '"';
        // The end is compared as an offset from the start, so a failure prints how many characters
        // each reader consumed.
        EXPECT_EQ(b.ptr - first, a.ptr - first) << '"' << t << '"';
        // A NaN is unequal even to itself and may differ in its sign or payload bits, so only
        // being a NaN is asked for.
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << '"' << t << '"';
        } else {
            // Comparing bytes tells -0.0 from 0.0, which == holds equal, so the "-0" text really
            // tests the sign.
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << '"' << t << '"';
        }
    }
}
