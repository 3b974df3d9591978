// The settings file "Plinthra.dat": the bytes as the whole file, as the decrypted table inside a well-framed
// file, and to the table decoder alone.
#include "FuzzSupport.h"

#include "playerdata/DataStore/AesEncryption.h"
#include "playerdata/DataStore/DataService.h"
#include "playerdata/DataStore/JsonSettingHelper.h"
#include "playerdata/DataStore/JsonSettingSerializer.h"

#include <string>

namespace {
using namespace Korvani::Plinthra::DataStore;
using Plinthra::Fuzz::Check;

JsonSettingHelper& Helper() {
    static JsonSettingHelper helper(Plinthra::Fuzz::ScratchFolder() / JsonSettingHelper::kFileName);
    return helper;
}

void ReadEverySetting(const JsonSettingHelper& helper) {
    for (const std::string& name : helper.GetAllSettingNames()) {
        Check(helper.HasSetting(name), "every listed setting is there");
        (void)helper.GetString(name);
        (void)helper.GetBool(name);
        (void)helper.GetInt(name);
        (void)helper.GetFloat(name);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Plinthra::Fuzz::QuietLog();
    const std::string_view bytes = Plinthra::Fuzz::Text(data, size);
    JsonSettingHelper& helper = Helper();

    const auto table = DataService::Decode(bytes);
    if (table) {
        // The entries may come in any order, so the bytes need not match; the table must.
        const std::string encoded = DataService::Encode(*table);
        const auto again = DataService::Decode(encoded);
        Check(again.has_value() && DataService::Encode(*again) == encoded, "a decoded table survives encoding");
    }

    Plinthra::Fuzz::WriteFile(helper.FilePath(), bytes);
    (void)helper.Load();
    ReadEverySetting(helper);

    const auto cipher = AesEncryption::Encrypt(bytes);
    Check(cipher.has_value(), "any bytes encrypt");
    std::string file(JsonSettingSerializer::GetHeader());
    file.push_back('\0'); // version 0: the encrypted table
    file += *cipher;
    Plinthra::Fuzz::WriteFile(helper.FilePath(), file);
    // Nothing encrypted is the header alone: an empty table.
    Check(helper.Load() == (table.has_value() || bytes.empty()),
          "a file with the right header and version loads when its table reads");
    Check(helper.Count() == (table ? static_cast<int>(table->size()) : 0),
          "a readable table loads whole, an unreadable one as empty");
    ReadEverySetting(helper);
    return 0;
}
