/*
 * Checks which GUID texts are accepted and what value the caller is left with. ValidGuid answers
 * true or false and writes its output in both cases, with zero on failure, while Guid::Parse gives
 * an optional that the tests dereference for texts known to be good. Comparison works on the
 * value, so case and hyphens in the source text do not matter.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "toolbox/GameUtils.h"
#include "toolbox/Guid.h"

using Frostrun::GameUtils;
using Frostrun::Guid;

TEST(GameUtilsGuid, AcceptsTheUsualWritings) {
    struct Case { const char* name; const char* text; bool bValid; const char* expected; };
    const char* ZERO = "00000000-0000-0000-0000-000000000000";
    const char* ID = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    const Case cases[] = {
        {"hyphenated", "6f9619ff-8b86-d011-b42d-00c04fc964ff", true, ID},
        {"upper case", "6F9619FF-8B86-D011-B42D-00C04FC964FF", true, ID},
        {"digits only", "6f9619ff8b86d011b42d00c04fc964ff", true, ID},
        {"braces", "{6f9619ff-8b86-d011-b42d-00c04fc964ff}", true, ID},
        {"parentheses", "(6f9619ff-8b86-d011-b42d-00c04fc964ff)", true, ID},
        {"surrounding blanks", "  6f9619ff-8b86-d011-b42d-00c04fc964ff\n", true, ID},
        {"all zero is still a GUID", ZERO, true, ZERO},
        {"short", "abc", false, ZERO},
        {"empty", "", false, ZERO},
        {"mixed brackets", "{6f9619ff-8b86-d011-b42d-00c04fc964ff)", false, ZERO},
        {"braces without hyphens", "{6f9619ff8b86d011b42d00c04fc964ff}", false, ZERO},
        {"hyphen misplaced", "6f9619f-f8b86-d011-b42d-00c04fc964ff", false, ZERO},
        {"not hex", "6f9619ff-8b86-d011-b42d-00c04fc964fg", false, ZERO},
        {"one digit too many", "6f9619ff-8b86-d011-b42d-00c04fc964ff0", false, ZERO},
        {"blank inside", "6f9619ff-8b86-d011-b42d-00c04fc964 f", false, ZERO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from all ones makes an output left untouched on failure visible, as it would
        // not equal zero.
        Guid guid = *Guid::Parse("ffffffff-ffff-ffff-ffff-ffffffffffff"); // must be overwritten
        EXPECT_EQ(GameUtils::ValidGuid(c.text, guid), c.bValid);
        EXPECT_EQ(guid.ToString(), c.expected);
    }
}

TEST(GameUtilsGuid, NullTextIsAnArgumentError) {
    Engine::LogCapture capture;
    Guid guid = *Guid::Parse("6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_FALSE(GameUtils::ValidGuid(nullptr, guid));
    // Null also clears the output, like a malformed text, but in addition logs an error.
    EXPECT_TRUE(guid.IsZero());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "ValidGuid received a null GUID text"));
}

TEST(GuidValue, CompareAndZero) {
    Guid a = *Guid::Parse("6f9619ff-8b86-d011-b42d-00c04fc964ff");
    Guid b = *Guid::Parse("6F9619FF8B86D011B42D00C04FC964FF");
    Guid c = *Guid::Parse("6f9619ff-8b86-d011-b42d-00c04fc96500");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_FALSE(a.IsZero());
    EXPECT_TRUE(Guid().IsZero());
    // Bytes keep the order of the text: 6f comes first and the final ff last. A layout with a
    // little-endian first group would start with 0xff instead.
    EXPECT_EQ(a.Bytes()[0], 0x6f);
    EXPECT_EQ(a.Bytes()[15], 0xff);
    EXPECT_EQ(Guid::Parse(a.ToString()), a);
}
