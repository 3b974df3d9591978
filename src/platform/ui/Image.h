// An interface picture: a sprite tinted by a colour (a plain rectangle without one), optionally filled only
// in part (horizontal, vertical or radial fill with an origin and amount), optionally greyed out.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// How a picture is shaded; the grey one shows it desaturated (as a switched-off icon).
struct UiMaterial {
    std::string name;
    bool grey = false;
    [[nodiscard]] static std::shared_ptr<const UiMaterial> Grey();
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

class Image : public Graphic {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    std::shared_ptr<const UiMaterial> material;

    // By key through the sprite provider; a key it lacks leaves no picture (logged by the provider).
    bool SetSpriteByKey(std::string_view key);
    // The rectangle takes the sprite's size in pixels.
    void SetNativeSize();

    void Draw(const UiDrawContext& context) override;
    [[nodiscard]] bool HidesAllBelow(const UiDrawContext& context) const override;
};

} // namespace Engine
