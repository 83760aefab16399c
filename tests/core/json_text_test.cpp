// JSON read with its whitespace dropped first: the same values as the parser gives for the text
// as written, and the same error (naming the place as written) for a faulty one.
#include <gtest/gtest.h>

#include "platform/core/json_text.h"

using namespace velmora;

namespace {

std::string outcome(auto&& parse) {
    try {
        return parse().dump();
    } catch (const Json::exception& e) {
        return std::string("error: ") + e.what();
    }
}

}  // namespace

TEST(JsonTextTest, ParsesAsTheTextAsWrittenWouldBe) {
    const char* const texts[] = {
        "{\n  \"a b\" : [ 1 , 2.5e3 , -0 ] ,\n\t\"c\" :\r\n {\"d\": \"  spaced \\\" \\\\ \\n  \"}\n}\n",
        " [ true , false , null , \"\\u00e9\" ] ",
        "[\n                    1,\n         \"                  spaces kept\"                   ]",
        "[1 2]",           // two numbers must not merge into 12
        "[tru e]",         // nor a word's halves into true
        "[1, - 2]",
        "{\"a\": 1} {}",   // text after the value
        "[\"unterminated",
        "[\"ends in an escape\\",
        "\xef\xbb\xbf [1]",
        "{\"a\":\n\n  1,}",  // the error's line and column are those of the file as written
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(outcome([&] { return parseJsonText(text); }), outcome([&] { return Json::parse(text); }));
    }
    EXPECT_EQ(withoutWhitespace("{ \"a b\" : [ 1 , 2 ] }"), "{\"a b\":[1,2]}");
}

// A fault's place is named as the JSON library writes a pointer, and it leads back to the value.
TEST(JsonTextTest, PointerTextEscapesAsTheLibraryDoes) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"objects", "3", "name"}, {"a/b", "~c", "~1", ""}, {"/~/"},
    };
    for (const auto& tokens : cases) {
        Json::json_pointer expected;
        for (const std::string& t : tokens) expected.push_back(t);
        EXPECT_EQ(jsonPointerText(tokens), expected.to_string());
    }
    const Json doc = {{"a/b", {{"~c", 7}}}};
    EXPECT_EQ(doc.at(Json::json_pointer(jsonPointerText({"a/b", "~c"}))), 7);
}
