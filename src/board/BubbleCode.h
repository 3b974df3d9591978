// What a bubble code means: the type, the colour rule, the special parameters and the chain or lock overlay
// that a code of the level map or the shooter's sequence gives a bubble, without the bubble object itself.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Korvani::Plinthra {

enum class BubbleColorRule {
    NotSet, // the code gives no colour: the bubble keeps the one of its previous use
    Fixed,  // colour 1..5 from the offset in its range
    Random, // drawn from the shooter's colour bag
    Shared, // one colour per key for the whole level, drawn once
    None,   // -1: skill and special bubbles
};

struct BubbleOverlay {
    int kind = 0;  // 1 chain, 2 lock; other kinds only show the overlay node with its group
    int group = 0; // lock group 0..99
    int shape = 0;
    int rotation = 0; // degrees about the screen axis
    std::string_view sprite;
    bool mirrored = false; // x scale -1
};

struct BubbleCode {
    int code = 0;
    int base = 0;              // the last four decimal digits
    std::string_view type;     // empty: the code sets no type
    std::string_view baseType; // the type before an overlay replaces it; its picture shows under the overlay
    BubbleColorRule colorRule = BubbleColorRule::NotSet;
    int color = 0;    // Fixed: 1..5, None: -1
    int groupKey = 0; // Shared: key of the level's shared-colour table
    bool setsOriginColor = false;
    std::string_view maskStatus; // "On" or "Off" for mask bubbles
    std::string_view hideStatus = "Off";
    int opacity = 255;      // out of 255; a hidden bubble is faint
    std::string_view skill; // "fire", "flash", "ice", "wind"
    std::string_view skillStandbyState;
    int specialCode = 0; // 1..10 for the special bubbles
    int parameter = 0;   // the special's hundreds, read by smoke and switch bubbles
    int smokeWidth = 0;
    bool smokeEnable = false;
    int switchStatus = 0; // 1 open, 2 closed
    bool joinsCloudList = false;
    std::optional<BubbleOverlay> overlay;

    // True when the code gives a full type and colour (and a skill to a skill bubble, a known overlay kind):
    // the codes a level file may hold besides 0.
    [[nodiscard]] bool IsComplete() const noexcept;
};

// Any int decodes; negative codes set nothing.
[[nodiscard]] BubbleCode DecodeBubbleCode(int code) noexcept;

// The colour a bubble of this code takes: the shared colour of its key (drawn and stored on first use) or a
// fresh draw; nullopt when the code sets none.
[[nodiscard]] std::optional<int> ResolveBubbleColor(const BubbleCode& code, std::map<int, int>& groupColorTable,
                                                    const std::function<int()>& drawColor);

// The picture of a bubble of this type and colour; empty for a skill bubble (it is an animation).
[[nodiscard]] std::string BubbleSpriteKey(std::string_view type, int color, int switchStatus = 0);
// The mask image over a mask bubble.
[[nodiscard]] std::string MaskSpriteKey(int color, std::string_view maskStatus);

} // namespace Korvani::Plinthra
