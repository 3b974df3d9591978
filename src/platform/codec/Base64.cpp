/*
 * Turns bytes into Base64 text and back by running OpenSSL's block calls over the input in
 * fixed-size chunks. Decoding first checks the whole text and counts its trailing '=', then
 * decodes chunk by chunk and cuts that count off the end. A failure in a later chunk discards what
 * was already decoded, so the caller gets the full result or nullopt.
 */
#include "platform/codec/Base64.h"

#include "platform/core/Log.h"

#include <openssl/evp.h>

namespace Engine {
namespace {
// EVP_*Block take int lengths; whole groups keep chunk boundaries invisible in the output.
constexpr size_t kEncodeChunk = size_t{3} * 16384;
// 65536 characters decode to 49152 bytes. A size that is not a multiple of four would split a
// group between two calls.
constexpr size_t kDecodeChunk = size_t{4} * 16384;

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// EVP_DecodeBlock reads '=' as zero bits anywhere and skips surrounding whitespace, so validate first.
bool IsWellFormed(std::string_view text, size_t& padding) {
    if (text.size() % 4 != 0) {
        return false;
    }
    padding = 0;
    // Stops at two, so for "====" the first two '=' are left to the alphabet loop below, which
    // rejects them.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsAlphabet(text[i])) {
            return false;
        }
    }
    return true;
}
} // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::string block;
    for (size_t pos = 0; pos < bytes.size(); pos += kEncodeChunk) {
        const std::string_view piece = bytes.substr(pos, kEncodeChunk);
        // The extra byte is for the NUL that EVP_EncodeBlock writes after the text; its return
        // value leaves the NUL out, so the append does too.
        block.resize((piece.size() + 2) / 3 * 4 + 1);
        const int written =
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(block.data()),
                            reinterpret_cast<const unsigned char*>(piece.data()), static_cast<int>(piece.size()));
        out.append(block.data(), static_cast<size_t>(written));
    }
    return out;
}

// Empty text is well formed and gives an empty string, not nullopt. For "TQ==" the padding is 2,
// the decoder yields 3 bytes and the final resize leaves 1, "M".
std::optional<std::string> Base64::Decode(std::string_view text) {
    size_t padding = 0;
    if (!IsWellFormed(text, padding)) {
        Log::Warning("Codec", "Base64 text is malformed (" + std::to_string(text.size()) + " chars)");
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::string block;
    for (size_t pos = 0; pos < text.size(); pos += kDecodeChunk) {
        const std::string_view piece = text.substr(pos, kDecodeChunk);
        block.resize(piece.size() / 4 * 3);
        const int written =
            EVP_DecodeBlock(reinterpret_cast<unsigned char*>(block.data()),
                            reinterpret_cast<const unsigned char*>(piece.data()), static_cast<int>(piece.size()));
        if (written < 0) {
            Log::Warning("Codec", "Base64 text could not be decoded");
            return std::nullopt;
        }
        out.append(block.data(), static_cast<size_t>(written));
    }
    // The padding only ever sits in the last chunk, and the decoder counts it as output bytes.
    out.resize(out.size() - padding);
    return out;
}

} // namespace Engine
