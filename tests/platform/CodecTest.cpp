/*
 * Tests the codecs mostly in two ways: against fixed known results, and by encoding data and
 * decoding it again. Bad input must come back as an empty optional, or as a fallback value from
 * the JSON getters, and not as an exception or partial data. The binary tests share a seeded noise
 * generator, so a failing case can be repeated, and the AES tests share one key and initialisation
 * vector.
 */
#include "platform/art/ArtPng.h"
#include "platform/codec/Aes256Cbc.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Gzip.h"
#include "platform/codec/Hash.h"
#include "platform/codec/Json.h"
#include "platform/codec/PngEncode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace Engine;

namespace {
// The standard fixes the output of mt19937, so a seed gives the same bytes on every platform. Only
// the low byte of each number is used.
std::string Noise(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char& c : out) {
        c = static_cast<char>(random() & 0xff);
    }
    return out;
}

// Takes two digits per byte, so "00ff" gives the bytes 0 and 255. An odd last digit is dropped,
// and writing the bound as i + 1 avoids an unsigned wrap on empty text.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    }
    return out;
}

// 64 hex digits give the 32 bytes that AES-256 needs for a key; the vector below has 32 digits for
// one block of 16 bytes.
const std::string kKey = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const std::string kIv = FromHex("000102030405060708090a0b0c0d0e0f");
} // namespace

TEST(CodecBase64, EncodesAndDecodesEveryPaddingLength) {
    // Lengths 0 to 6 pass through each remainder of three twice or more. The case with zero bytes
    // gives its length explicitly, since the literal would otherwise end at the first zero. The
    // last case yields the indices 62 and 63, written as + and /.
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\0", 3), "AP8A"},
        {"\xfb\xff", "+/8="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64::Encode(c.bytes), c.text);
        EXPECT_EQ(Base64::Decode(c.text), c.bytes);
    }
}

TEST(CodecBase64, RoundTripsPayloadsLargerThanOneChunk) {
    for (size_t size : {size_t{49151}, size_t{49152}, size_t{200001}}) {
        SCOPED_TRACE(size);
        const std::string bytes = Noise(size, static_cast<unsigned>(size));
        const std::string text = Base64::Encode(bytes);
        // Rounds up to whole groups of three bytes, each giving four characters: 49151 and 49152
        // both become 65536, the first with one padding sign.
        EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
        EXPECT_EQ(Base64::Decode(text), bytes);
    }
}

TEST(CodecBase64, RejectsMalformedText) {
    // Covers missing or excess padding, padding inside a group, two encodings joined together,
    // white space, and characters outside the alphabet, including the minus sign of the URL
    // variant.
    for (const char* text : {"Zg", "Zg=", "Z===", "====", "Zm=v", "Zg==Zg==", "Zm9v\n", " Zm9v", "Zm9v!", "Zm9-"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Base64::Decode(text), std::nullopt);
    }
}

