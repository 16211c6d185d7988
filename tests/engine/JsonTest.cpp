/*
 * Pins down how the JSON reader treats input the game depends on: member order, escape sequences
 * under both modes, broken text and reads of the wrong kind. Each test parses a short literal and
 * checks the optional value or the error text of the result. Failure is reported through that
 * result, so callers test the value before using it.
 */
#include <gtest/gtest.h>

#include "engine/resources/Json.h"

using Engine::Json;
using Engine::JsonEscapes;
using Engine::JsonReader;

TEST(JsonReader, KeepsMemberOrderAndFloatNumbers) {
    auto r = JsonReader::Parse(R"({"z":1,"a":0.1,"m":true})");
    ASSERT_TRUE(r.value);
    std::vector<std::string> names;
    for (auto it = r.value->begin(); it != r.value->end(); ++it) names.push_back(it.key());
    // Sorted keys would come out as a, m, z, so this fails if the reader's object type orders its
    // members.
    EXPECT_EQ(names, (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_EQ((*r.value)["a"].get<float>(), 0.1f);
}

TEST(JsonReader, DataFilesKeepEscapesAsWritten) {
    struct Case { const char* name; const char* text; std::string expected; JsonEscapes mode; };
    // AsWritten is not a plain copy: an escaped quote is decoded, while newline, backslash and
    // unicode escapes keep their backslashes. Under Decode the same newline pair becomes one
    // newline character.
    const Case cases[] = {
        {"newline pair stays", R"(["Hello\nWorld"])", "Hello\\nWorld", JsonEscapes::AsWritten},
        {"quote decodes", R"(["say \"hi\""])", "say \"hi\"", JsonEscapes::AsWritten},
        {"double backslash stays", R"(["a\\b"])", "a\\\\b", JsonEscapes::AsWritten},
        {"unicode escape stays", R"(["\u00e9"])", "\\u00e9", JsonEscapes::AsWritten},
        {"standard decodes", R"(["Hello\nWorld"])", "Hello\nWorld", JsonEscapes::Decode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = JsonReader::Parse(c.text, c.mode);
        ASSERT_TRUE(r.value) << r.error;
        EXPECT_EQ((*r.value)[0].get<std::string>(), c.expected);
    }
}

TEST(JsonReader, BadTextIsAnErrorNotAThrow) {
    for (const char* text : {"", "   \n", "{", "[1,2", "nul", "{\"a\":}", "\"unterminated"}) {
        SCOPED_TRACE(text);
        auto r = JsonReader::Parse(text);
        EXPECT_FALSE(r.value);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(JsonReader, TypedReadsFallBackOnWrongKind) {
    auto r = JsonReader::Parse(R"({"s":"x","n":2.9,"neg":-2.9,"b":true,"big":1e20})");
    ASSERT_TRUE(r.value);
    const Json& j = *r.value;
    EXPECT_EQ(JsonReader::GetString(j, "s"), "x");
    EXPECT_EQ(JsonReader::GetString(j, "n", "d"), "d");
    EXPECT_EQ(JsonReader::GetInt(j, "n"), 2);
    // Fractions are cut toward zero, so -2.9 gives -2 where rounding down would give -3. The 1e20
    // below lies outside the int range and is clamped to the largest int.
    EXPECT_EQ(JsonReader::GetInt(j, "neg"), -2);
    EXPECT_EQ(JsonReader::GetInt(j, "big"), INT32_MAX);
    EXPECT_EQ(JsonReader::GetInt(j, "s", 7), 7);
    EXPECT_TRUE(JsonReader::GetBool(j, "b"));
    EXPECT_FALSE(JsonReader::GetBool(j, "n"));
    EXPECT_EQ(JsonReader::GetFloat(j, "missing", 3.0f), 3.0f);
}
