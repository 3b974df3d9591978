/*
 * Computes digests and keyed digests with OpenSSL's one-shot calls and returns them as hex text.
 * The unkeyed hashes share Digest, which takes the algorithm as a parameter; the HMAC has its own
 * call, and both paths end in ToHex. Failure is logged and reported as an empty string.
 */
#include "platform/codec/Hash.h"

#include "platform/core/Log.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace Engine {
namespace {
// Writes two characters a byte, high half first: 0xa7 becomes "a7". A 32-byte SHA-256 digest gives
// 64 characters, a 16-byte MD5 digest 32.
std::string ToHex(const unsigned char* bytes, unsigned int size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(size_t{size} * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return out;
}

// Digest failures mean a broken OpenSSL install; an empty string cannot match any real digest.
std::string Digest(const EVP_MD* md, const char* name, std::string_view bytes) {
    // Sized for the largest digest OpenSSL supports; size receives the length actually written,
    // and only that much is converted.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out, &size, md, nullptr) != 1) {
        Log::Error("Codec", std::string(name) + " digest failed");
        return {};
    }
    return ToHex(out, size);
}
} // namespace

std::string Hash::Sha256Hex(std::string_view bytes) {
    return Digest(EVP_sha256(), "SHA-256", bytes);
}

std::string Hash::Md5Hex(std::string_view bytes) {
    return Digest(EVP_md5(), "MD5", bytes);
}

std::string Hash::HmacSha256Hex(std::string_view key, std::string_view bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, &size)) {
        Log::Error("Codec", "HMAC-SHA256 failed");
        return {};
    }
    return ToHex(out, size);
}

} // namespace Engine