TEST(CodecAes, MatchesTheStandardCbcVector) {
    const auto cipher = Aes256Cbc::Encrypt(FromHex("6bc1bee22e409f96e93d7e117393172a"), kKey, kIv);
    ASSERT_TRUE(cipher.has_value());
    ASSERT_EQ(cipher->size(), 32u); // one data block and one whole block of padding
    // In CBC the first cipher block depends only on the key, the vector and the first plain block,
    // so it can be compared although padding follows.
    EXPECT_EQ(cipher->substr(0, 16), FromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
}

TEST(CodecAes, RoundTripsEveryBlockBoundary) {
    for (size_t size : {0, 1, 15, 16, 17, 32, 1000, (1 << 20) + 5}) {
        SCOPED_TRACE(size);
        const std::string plain = Noise(size, 7);
        const auto cipher = Aes256Cbc::Encrypt(plain, kKey, kIv);
        ASSERT_TRUE(cipher.has_value());
        // Padding adds 1 to 16 bytes, never none: 15 bytes become 16, while 16 bytes become 32.
        EXPECT_EQ(cipher->size(), (size / 16 + 1) * 16);
        EXPECT_EQ(Aes256Cbc::Decrypt(*cipher, kKey, kIv), plain);
    }
}

TEST(CodecAes, WrongKeyNeverGivesThePlainText) {
    const std::string plain = R"({"coins":120,"lives":5})";
    const auto cipher = Aes256Cbc::Encrypt(plain, kKey, kIv);
    ASSERT_TRUE(cipher.has_value());
    for (unsigned seed = 0; seed < 64; ++seed) {
        const auto result = Aes256Cbc::Decrypt(*cipher, Noise(32, seed), kIv);
        // The test does not demand an empty result: a wrong key can by chance produce valid
        // padding and so return garbage. It must merely differ from the plain text.
        EXPECT_NE(result, plain);
    }
}

TEST(CodecAes, RejectsBadPaddingAndSizes) {
    // Encrypting one block and keeping only the first cipher block leaves that block's last byte as the
    // padding length: 0 and 17 are never valid, nor a run that does not repeat.
    for (const std::string& block :
         {std::string(15, 'a') + std::string(1, '\0'), std::string(15, 'a') + std::string(1, '\x11'),
          std::string(14, 'a') + std::string("\x01\x02")}) {
        ASSERT_EQ(block.size(), 16u);
        const auto cipher = Aes256Cbc::Encrypt(block, kKey, kIv);
        ASSERT_TRUE(cipher.has_value());
        // Dropping the second block removes the real padding. The byte 0x11 then claims 17 bytes,
        // more than a block, and the ending 01 02 claims two bytes although they are not both 2.
        EXPECT_EQ(Aes256Cbc::Decrypt(cipher->substr(0, 16), kKey, kIv), std::nullopt);
    }
    const std::string sixteen(16, 'x');
    EXPECT_EQ(Aes256Cbc::Encrypt("x", std::string(31, 'k'), kIv), std::nullopt);
    EXPECT_EQ(Aes256Cbc::Encrypt("x", std::string(33, 'k'), kIv), std::nullopt);
    EXPECT_EQ(Aes256Cbc::Encrypt("x", kKey, std::string(15, 'i')), std::nullopt);
    // Sixteen bytes would be a valid key for AES-128, but only 32 are accepted here. Empty cipher
    // text is refused below because even empty input encrypts to one block.
    EXPECT_EQ(Aes256Cbc::Decrypt(sixteen, std::string(16, 'k'), kIv), std::nullopt);
    for (size_t size : {0, 15, 17}) {
        EXPECT_EQ(Aes256Cbc::Decrypt(std::string(size, 'c'), kKey, kIv), std::nullopt);
    }
}

TEST(CodecGzip, RoundTripsAsRealGzip) {
    for (const std::string& bytes : {std::string(), std::string("a"), std::string(100000, 'z'), Noise(300000, 3)}) {
        SCOPED_TRACE(bytes.size());
        const auto packed = Gzip::Compress(bytes);
        ASSERT_TRUE(packed.has_value());
        // The smallest gzip member has a header of 10 bytes and a trailer of 8. The two bytes
        // checked next are the format's signature.
        ASSERT_GE(packed->size(), 18u);
        EXPECT_EQ(static_cast<unsigned char>((*packed)[0]), 0x1f);
        EXPECT_EQ(static_cast<unsigned char>((*packed)[1]), 0x8b);
        EXPECT_EQ(Gzip::Decompress(*packed), bytes);
    }
}

TEST(CodecGzip, ReadsConcatenatedMembers) {
    const auto first = Gzip::Compress("level ");
    const auto second = Gzip::Compress("twelve");
    ASSERT_TRUE(first && second);
    // The gzip format allows members back to back; the decoder must go on after the first trailer
    // and join the outputs.
    EXPECT_EQ(Gzip::Decompress(*first + *second), "level twelve");
}

TEST(CodecGzip, RejectsCorruptAndTruncatedInput) {
    const auto packed = Gzip::Compress(Noise(5000, 11) + std::string(5000, 'q'));
    ASSERT_TRUE(packed.has_value());
    std::string flippedData = *packed;
    flippedData[flippedData.size() / 2] ^= 0x55;
    std::string flippedChecksum = *packed;
    // The last eight bytes are the CRC and then the length, so this flips a bit in the CRC. The
    // data still inflates and only the checksum comparison can notice.
    flippedChecksum[flippedChecksum.size() - 6] ^= 0x01;
    const std::vector<std::string> cases = {
        "",
        "not gzip at all",
        packed->substr(0, 1),
        packed->substr(0, 10),
        packed->substr(0, packed->size() / 2),
        packed->substr(0, packed->size() - 4),
        packed->substr(0, packed->size() - 1),
        flippedData,
        flippedChecksum,
        *packed + "trailing",
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Gzip::Decompress(cases[i]), std::nullopt);
    }
}

