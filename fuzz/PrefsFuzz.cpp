// The stored preferences file "prefs.json": the bytes as the file at start-up, then every key read as each type.
#include "FuzzSupport.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Prefs.h"

#include <nlohmann/json.hpp>

#include <string>

// Stores the input as the preferences file, loads it through Prefs, then parses the same bytes
// separately to learn which keys and numbers to expect. Text that is not a JSON object only has to
// get through Load.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Engine::Prefs;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    Plinthra::Fuzz::UseScratchDataFolder();
    const std::string_view text = Plinthra::Fuzz::Text(data, size);
    Plinthra::Fuzz::WriteFile(Engine::DataFolder::PrefsFolder() / "prefs.json", text);
    Prefs::Load();
    // The false argument makes the parser return a discarded value instead of throwing on bad
    // text.
    const auto written = nlohmann::json::parse(text, nullptr, false);
    if (written.is_discarded() || !written.is_object()) {
        return 0;
    }
    for (const auto& [key, value] : written.items()) {
        Check(Prefs::HasKey(key), "every key of a readable file is there");
        const int asInt = Prefs::GetInt(key, -1);
        if (value.is_number()) {
            const double number = value.get<double>();
            // The bounds allow for a fraction being cut off: 2147483647.9 still fits as
            // 2147483647, but 2147483648 does not.
            const bool fits = number > -2147483649.0 && number < 2147483648.0;
            Check(fits || asInt == -1, "a number an int cannot hold reads as the default");
        }
        (void)Prefs::GetFloat(key, -1.0f);
        (void)Prefs::GetString(key, "-");
    }
    return 0;
}
