// The gzip reader of the cloud copy and server payloads: bounded output, and any bytes come back from
// their own compression.
#include "FuzzSupport.h"

#include "platform/codec/Gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Engine::Gzip;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const std::string_view bytes = Plinthra::Fuzz::Text(data, size);
    constexpr std::size_t kLimit = std::size_t{1} << 20;
    if (const auto inflated = Gzip::Decompress(bytes, kLimit)) {
        Check(inflated->size() <= kLimit, "the output stays within its bound");
    }
    const auto packed = Gzip::Compress(bytes);
    Check(packed.has_value(), "any bytes compress");
    Check(Gzip::Decompress(*packed) == bytes, "any bytes come back from their compression");
    return 0;
}
