// The cross-promotion data is outside input: which links, picture paths and
// texts pass, and how "crosspromo.json" is read.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "ui/CrossPromoAd.h"

using Frostrun::CrossPromoAd;

// Checks the filter for links: https with a real host and printable ASCII only, the scheme in
// either case, and at most 2048 bytes. The fixed part of the long address has 20 characters, so
// 2048 - 20 letters reach the limit exactly and one more letter goes over it.
TEST(CrossPromoLinks, OnlyPlainHttpsAddressesPass) {
    struct Case {
        const char* name;
        // A std::string and not a plain pointer, because one address contains a NUL. Its explicit
        // length of 21 is the 20 visible characters plus the NUL; a C string would end before it
        // and the address would pass.
        std::string url;
        bool bSafe;
    } cases[] = {
        {"a store page", "https://play.google.com/store/apps/details?id=org.example&hl=en", true},
        {"upper-case scheme", "HTTPS://example.org/", true},
        {"plain http", "http://example.org/", false},
        {"javascript", "javascript:alert(1)", false},
        {"javascript behind https text", "javascript://https://example.org/%0aalert(1)", false},
        {"a file", "file:///etc/passwd", false},
        {"a store scheme", "market://details?id=x", false},
        {"no host", "https://", false},
        {"empty host", "https:///etc/passwd", false},
        {"user-info only", "https://@evil", false},
        {"a space", "https://example.org/a b", false},
        {"a line break", "https://example.org/\nrm -rf", false},
        {"a NUL", std::string("https://example.org/\0x", 21), false},
        {"DEL", "https://example.org/\x7f", false},
        {"non-ASCII", "https://exämple.org/", false},
        {"shell characters stay one argument", "https://example.org/?a=1&b=$(id);`x`", true},
        {"an option-like address", "-https://example.org/", false},
        {"exactly 2 KB", "https://example.org/" + std::string(2048 - 20, 'a'), true},
        {"over 2 KB", "https://example.org/" + std::string(2048 - 19, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CrossPromoAd::IsSafeLink(c.url), c.bSafe);
    }
}

// Picture paths are relative to the server's folder, so anything that could lead elsewhere is
// refused: a leading slash, a scheme, a backslash, an empty folder name, and "." or ".." as a
// folder. The extension is compared without regard to case, as SLEDGE.JPG shows.
TEST(CrossPromoPictures, OnlyRelativePngOrJpegServerPathsPass) {
    struct Case {
        const char* name;
        std::string path;
        bool bSafe;
    } cases[] = {
        {"a png", "gamedata/promo/sledge.png", true},
        {"a jpg", "gamedata/promo/SLEDGE.JPG", true},
        {"a jpeg", "promo.jpeg", true},
        {"a gif", "gamedata/promo.gif", false},
        {"no extension", "gamedata/promo", false},
        {"absolute", "/etc/passwd.png", false},
        {"climbs out", "gamedata/../../secret.png", false},
        {"a dot folder", "gamedata/./a.png", false},
        {"double slash", "gamedata//a.png", false},
        {"backslash", "gamedata\\a.png", false},
        {"a URL", "https://evil.example/a.png", false},
        {"a file URL", "file:///a.png", false},
        {"control character", "a\x01.png", false},
        {"empty", "", false},
        {"too long", std::string(300, 'a') + ".png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CrossPromoAd::IsSafeImagePath(c.path), c.bSafe);
    }
}

// Checks the cleaning of texts meant for display. Bytes that form no valid UTF-8 and invisible
// control characters vanish, a run of line breaks and tabs shrinks to one space, and one at the
// end leaves nothing. Only the escape byte of a terminal sequence is dropped, so its printable
// rest "[31m" stays.
TEST(CrossPromoTexts, ArePlainAndLengthLimited) {
    struct Case {
        const char* name;
        // Several literals below are split in two after a hex escape. A following letter such as b
        // is itself a hex digit and would otherwise be read as part of the escape.
        std::string text;
        std::string expected;
    } cases[] = {
        {"plain", "Try Frostrun Deluxe!", "Try Frostrun Deluxe!"},
        {"accents kept", "Découvre ¢ ñ", "Découvre ¢ ñ"},
        {"control characters dropped", "a\x01\x07" "b\x1b[31mc", "ab[31mc"},
        {"line breaks become one space", "one\r\n\ttwo\n", "one two"},
        {"NUL dropped", std::string("a\0b", 3), "ab"},
        {"C1 control dropped", "a\xc2\x85" "b", "ab"},
        {"bidirectional override dropped", "abc\xe2\x80\xae" "def", "abcdef"},
        {"malformed bytes dropped", "a\xff\xfe" "b\xc3", "ab"},
        {"cut at 200 characters", std::string(250, 'x'), std::string(200, 'x')},
        {"cut counts characters, not bytes", [] { std::string s; for (int i = 0; i < 250; ++i) s += "é"; return s; }(),
         [] { std::string s; for (int i = 0; i < 200; ++i) s += "é"; return s; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit counts characters: 250 times é is 500 bytes and is cut to 200 characters,
        // which is 400 bytes. A cut at 200 bytes would keep only half of them.
        EXPECT_EQ(CrossPromoAd::PlainText(c.text), c.expected);
    }
}

TEST(CrossPromoFile, ReadsPromotionsWithDefaultsForWrongTypes) {
    const std::string text = R"({
      "InitData": [{"showidpc": 3}, {"showidandroid": 9}, {"showidpc": 7.9}, {"showidios": 1}],
      "AdData": [
        {"id": 7, "message": "Try MY Other Game", "linkurl": "https://example.org/game", "imageurl": "gamedata/promo/7.png"},
        {"id": 8, "message": 12, "linkurl": ["x"], "imageurl": false},
        {"message": "no id"},
        "not an object"
      ]})";
    Frostrun::CrossPromoFile file = Frostrun::ParseCrossPromo(text);
    ASSERT_TRUE(file.bParsed);
    EXPECT_TRUE(file.bHasShowId);
    // The elements are read in order and only the "showidpc" key counts: 3 is replaced by 7.9,
    // which becomes 7, while the Android and iOS entries change nothing.
    EXPECT_EQ(file.showId, 7); // the last element with "showidpc", truncated
    // Four elements give three promotions. The bare string is skipped, and the one without an id
    // is kept under id 0.
    ASSERT_EQ(file.ads.size(), 3u);
    const CrossPromoAd& seven = *file.ads.at(7);
    EXPECT_EQ(seven.mMessage, "try my other game");
    EXPECT_EQ(seven.mLinkURL, "https://example.org/game");
    EXPECT_EQ(seven.mImageURL, "gamedata/promo/7.png");
    EXPECT_FALSE(seven.mTextureLoaded);
    const CrossPromoAd& eight = *file.ads.at(8);
    // A value of the wrong type falls back to an empty text and the promotion stays, unlike a
    // refused link or path, which removes it.
    EXPECT_EQ(eight.mMessage, "");
    EXPECT_EQ(eight.mLinkURL, "");
    EXPECT_EQ(eight.mImageURL, "");
    EXPECT_EQ(file.ads.at(0)->mMessage, "no id");
}

// A link or picture path that fails its check takes the whole promotion with it, and the log names
// the id and the reason. The rest of the file still counts as parsed, so one bad entry does not
// cost the others.
TEST(CrossPromoFile, HostilePromotionsAreLeftOut) {
    struct Case {
        const char* name;
        // The raw strings use the delimiter j because the script link contains a closing bracket
        // followed by a quote, which would end a plain raw string too early.
        std::string ad;
        const char* logged;
    } cases[] = {
        {"javascript link", R"j({"id": 5, "linkurl": "javascript:alert(1)"})j", "link refused"},
        {"file link", R"j({"id": 5, "linkurl": "file:///etc/passwd"})j", "link refused"},
        {"control character in the link", R"j({"id": 5, "linkurl": "https://example.org/\u0000x"})j", "link refused"},
        {"picture outside the server folder", R"j({"id": 5, "imageurl": "../../etc/passwd.png"})j", "picture path refused"},
        {"picture from another site", R"j({"id": 5, "imageurl": "https://evil.example/a.png"})j", "picture path refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        Frostrun::CrossPromoFile file =
            Frostrun::ParseCrossPromo(R"({"InitData": [{"showidpc": 5}], "AdData": [)" + c.ad + "]}");
        EXPECT_TRUE(file.bParsed);
        EXPECT_FALSE(file.ads.contains(5));
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, std::string("Cross-promotion 5 dropped: ") + c.logged));
    }
}

// The top level must be an object. An array, a string and null are valid JSON but are turned down
// just like the empty text and the cut-off brace.
TEST(CrossPromoFile, TextThatIsNoObjectIsNotParsed) {
    for (const char* text : {"", "[]", "{", "\"InitData\"", "null"}) {
        SCOPED_TRACE(text);
        // Made anew for each text, so the count below covers one parse alone: exactly one warning,
        // neither silence nor a repeat.
        Engine::LogCapture capture;
        Frostrun::CrossPromoFile file = Frostrun::ParseCrossPromo(text);
        EXPECT_FALSE(file.bParsed);
        EXPECT_TRUE(file.ads.empty());
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 1);
    }
}
