/*
 * Pins down the Base64 codec and the funds text built on it. Byte and text pairs run through both
 * directions, and malformed text must come back as an empty result instead of partly decoded
 * bytes. Funds use the same codec: the balance is written as decimal digits and those digits are
 * encoded, so a funds text can fail in either layer.
 */
#include "game/profile/base64.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/profile/save_file.h"

namespace Korvane {
namespace {

struct Vector {
    std::string bytes;
    std::string base64;
};

// RFC 4648 section 10, plus bytes that need all of the alphabet's last characters.
const std::vector<Vector> kVectors = {
    {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},           {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xfb\xff\xbf\x00", 4), "+/+/AA=="},
};

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    // The last vector's bytes FB FF BF split into the six-bit values 62, 63, 62, 63, which give
    // +/+/. Its length is passed explicitly because it ends in a zero byte.
    for (const auto& v : kVectors) {
        EXPECT_EQ(EncodeBase64(v.bytes), v.base64);
        EXPECT_EQ(DecodeBase64(v.base64), v.bytes) << v.base64;
    }
}

TEST(Base64Test, RejectsTextOutsideTheFormat) {
    for (const char* text : {"Zg=", "Zg", "Z===", "====", "=Zg=", "Zg==Zg==", "Z=g=", "Zm9v!A==", "Zm-_", "Zg=a"})
        EXPECT_FALSE(DecodeBase64(text)) << text;
}

TEST(Base64Test, SkipsWhitespaceBetweenCharacters) { EXPECT_EQ(DecodeBase64(" Nj\r\nAw MA==\t"), "6000"); }

TEST(FundsTextTest, StoresTheDecimalTextInBase64) {
    EXPECT_EQ(EncodeFunds(0), "MA==");
    EXPECT_EQ(EncodeFunds(6000), "NjAwMA==");
    EXPECT_EQ(DecodeFunds("MA=="), 0);
    EXPECT_EQ(DecodeFunds("NjAwMA=="), 6000);
    for (int64_t v : {int64_t{-1}, int64_t{-6000}, int64_t{1234567890123}, std::numeric_limits<int64_t>::max(),
                      std::numeric_limits<int64_t>::min()})
        EXPECT_EQ(DecodeFunds(EncodeFunds(v)), v) << v;
}

TEST(FundsTextTest, AcceptsSignAndSurroundingSpacesButNothingElse) {
    EXPECT_EQ(DecodeFunds(EncodeBase64(" +42 ")), 42);
    // The two longest numbers lie one past the int64_t limits, so they must fail and not wrap.
    for (const char* text : {"", " ", "-", "+", "4 2", "42x", "0x10", "1e3", "9223372036854775808", "-9223372036854775809", "--1"})
        EXPECT_FALSE(DecodeFunds(EncodeBase64(text))) << '"' << text << '"';
    EXPECT_FALSE(DecodeFunds("not base64"));
}

}  // namespace
}  // namespace Korvane
