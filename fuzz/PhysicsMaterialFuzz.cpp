// A physics material asset ({"friction": f, "bounciness": b}) of the falling bubbles.
#include "FuzzSupport.h"

#include "board/BucketMaterial.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const auto material = Korvani::Plinthra::ParseBucketMaterial(Plinthra::Fuzz::Text(data, size));
    if (material) {
        Check(material->friction >= 0 && material->friction <= 1 && material->bounciness >= 0 &&
                  material->bounciness <= 1,
              "a material read has values from 0 to 1");
    }
    return 0;
}
