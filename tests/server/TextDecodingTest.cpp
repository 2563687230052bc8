// Decoding query values: percent escapes, UTF-8 and the Windows-1250
// fallback.
#include "TextDecoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

TEST(TextDecodingTest, Cp1250TableAgreesWithIconv)
{
    iconv_t cd = iconv_open("UTF-8", "CP1250");
    // iconv_open's failure value, as its interface defines it.
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));  // NOLINT(performance-no-int-to-ptr)
    int compared = 0;
    for (int b = 0x80; b <= 0xFF; ++b) {
        char in[1] = {static_cast<char>(b)};
        char out[8] = {};
        char* pin = in;
        char* pout = out;
        std::size_t inLeft = 1, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const std::string ours = Cp1250ToUtf8(std::string(1, static_cast<char>(b)));
        if (iconv(cd, &pin, &inLeft, &pout, &outLeft) == static_cast<std::size_t>(-1)) {
            EXPECT_EQ(ours, "\xEF\xBF\xBD") << std::hex << b;  // undefined in the code page
            continue;
        }
        EXPECT_EQ(ours, std::string(out, sizeof out - outLeft)) << std::hex << b;
        ++compared;
    }
    iconv_close(cd);
    EXPECT_EQ(compared, 123);
}

TEST(TextDecodingTest, DecodeQueryValue)
{
    struct Case {
        const char* raw;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"Ji%C5%99%C3%AD%20K", "Jiří K"},
        {"%c5%99", "ř"},                 // lower-case hex
        {"a+b", "a+b"},                  // plus is not a space
        {"100%", "100%"},                // lone percent
        {"%zz%4", "%zz%4"},              // not an escape
        {"Plze%F2", "Plzeň"},            // Windows-1250
        {"Plze\xF2", "Plzeň"},           // raw Windows-1250 byte
        {"%C3%A1", "á"},                 // valid UTF-8 wins over Windows-1250 "Ăˇ"
        {"\xC3\xA1%20\xE8", "Ăˇ č"},     // one bad byte: the whole value is Windows-1250
        {"%C0%AF", "ŔŻ"},                // overlong UTF-8 is not UTF-8
        {"%ED%A0%80", "í\u00A0€"},       // encoded surrogate is not UTF-8
        {"%F4%90%80%80", "ô\uFFFD€€"},   // above U+10FFFF; 0x90 undefined
        {"%F0%9F%98%80", "\U0001F600"},  // four-byte UTF-8
        {"%E2%82", "â‚"},                // cut-off sequence
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeQueryValue(c.raw), c.text) << c.raw;
}