TEST(CodecGzip, StopsAtTheOutputBound) {
    const size_t size = size_t{8} << 20;
    const auto bomb = Gzip::Compress(std::string(size, '\0'));
    ASSERT_TRUE(bomb.has_value());
    EXPECT_LT(bomb->size(), size / 100);
    // The bound is inclusive: 8388607 bytes are too few for this output and 8388608 are just
    // enough.
    EXPECT_EQ(Gzip::Decompress(*bomb, size - 1), std::nullopt);
    const auto exact = Gzip::Decompress(*bomb, size);
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(exact->size(), size);
}

TEST(CodecJson, ParseNeverThrowsOnGarbage) {
    // The run of brackets tests very deep nesting. The last entry passes its length of 7 so that
    // the zero byte and the brace after it belong to the text.
    const std::vector<std::string> garbage = {
        "",
        "{",
        "[1,2",
        "{\"a\":}",
        "nul",
        "\xff\xfe{}",
        "1 2",
        "{\"a\":1} trailing",
        R"("\ud800")",
        "{'a':1}",
        std::string(100000, '['),
        std::string("{\"a\":\0}", 7),
    };
    for (size_t i = 0; i < garbage.size(); ++i) {
        SCOPED_TRACE(i);
        std::optional<nlohmann::json> parsed;
        // Checked separately because an exception would leave parsed empty, and the next line
        // alone would then pass.
        EXPECT_NO_THROW(parsed = Json::Parse(garbage[i]));
        EXPECT_FALSE(parsed.has_value());
    }
    const auto ok = Json::Parse(R"({"level": 12})");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(Json::GetInt(*ok, "level"), 12);
}

TEST(CodecJson, GettersFallBackOnMissingOrWrongTypes) {
    const auto doc = Json::Parse(R"({"i": 5, "neg": -3, "u": 4294967296, "f": 1.5, "s": "x", "b": true,
                                     "n": null, "o": {}, "a": [1]})");
    ASSERT_TRUE(doc.has_value());
    const nlohmann::json& j = *doc;
    EXPECT_EQ(Json::GetInt(j, "i", 7), 5);
    EXPECT_EQ(Json::GetInt(j, "neg", 7), -3);
    // Here u is 2^32, one past what 32 bits hold, and must give the fallback rather than be cut to
    // 0; GetInt64 below can return it. The fraction 1.5 is not rounded to an integer either.
    for (const char* key : {"u", "f", "s", "b", "n", "o", "a", "missing"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Json::GetInt(j, key, 7), 7);
    }
    EXPECT_EQ(Json::GetInt64(j, "u"), 4294967296LL);
    EXPECT_EQ(Json::GetInt64(j, "f", -1), -1);
    EXPECT_FLOAT_EQ(Json::GetFloat(j, "f"), 1.5f);
    // Conversion works in this direction only: an integer is accepted as a float, but GetInt
    // refuses a float.
    EXPECT_FLOAT_EQ(Json::GetFloat(j, "i"), 5.0f);
    EXPECT_FLOAT_EQ(Json::GetFloat(j, "s", 2.5f), 2.5f);
    EXPECT_TRUE(Json::GetBool(j, "b"));
    EXPECT_TRUE(Json::GetBool(j, "i", true));
    EXPECT_EQ(Json::GetString(j, "s"), "x");
    EXPECT_EQ(Json::GetString(j, "i", "none"), "none");
    const nlohmann::json notAnObject = nlohmann::json::array({1, 2});
    EXPECT_EQ(Json::GetInt(notAnObject, "i", 9), 9);
    EXPECT_EQ(Json::Find(notAnObject, "i"), nullptr);
}

