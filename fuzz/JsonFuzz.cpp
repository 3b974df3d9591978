// The JSON helpers every file and server reply goes through: parse, write again, and the typed getters.
#include "FuzzSupport.h"

#include "platform/codec/Json.h"

// Parses the input, writes it out and parses that text again, then runs the typed getters over
// each member when the top level is an object. Input that does not parse ends the run with nothing
// to check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Engine::Json;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const auto parsed = Json::Parse(Plinthra::Fuzz::Text(data, size));
    if (!parsed) {
        return 0;
    }
    const std::string written = Json::Dump(*parsed);
    const auto again = Json::Parse(written);
    Check(again.has_value(), "written JSON parses");
    // The second dump is compared with the first, not with the input, whose spacing may differ
    // from what Dump writes.
    Check(Json::Dump(*again) == written, "written JSON writes the same text again");
    if (parsed->is_object()) {
        for (const auto& [key, value] : parsed->items()) {
            Check(Json::Find(*parsed, key) != nullptr, "every member is found by its key");
            (void)Json::GetInt(*parsed, key, -1);
            (void)Json::GetInt64(*parsed, key, -1);
            (void)Json::GetFloat(*parsed, key, -1.0f);
            (void)Json::GetBool(*parsed, key);
            (void)Json::GetString(*parsed, key);
        }
    }
    return 0;
}
