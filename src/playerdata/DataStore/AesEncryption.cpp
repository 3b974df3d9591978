/*
 * Encrypts and decrypts text with a key and an IV that are both worked out from the configured
 * pass phrase on each call. Nothing is cached, so text written under one phrase needs that same
 * phrase to be read back.
 */
#include "playerdata/DataStore/AesEncryption.h"

#include "frame/GameSettings.h"
#include "platform/codec/Aes256Cbc.h"

namespace Korvani::Plinthra::DataStore {
namespace {

// Cuts first, then pads: with size 5, "abc" becomes "abc00" and "abcdefg" becomes "abcde".
std::string Fit(std::string_view phrase, size_t size) {
    std::string out(phrase.substr(0, size));
    out.resize(size, '0');
    return out;
}

} // namespace

std::string AesEncryption::MakeKey(std::string_view passPhrase) {
    return Fit(passPhrase, Engine::Aes256Cbc::KeySize);
}

std::string AesEncryption::MakeIv(std::string_view passPhrase) {
    return Fit(passPhrase, Engine::Aes256Cbc::IvSize);
}

std::optional<std::string> AesEncryption::Encrypt(std::string_view plain) {
    // Skips the cipher, whose PKCS#7 padding would turn empty input into a whole block.
    if (plain.empty()) {
        return std::string{};
    }
    return Engine::Aes256Cbc::Encrypt(plain, MakeKey(PassPhrase()), MakeIv(PassPhrase()));
}

std::optional<std::string> AesEncryption::Decrypt(std::string_view cipher) {
    if (cipher.empty()) {
        return std::string{};
    }
    return Engine::Aes256Cbc::Decrypt(cipher, MakeKey(PassPhrase()), MakeIv(PassPhrase()));
}

const std::string& AesEncryption::PassPhrase() {
    return GameSettings::Get().settingsPassPhrase;
}

} // namespace Korvani::Plinthra::DataStore
