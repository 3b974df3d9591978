// The sprite recipe interpreter: the bytes as a recipe, drawn small beside the shipped sprites (which recipes
// may place); a recipe it cannot draw is an error, never a crash.
#include "FuzzSupport.h"

#include "platform/art/ArtLibrary.h"
#include "platform/core/DataFolder.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    static Engine::ArtLibrary* library = [] {
        auto* shipped = new Engine::ArtLibrary();
        const auto& assets = Engine::DataFolder::AssetPath();
        std::string error;
        Check(shipped->Load(assets / "art", assets / "fonts", &error), "the shipped art loads");
        return shipped;
    }();
    auto document = nlohmann::json::parse(Plinthra::Fuzz::Text(data, size), nullptr, false);
    if (document.is_discarded()) {
        return 0;
    }
    Engine::ArtRecipe recipe{"fuzz", std::move(document)};
    Engine::ArtDrawRequest request;
    request.key = "fuzz";
    request.width = 24;
    request.height = 20;
    request.scale = 1.5f;
    std::string error;
    const auto image = library->DrawRecipe(recipe, request, &error);
    Check(image.has_value() || !error.empty(), "a recipe that cannot be drawn says why");
    if (image) {
        Check(image->width == 36 && image->height == 30, "the sprite has the size asked for");
    }
    return 0;
}
