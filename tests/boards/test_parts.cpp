// The service's small parts: names, ids and tokens, hashes against their published vectors,
// the boards' periods and the day's seed.
#include "boards/ids.h"
#include "boards/names.h"
#include "boards/periods.h"
#include <gtest/gtest.h>
#include <set>

namespace gyre::boards {
namespace {

TEST(names, a_name_is_checked_after_nfc) {
    struct row {
        const char* what;
        std::string given;
        std::string kept; // empty: refused
    };
    // The limit of sixteen counts characters after NFC, not bytes. Fifteen letters, an e and a
    // combining accent make seventeen code points; NFC joins the last two into one, and the
    // sixteen left are kept.
    const row rows[] = {
        {"plain", "Ada", "Ada"},
        {"digits, spaces, - and _", "x_1 - 2", "x_1 - 2"},
        {"decomposed, composed by NFC", "Jose\xcc\x81", "Jos\xc3\xa9"},
        {"sixteen letters", "abcdefghijklmnop", "abcdefghijklmnop"},
        {"seventeen before NFC, sixteen after", "abcdefghijklmnoe\xcc\x81",
         "abcdefghijklmno\xc3\xa9"},
        {"other scripts' letters", "\xe5\xbc\xb7\xe3\x81\x84", "\xe5\xbc\xb7\xe3\x81\x84"},
        {"seventeen", "abcdefghijklmnopq", ""},
        {"empty", "", ""},
        {"punctuation", "ada!", ""},
        {"a tag", "<b>x</b>", ""},
        {"an emoji", "ada\xf0\x9f\x98\x80", ""},
        {"a control character", "ad\x07", ""},
        {"broken UTF-8", "ad\xc3", ""},
        {"a combining mark alone", "\xcc\x81x", ""},
        {"a leading space", " ada", ""},
        {"a trailing space", "ada ", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto checked = checked_name(r.given);
        // A refused name has no value to compare, so the row ends here.
        if (r.kept.empty()) {
            EXPECT_FALSE(checked);
            continue;
        }
        // ASSERT rather than EXPECT, because the next line reads the value.
        ASSERT_TRUE(checked) << checked.error();
        EXPECT_EQ(*checked, r.kept);
    }
    // Capital and small A with ring: the key folds case beyond ASCII, so both spellings give one
    // key.
    EXPECT_EQ(name_key("\xc3\x85SA"), name_key("\xc3\xa5sa"));
}

TEST(secrets, hashes_match_their_published_vectors) {
    EXPECT_EQ(sha256_hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // RFC 4231, test case 2.
    std::string hex;
    // Each byte becomes two digits, high half first: 0x5b gives 5, then b. The byte must be
    // unsigned, or the shift could give a negative index.
    for (unsigned char ch : hmac_sha256("Jefe", "what do ya want for nothing?")) {
        static const char* digits = "0123456789abcdef";
        hex += digits[ch >> 4];
        hex += digits[ch & 15];
    }
    EXPECT_EQ(hex, "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // RFC 4648's alphabet in lower case, without its padding.
    EXPECT_EQ(base32(std::string("\xff\x00", 2)), "74aa");
    // Six bytes are 48 bits; at five bits a character that takes ten characters, the last one
    // filled up with zero bits.
    EXPECT_EQ(base32("foobar"), "mzxw6ytboi");
}

TEST(secrets, tokens_are_fresh_and_read_back_only_whole) {
    std::set<std::string> seen;
    // The player is the same each time, so any difference must come from the secret.
    for (int i = 0; i < 50; ++i) seen.insert(new_token("abcd").secret);
    EXPECT_EQ(seen.size(), 50u);
    const bearer_token t = new_token("p4zz2aaaaa");
    // Base32 carries five bits a character, so 256 bits need 51.2, rounded up to 52.
    EXPECT_EQ(t.secret.size(), 52u); // 256 bits
    const auto back = token_of_header("Bearer " + token_text(t));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->player, t.player);
    EXPECT_EQ(back->secret, t.secret);
    // The scheme's name is matched without regard to case.
    EXPECT_TRUE(token_of_header("bearer " + token_text(t)));
    // Among these are a missing scheme, the wrong scheme, a secret without its player, a piece cut
    // from the token, an empty secret, and a token with one character too many.
    for (const std::string& bad : std::vector<std::string>{
             "", "Bearer", "Basic " + token_text(t), "Bearer " + t.secret,
             "Bearer " + token_text(t).substr(1, 40), "Bearer " + t.player + ".", "Bearer x.y",
             "Bearer " + token_text(t) + "A"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(token_of_header(bad));
    }
    EXPECT_TRUE(same_secret("abc", "abc"));
    EXPECT_FALSE(same_secret("abc", "abd"));
    // A secret that is only the beginning of the other does not match.
    EXPECT_FALSE(same_secret("abc", "abcd"));
}

TEST(periods, weeks_begin_on_monday_and_days_at_midnight_utc) {
    // 2025-03-16 is a Sunday; 1742083199999 its last millisecond, UTC.
    const epoch_ms sunday_end = 1742169599999;
    // 1742169600000, the first millisecond of Monday 2025-03-17 in UTC.
    const epoch_ms monday = sunday_end + 1;
    // A week is named by the date of its Monday, so Sunday the 16th goes back six days to the
    // 10th, and one millisecond later the name is the 17th.
    EXPECT_EQ(period_at(board_kind::weekly, sunday_end), "2025-03-10");
    EXPECT_EQ(period_at(board_kind::weekly, monday), "2025-03-17");
    EXPECT_EQ(period_at(board_kind::daily, sunday_end), "2025-03-16");
    EXPECT_EQ(period_at(board_kind::daily, monday), "2025-03-17");
    EXPECT_EQ(period_at(board_kind::all_time, monday), "all");
    EXPECT_EQ(utc_text(monday), "2025-03-17T00:00:00Z");
    EXPECT_TRUE(valid_period(board_kind::weekly, "2025-03-17"));
    EXPECT_FALSE(valid_period(board_kind::weekly, "2025-03-18")); // a Tuesday
    // 2024 is a leap year and 2025 is not, so the day must exist in its year; the form must also
    // be exact, with two digits for the month.
    EXPECT_TRUE(valid_period(board_kind::daily, "2024-02-29"));
    EXPECT_FALSE(valid_period(board_kind::daily, "2025-02-29"));
    EXPECT_FALSE(valid_period(board_kind::daily, "2025-3-17"));
    // The all-time board has no dated periods; its one period is called all.
    EXPECT_FALSE(valid_period(board_kind::all_time, "2025-03-17"));
    EXPECT_EQ(board_named("all-time"), board_kind::all_time);
    EXPECT_FALSE(board_named("monthly"));
}

TEST(periods, a_days_seed_is_the_same_for_all_and_unknowable_without_the_secret) {
    // The seed is worked out from the secret and the day alone, so repeated calls agree, and
    // changing either input changes the seed.
    EXPECT_EQ(daily_seed("secret", "2025-03-17"), daily_seed("secret", "2025-03-17"));
    EXPECT_NE(daily_seed("secret", "2025-03-17"), daily_seed("secret", "2025-03-18"));
    EXPECT_NE(daily_seed("secret", "2025-03-17"), daily_seed("other", "2025-03-17"));
}

} // namespace
} // namespace gyre::boards
