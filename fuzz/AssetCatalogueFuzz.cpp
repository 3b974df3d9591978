// The asset catalogue: the bytes as catalogue.json; whatever it accepts, no key resolves outside the asset folder.
#include "FuzzSupport.h"

#include "platform/assets/AssetCatalogue.h"

#include <string>

namespace {
using Plinthra::Fuzz::Check;
namespace fs = std::filesystem;

// Works on the path text alone, so the file need not exist. Normalising first matters:
// root/a/../../x becomes a path beside root, whose relative form is ../x, while root/a/../b
// becomes plain b.
bool Inside(const fs::path& file, const fs::path& root) {
    const fs::path relative = file.lexically_normal().lexically_relative(root);
    return Engine::AssetCatalogue::StaysInside(relative);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Plinthra::Fuzz::QuietLog();
    static const fs::path root = Plinthra::Fuzz::ScratchFolder() / "assets";
    Engine::AssetCatalogue catalogue;
    std::string error;
    const bool ok = catalogue.Parse(Plinthra::Fuzz::Text(data, size), root, &error);
    Check(ok || !error.empty(), "a refused catalogue says why");
    // Runs after a refusal as well, so entries left behind by a failed parse must keep the same
    // rules. The kinds are listed by hand: a kind missing here is not checked.
    for (Engine::AssetKind kind :
         {Engine::AssetKind::Binary, Engine::AssetKind::Text, Engine::AssetKind::Scene, Engine::AssetKind::Template,
          Engine::AssetKind::Sprite, Engine::AssetKind::Material, Engine::AssetKind::PhysicsMaterial,
          Engine::AssetKind::Audio, Engine::AssetKind::Font}) {
        for (const Engine::CatalogueEntry& entry : catalogue.Entries(kind)) {
            Check(entry.kind == kind, "entries come by their kind");
            Check(Inside(entry.file, root), "an entry's file is inside the asset folder");
            // Comparing the file too means that two entries sharing a key but naming different
            // files would fail here.
            const auto found = catalogue.Find(entry.key);
            Check(found.has_value() && found->file == entry.file, "an entry is found by its key");
            // For a key "a" the three endings lead to ../x, x and the root itself; for "a/b" the
            // first only climbs back to x. An empty path counts as a refusal.
            for (const char* escape : {"/../../x", "/../x", "/.."}) {
                const fs::path resolved = catalogue.Resolve(entry.key + escape);
                Check(resolved.empty() || Inside(resolved, root), "no key resolves outside the asset folder");
            }
        }
    }
    return 0;
}
