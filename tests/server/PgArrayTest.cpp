// PostgreSQL array literals: texts quoted and escaped, integer arrays read
// back (what the database itself sends is checked by the batch tests).
#include "PgArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PgArrayTest, TextsAreQuotedWithQuotesAndBackslashesEscaped)
{
    CPgArrayLiteral empty;
    EXPECT_EQ(empty.Text(), "{}");

    CPgArrayLiteral texts;
    for (const char* text : {"a", "", "NULL", "x,y", "{z}", "say \"hi\"", "c:\\dir", "Žák"})
        texts.Add(std::string(text));
    EXPECT_EQ(texts.Text(), R"({"a","","NULL","x,y","{z}","say \"hi\"","c:\\dir","Žák"})");

    CPgArrayLiteral numbers;
    for (std::int64_t n : {std::int64_t{0}, std::int64_t{-5}, std::int64_t{2147483647}})
        numbers.Add(n);
    EXPECT_EQ(numbers.Text(), "{0,-5,2147483647}");
}

TEST(PgArrayTest, IntegerArrays)
{
    struct Case {
        const char* literal;
        bool bValid;
        std::vector<std::int64_t> values;
    };
    const Case cases[] = {
        {"{}", true, {}},
        {"{7}", true, {7}},
        {"{4,5,9000000000}", true, {4, 5, 9000000000}},
        {"{-1,2}", true, {-1, 2}},
        {"", false, {}},
        {"{", false, {}},
        {"4,5", false, {}},
        {"{4,}", false, {}},
        {"{,4}", false, {}},
        {"{4,,5}", false, {}},
        {"{4 ,5}", false, {}},
        {"{NULL}", false, {}},
        {"{\"4\"}", false, {}},
        {"{99999999999999999999}", false, {}},
    };
    for (const Case& test : cases) {
        std::vector<std::int64_t> values = {123};
        EXPECT_EQ(ParsePgIntArray(test.literal, values), test.bValid) << test.literal;
        if (test.bValid) {
            EXPECT_EQ(values, test.values) << test.literal;
        }
    }
}
