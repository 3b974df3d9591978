// Encrypts the settings table on its way into the file and decrypts it on the way out.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace Korvani::Plinthra::DataStore {

class FileIoHelper {
public:
    // Appends the encrypted bytes; false (nothing written) when encryption failed.
    [[nodiscard]] static bool Save(std::ostream& stream, std::string_view plain);
    // The decrypted rest of the stream, read in 2 KiB chunks; nullopt when it does not decrypt.
    [[nodiscard]] static std::optional<std::string> Load(std::istream& stream);
};

} // namespace Korvani::Plinthra::DataStore
