// The Base64 decoder of the cloud copy and signed server fields; whatever it takes encodes back to the same bytes.
#include "FuzzSupport.h"

#include "platform/codec/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Engine::Base64;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const std::string_view bytes = Plinthra::Fuzz::Text(data, size);
    if (const auto decoded = Base64::Decode(bytes)) {
        Check(decoded->size() <= bytes.size() / 4 * 3, "three bytes at most for every four characters");
        Check(Base64::Decode(Base64::Encode(*decoded)) == decoded, "decoded bytes survive encoding again");
    }
    Check(Base64::Decode(Base64::Encode(bytes)) == bytes, "any bytes come back from their encoding");
    return 0;
}