TEST(CodecJson, DumpSurvivesInvalidText) {
    // The byte 0xff cannot occur in UTF-8, and the library's own dump throws on it by default.
    // Parsing the result shows that it is still valid JSON, not that the name is unchanged.
    const nlohmann::json value = {{"name", "bad \xff byte"}};
    std::string text;
    EXPECT_NO_THROW(text = Json::Dump(value));
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(Json::Parse(text).has_value());
}

TEST(CodecHash, MatchesKnownDigests) {
    EXPECT_EQ(Hash::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hash::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hash::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hash::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The key comes first, then the message. Digests are compared as text, so lower-case digits
    // are part of what is expected.
    EXPECT_EQ(Hash::HmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(CodecPng, WrittenPicturesReadBackPixelForPixel) {
    const struct {
        const char* name;
        int width;
        int height;
        int padding; // bytes after each row of the source
    } cases[] = {
        {"one pixel", 1, 1, 0},
        {"odd size with padded rows", 7, 3, 12},
        {"a wide strip", 301, 2, 0},
        {"a tall column", 2, 257, 4},
    };
    const auto dir = std::filesystem::path(testing::TempDir()) / "codec_png";
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Bytes from one row to the next: 7*4 + 12 = 40 for the padded case. A writer that assumed
        // tight rows would take padding for pixels from the second row on.
        const int stride = c.width * 4 + c.padding;
        // Noise with every alpha, so neither the row filter nor a premultiplication can hide a fault.
        const std::string noise = Noise(static_cast<std::size_t>(stride) * c.height, static_cast<unsigned>(c.width));
        const auto* source = reinterpret_cast<const std::uint8_t*>(noise.data());
        const auto file = dir / (std::string(c.name) + ".png");
        std::string why;
        ASSERT_TRUE(WritePngFile(file, source, c.width, c.height, stride, &why)) << why;
        const auto image = ReadPng(file, &why);
        ASSERT_TRUE(image.has_value()) << why;
        ASSERT_EQ(image->width, c.width);
        ASSERT_EQ(image->height, c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t* want = source + static_cast<std::size_t>(y) * stride + x * 4;
                const std::uint8_t* got = image->Pixel(x, y);
                // Comparing vectors makes a failure print all four channels of the pixel at once.
                ASSERT_EQ(std::vector<std::uint8_t>(got, got + 4), std::vector<std::uint8_t>(want, want + 4))
                    << "at " << x << "," << y;
            }
        }
    }
    // A failed ASSERT returns before this line, so the written picture then stays on disk.
    std::filesystem::remove_all(dir);
}

TEST(CodecPng, RefusesWhatIsNoPicture) {
    const std::vector<std::uint8_t> pixels(64, 0);
    const struct {
        const char* name;
        const std::uint8_t* data;
        int width;
        int height;
        int stride;
    } cases[] = {
        {"no pixels", nullptr, 2, 2, 8},
        {"no width", pixels.data(), 0, 2, 8},
        {"negative height", pixels.data(), 2, -1, 8},
        {"rows shorter than the width", pixels.data(), 4, 2, 8},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(EncodePng(c.data, c.width, c.height, c.stride, &why).has_value()) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    std::string why;
    // The picture itself is valid, 2 by 2 with rows of 8 bytes, so only the missing folder can
    // cause the refusal.
    EXPECT_FALSE(WritePngFile(std::filesystem::path("/nonexistent-folder/x.png"), pixels.data(), 2, 2, 8, &why));
    EXPECT_FALSE(why.empty());
}
