/*
 * Checks general helpers for text filtering, random names, dates, colours, paths, logging,
 * deferred calls and sprites. Text cases mix ASCII, CJK and emoji, since the name filters count
 * display width instead of bytes. The clock, time zone, random source and content root are
 * process-wide, so tests that set them put them back at the end; otherwise later tests would
 * depend on the order of running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/time/Clock.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Object.h"
#include "engine/core/random/Random.h"
#include "engine/io/Folders.h"
#include "engine/core/random/RandomScript.h"

#include <memory>
#include <vector>
#include "engine/core/errors/Exceptions.h"
#include "foundation/util/Util.h"
#include "engine/content/assets/Sprite.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Application.h"

namespace {

// U+4E2D, U+6587 (CJK), U+3000 (ideographic space), U+1F600 (emoji).
const std::string kZhong = "\xe4\xb8\xad";
const std::string kWen = "\xe6\x96\x87";
const std::string kIdeoSpace = "\xe3\x80\x80";
const std::string kEmoji = "\xf0\x9f\x98\x80";

TEST(UtilTest, WhitespaceAndEmojiRemoval) {
    // The last two bytes are U+00A0, the no-break space, which goes along with the ideographic
    // one.
    EXPECT_EQ(Util::ReplaceWhitespace(" a \t b\r\n" + kIdeoSpace + "c\xc2\xa0"), "abc");
    EXPECT_EQ(Util::ReplaceWhitespace(kZhong + " " + kEmoji), kZhong + kEmoji);
    EXPECT_EQ(Util::ReplaceEmoji("a" + kEmoji + kZhong + kEmoji + "b"), "a" + kZhong + "b");
    EXPECT_EQ(Util::ReplaceEmoji(" x "), " x ");
}

// Widths count 1 for an ASCII letter or digit and 2 for a CJK character. The output stops at the
// limit, but the returned width covers what the filter keeps from the whole input. In the first
// row a, b and two CJK characters make 6, while a limit of 4 lets through only ab and the first
// CJK one.
struct FilterCase {
    bool name;          // GetValidNameStr, else GetValidMessageStr
    std::string input;
    int32_t limit;
    std::string output;
    int32_t width;
};

TEST(UtilTest, NameAndMessageFilterCountsWidths) {
    const FilterCase cases[] = {
        {true, " ab-" + kZhong + kWen + kEmoji, 4, "ab" + kZhong, 6},
        {false, " ab-" + kZhong + kWen + kEmoji, 4, "ab" + kZhong, 6},
        {false, "a" + kIdeoSpace + "b", 10, "a" + kIdeoSpace + "b", 4},  // non-ASCII space kept in messages
        {true, "a" + kIdeoSpace + "b", 10, "ab", 2},                       // removed from names
        {false, "Hi, you! 42\x7f", 5, "Hiyou", 7},                         // punctuation and DEL drop uncounted
        {false, kZhong + "a", 1, "", 3},                                   // once one does not fit, none after
        {false, "abc", 3, "abc", 3},
        {false, "", 3, "", 0},
        {false, "ab", 0, "", 2},
    };
    for (const auto& c : cases) {
        // The old text must be gone afterwards, even when the result is empty.
        std::string out = "stale";
        const int32_t width = c.name ? Util::GetValidNameStr(c.input, c.limit, out)
                                     : Util::GetValidMessageStr(c.input, c.limit, out);
        EXPECT_EQ(width, c.width) << c.input;
        EXPECT_EQ(out, c.output) << c.input;
    }
}

TEST(UtilTest, DecodesUnicodeEscapes) {
    const std::pair<std::string, std::string> cases[] = {
        {"\\u4e2d", kZhong},
        {"x\\u4E2Dy", "x" + kZhong + "y"},
        {"\\U4e2d", "\\U4e2d"},                       // capital U is no escape
        {"\\u4e2", "\\u4e2"},                         // three digits
        {"\\u4e2g", "\\u4e2g"},
        {"\\\\u0041", "\\A"},
        {"\\ud83d\\ude00", kEmoji},                   // a surrogate pair
        {"\\ud83dx", "\xef\xbf\xbdx"},                // a lone high surrogate
        {"\\u0041\\u0042", "AB"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(Util::DecodeEncodedNonAsciiCharacters(in), std::optional<std::string>(out)) << in;
    }
    // No text stays no text, distinct from the empty text, which gives an empty result.
    EXPECT_EQ(Util::DecodeEncodedNonAsciiCharacters(std::nullopt), std::nullopt);
}

class RandomNameTest : public ::testing::Test {
protected:
    // Fixes the two draws that choose where the walk through each list begins, first list first.
    void Script(int start, int start2) {
        auto script = std::make_shared<engine::RandomScript>();
        script->Then(start).Then(start2);
        engine::Random::SetSource(script);
    }
    // Runs even after a failed check, so the scripted source does not reach other tests.
    void TearDown() override { engine::Random::Reset(); }
};

TEST_F(RandomNameTest, JoinsFilteredPartsWithinTheLimit) {
    using List = std::vector<std::string>;
    struct Case {
        List pre, post;
        std::string sep;
        int32_t limit;
        int start, start2;
        std::string name;
    };
    // Widths decide what fits. With a limit of 4, longname is too wide and ab leaves 2, so cdef is
    // passed over and g gives abg. With a CJK separator ab and cd need 2 + 2 + 2 = 6, so a limit
    // of 5 leaves ab alone.
    const Case cases[] = {
        {{"ab"}, {"cd"}, "-", 10, 0, 0, "abcd"},                       // ASCII separator vanishes
        {{"ab"}, {"cd"}, kZhong, 6, 0, 0, "ab" + kZhong + "cd"},       // non-ASCII one counts 2
        {{"ab"}, {"cd"}, kZhong, 5, 0, 0, "ab"},                       // does not fit: first part alone
        {{"x1", "y2", "z3"}, {}, "-", 10, 1, 0, "y2"},                 // no second parts
        {{"longname", "ab"}, {"cdef", "g"}, "", 4, 0, 0, "abg"},       // walks on past what does not fit
        {{"a b", "cd"}, {"e f"}, " ", 4, 1, 0, "cdef"},                // white space filtered out
        {{"abcdef"}, {"gh"}, "", 3, 0, 0, "abc"},                      // cut first part
        {{"p", "q"}, {"1", "2", "3"}, "", 5, 1, 2, "q3"},              // both starts from the draws
    };
    for (const auto& c : cases) {
        Script(c.start, c.start2);
        EXPECT_EQ(Util::ChooseValidRandomName(c.pre, c.post, c.sep, c.limit), c.name) << c.name;
    }
    // An empty first list is an error, while an empty second list simply gives the first part.
    EXPECT_THROW(Util::ChooseValidRandomName({}, {"a"}, "", 5), ArgumentException);
}

TEST(UtilTest, DatesFromTextAndUnixTime) {
    engine::Clock::Reset();
    // A fixed clock makes the later calls of Now() equal to the value the helper returned.
    engine::Clock::SetWallClockMs(1'700'000'000'000);
    // Results are in local time: this zone is eight hours ahead of UTC, so the epoch reads 08:00.
    ASSERT_TRUE(engine::DateTime::SetLocalTimeZone("Asia/Shanghai"));
    const engine::DateTime epoch = Util::UnixTimeStampToDateTime(0);
    EXPECT_EQ(epoch.Year(), 1970);
    EXPECT_EQ(epoch.Hour(), 8);
    // One day and 1.5 milliseconds after the epoch, which must round to 2 and not be cut to 1.
    const engine::DateTime later = Util::UnixTimeStampToDateTime(86400.0015);
    EXPECT_EQ(later.Day(), 2);
    EXPECT_EQ(later.Millisecond(), 2);  // to the nearest millisecond
    EXPECT_EQ(Util::ConvertStringToDateTime(std::nullopt), engine::DateTime::Now());
    EXPECT_EQ(Util::ConvertStringToDateTime(std::string()), engine::DateTime::Now());
    const engine::DateTime parsed = Util::ConvertStringToDateTime(std::string("2024-03-05T10:20:30"));
    EXPECT_EQ(parsed.Month(), 3);
    EXPECT_EQ(parsed.Minute(), 20);
    EXPECT_THROW(Util::ConvertStringToDateTime(std::string("not a date")), FormatException);
    engine::DateTime::SetLocalTimeZone("");
    engine::Clock::Reset();
}

TEST(UtilTest, ColourFromHexPairs) {
    struct Case {
        const char* text;
        int r, g, b, a;  // expected channels out of 255
    };
    // Each pair of hex digits is one channel, so 80 is 128 out of 255. Missing colour pairs count
    // as 0 but a missing alpha as 255, so 0a gives an opaque 10, 0, 0.
    const Case cases[] = {
        {"ff8000", 255, 128, 0, 255},
        {"FF800080", 255, 128, 0, 128},
        {"", 0, 0, 0, 255},
        {"0a", 10, 0, 0, 255},
        {"0A0b", 10, 11, 0, 255},
        {"01020304zz", 1, 2, 3, 4},  // characters after the fourth pair are not read
    };
    for (const auto& c : cases) {
        const engine::Color col = Util::ColorFromHex(c.text);
        EXPECT_FLOAT_EQ(col.r, c.r / 255.0f) << c.text;
        EXPECT_FLOAT_EQ(col.g, c.g / 255.0f) << c.text;
        EXPECT_FLOAT_EQ(col.b, c.b / 255.0f) << c.text;
        EXPECT_FLOAT_EQ(col.a, c.a / 255.0f) << c.text;
    }
    // A lone digit after the full pairs is refused, as in ff8 and ff80001, and so is any non-hex
    // character within the first four pairs.
    for (const char* bad : {"f", "ff8", "ff80001", "#ff8000", "gg0000", "ff 000", "ff\xc3\xa9"}) {
        EXPECT_THROW(Util::ColorFromHex(bad), FormatException) << bad;
    }
}

TEST(UtilTest, UnixTimeStampTruncatesTowardZero) {
    engine::Clock::Reset();
    // 1900 ms must give 1, where rounding would give 2.
    const std::pair<int64_t, int64_t> cases[] = {{1900, 1}, {0, 0}, {999, 0}, {1'700'000'000'999, 1'700'000'000}};
    for (const auto& [ms, seconds] : cases) {
        engine::Clock::SetWallClockMs(ms);
        EXPECT_EQ(Util::GetUnixTimeStamp(), seconds) << ms;
    }
    engine::Clock::Reset();
}

// Lets a test mark an object as destroyed while its C++ storage is still there, the state that the
// checked actions must notice.
class Probe : public engine::Object {
public:
    void Destroy() { MarkDestroyed(); }
};

TEST(UtilTest, StreamingAssetsPathJoinsTheFolder) {
    engine::Folders::SetContentRoot("/srv/game");
    EXPECT_EQ(Util::GetStreamingAssetsPath("channelfeaturelimit.txt"), "/srv/game/streaming/channelfeaturelimit.txt");
    // An absolute path, a climb out of the folder, a climb hidden behind a subfolder and an empty
    // name are all refused.
    for (const char* name : {"/etc/passwd", "../secret", "bundles/../../secret", ""}) {
        EXPECT_THROW(Util::GetStreamingAssetsPath(name), ArgumentException) << name;
    }
    engine::Folders::Reset();
}

TEST(UtilTest, EditorLogWritesEachLevelWithContext) {
    engine::LogCapture capture;
    Probe probe;
    probe.SetName("Panel");
    Util::EditorLog("one");
    // The context object's name follows the message in brackets, as in two [Panel].
    Util::EditorLogWarning("two", &probe);
    Util::EditorLogError("three");
    EXPECT_EQ(capture.Count(engine::LogLevel::Info, "one"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "two [Panel]"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "three"), 1);
}

TEST(UtilTest, ActionsBindArgumentsAndSkipDeadCheckObjects) {
    std::string calls;
    auto record = [&calls](int a, const std::string& b) { calls += std::to_string(a) + b + ";"; };
    Probe alive;
    Probe dying;
    const auto plain = Util::ToAction(record, 1, std::string("x"));
    const auto checkedAlive = Util::ToAction(&alive, record, 2, std::string("y"));
    const auto checkedDying = Util::ToAction(&dying, record, 3, std::string("z"));
    const auto single = Util::ToAction<int>(std::function<void(int)>([&calls](int v) { calls += "s" + std::to_string(v) + ";"; }), 7);
    const auto singleDying = Util::ToAction<int>(&dying, std::function<void(int)>([&calls](int v) { calls += "d" + std::to_string(v) + ";"; }), 8);
    const engine::Delegate<void()> kiln = Util::ToKilnAction(&dying, record, 4, std::string("k"));
    const engine::Delegate<void()> kilnAlive = Util::ToKilnAction(record, 5, std::string("q"));
    // Marked only after the actions are bound, so the check has to happen at the call and not at
    // binding.
    dying.Destroy();
    kiln();
    kilnAlive();
    plain();
    checkedAlive();
    checkedDying();
    single();
    singleDying();
    plain();
    // The calls run in the order kiln, kilnAlive, plain and so on. Those tied to dying (4k, 3z,
    // d8) leave nothing, and 1x appears twice because an action keeps its arguments and can run
    // again.
    EXPECT_EQ(calls, "5q;1x;2y;s7;1x;");
}

}  // namespace

TEST(UtilTextureToSprite, ASpriteCoversTheWholeTextureAroundItsCentre) {
    // Declared first, so the application outlives the texture.
    engine::Application app;
    engine::Texture2D texture(64, 32);
    engine::Sprite* sprite = Util::TextureToSprite(&texture);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), &texture);
    EXPECT_EQ(sprite->rect(), engine::Rect(0, 0, 64, 32));
    EXPECT_EQ(sprite->pivot(), engine::Vector2(32, 16));  // the centre, in pixels
    EXPECT_EQ(Util::TextureToSprite(nullptr), nullptr);
}
