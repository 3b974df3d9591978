// The player save reader: the bytes as the save file's text; a save it accepts writes itself back unchanged.
#include "FuzzSupport.h"

#include "playerdata/UserData.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Korvani::Plinthra::UserData;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const auto loaded = UserData::Deserialize(Plinthra::Fuzz::Text(data, size));
    if (!loaded) {
        return 0;
    }
    const std::string written = loaded->Serialize();
    const auto again = UserData::Deserialize(written);
    Check(again != nullptr, "a save that was read and written again reads back");
    Check(again->Serialize() == written, "a save read back writes the same text");
    return 0;
}
