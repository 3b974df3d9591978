/*
 * Encrypts and decrypts whole strings in memory with OpenSSL's AES-256-CBC and its default
 * padding. Both public calls check the sizes first and then share Run, where a flag sets the
 * direction; Decrypt also refuses input that is not whole blocks. Failures are logged and come
 * back as nullopt, with no partial output.
 */
#include "platform/codec/Aes256Cbc.h"

#include "platform/core/Log.h"

#include <openssl/evp.h>

#include <memory>

namespace Engine {
namespace {
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const noexcept { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// EVP_CipherUpdate takes int lengths.
constexpr size_t kChunk = 1 << 20;

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Needed before Run: OpenSSL gets bare pointers for key and IV and reads 32 and 16 bytes from
// them, whatever the strings hold.
bool CheckSizes(std::string_view key, std::string_view iv) {
    if (key.size() != Aes256Cbc::KeySize || iv.size() != Aes256Cbc::IvSize) {
        Log::Error("Codec", "AES-256-CBC needs a 32-byte key and a 16-byte IV (got " + std::to_string(key.size()) +
                                " and " + std::to_string(iv.size()) + ")");
        return false;
    }
    return true;
}

std::optional<std::string> Run(bool encrypt, std::string_view input, std::string_view key, std::string_view iv) {
    const char* what = encrypt ? "encrypt" : "decrypt";
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(iv), encrypt ? 1 : 0) != 1) {
        Log::Error("Codec", std::string("AES-256-CBC cannot start to ") + what);
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes when encrypting: 5 bytes become 16, and 16 become 32. One spare
    // block covers that.
    std::string out(input.size() + Aes256Cbc::BlockSize, '\0');
    size_t used = 0;
    for (size_t pos = 0; pos < input.size(); pos += kChunk) {
        const std::string_view piece = input.substr(pos, kChunk);
        int written = 0;
        // An update may hold back part of its input, so the next write position comes from
        // `written` and not from the size of the piece.
        if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data() + used), &written, Bytes(piece),
                             static_cast<int>(piece.size())) != 1) {
            Log::Error("Codec", std::string("AES-256-CBC failed to ") + what);
            return std::nullopt;
        }
        used += static_cast<size_t>(written);
    }
    int written = 0;
    // Writes the padded last block when encrypting, so empty input still gives 16 bytes; when
    // decrypting it checks and strips the padding.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data() + used), &written) != 1) {
        Log::Warning("Codec", std::string("AES-256-CBC failed to ") + what + ": bad padding or wrong key");
        return std::nullopt;
    }
    used += static_cast<size_t>(written);
    out.resize(used);
    return out;
}
} // namespace

std::optional<std::string> Aes256Cbc::Encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    if (!CheckSizes(key, iv)) {
        return std::nullopt;
    }
    return Run(true, plain, key, iv);
}

std::optional<std::string> Aes256Cbc::Decrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
    if (!CheckSizes(key, iv)) {
        return std::nullopt;
    }
    // Padded output has at least one block, so 0 or 20 bytes cannot have come from Encrypt.
    if (cipher.empty() || cipher.size() % BlockSize != 0) {
        Log::Warning("Codec",
                     "AES-256-CBC cipher text is not whole blocks (" + std::to_string(cipher.size()) + " bytes)");
        return std::nullopt;
    }
    return Run(false, cipher, key, iv);
}

} // namespace Engine
