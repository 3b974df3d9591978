/*
 * Passes whole payloads between a stream and AesEncryption, holding them in memory. Encryption
 * finishes before the first byte is written.
 */
#include "playerdata/DataStore/FileIoHelper.h"

#include "playerdata/DataStore/AesEncryption.h"

namespace Korvani::Plinthra::DataStore {

bool FileIoHelper::Save(std::ostream& stream, std::string_view plain) {
    std::optional<std::string> cipher = AesEncryption::Encrypt(plain);
    if (!cipher) {
        return false;
    }
    stream.write(cipher->data(), static_cast<std::streamsize>(cipher->size()));
    return static_cast<bool>(stream);
}

std::optional<std::string> FileIoHelper::Load(std::istream& stream) {
    std::string cipher;
    char chunk[2048];
    // A short last read fails the stream but still delivers bytes, hence the gcount test: 5000
    // bytes arrive as 2048, 2048 and 904.
    while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0) {
        cipher.append(chunk, static_cast<size_t>(stream.gcount()));
    }
    return AesEncryption::Decrypt(cipher);
}

} // namespace Korvani::Plinthra::DataStore
