/*
 * Draws a sprite, or a plain rectangle without one, whole or in part. Draw settles the tint and
 * texture first, then the source rectangle, and then either paints one quad or cuts matching
 * pieces from the node's rectangle and the texture through one helper. HidesAllBelow repeats the
 * conditions for the single opaque quad, so a change to what Draw paints whole must be carried
 * over there.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

std::shared_ptr<const UiMaterial> UiMaterial::Grey() {
    // One shared instance, made on the first call.
    static const auto grey = std::make_shared<const UiMaterial>(UiMaterial{"UIGray", true});
    return grey;
}

bool Image::SetSpriteByKey(std::string_view key) {
    // An unknown key also drops the sprite shown before.
    sprite = SpriteProvider::Find(key);
    return sprite != nullptr;
}

void Image::SetNativeSize() {
    if (!sprite) {
        return;
    }
    if (RectTransform* rt = rectTransform()) {
        rt->SetSize({sprite->width, sprite->height});
    }
}

namespace {

// The tint of a greyed picture: the colour's own brightness; without a grey twin the picture is also dimmed.
Color GreyTint(Color c, bool dim) {
    // White stays 255, or becomes 153 when dimmed; pure red gives 76.
    const float l = (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) * (dim ? 0.6f : 1.0f);
    const auto v = static_cast<std::uint8_t>(std::lround(l));
    return {v, v, v, c.a};
}

bool InSweep(float dx, float dy, FillOrigin origin, bool clockwise, float amount) {
    // Angle from the origin's direction, in turns, in the sweep's sense.
    static constexpr float kStart[4] = {-0.25f, 0.0f, 0.25f, 0.5f}; // bottom, right, top, left (turns, ccw)
    // Example with origin bottom, clockwise: a point to the left lies at 0.5 turns, less -0.25
    // gives 0.75, and reversing gives 0.25, a quarter of the sweep.
    float a = std::atan2(dy, dx) / (2.0f * std::numbers::pi_v<float>)-kStart[std::clamp(origin, 0, 3)];
    a -= std::floor(a);
    if (clockwise) {
        // The starting direction stays at 0; reversed to 1 it would drop out of partial fills.
        a = a == 0.0f ? 0.0f : 1.0f - a;
    }
    return a <= amount;
}

} // namespace

bool Image::HidesAllBelow(const UiDrawContext& context) const {
    // Only the plain whole picture, as Draw paints it in one quad, of an opaque texture at full alpha.
    const RectTransform* rt = rectTransform();
    if (rt == nullptr || !sprite || !sprite->texture || !sprite->texture->Opaque() || (material && material->grey) ||
        (type != ImageType::Simple && fillAmount < 1.0f) || WithAlpha(color, context.alpha).a != 255) {
        return false;
    }
    return context.QuadCoversScreen(transform(), rt->rect());
}

void Image::Draw(const UiDrawContext& context) {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return;
    }
    Color tint = WithAlpha(color, context.alpha);
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    if (material && material->grey) {
        const bool twin = sprite && sprite->greyTexture;
        tint = GreyTint(tint, !twin && texture != nullptr);
        if (twin) {
            texture = sprite->greyTexture.get();
        }
    }
    RectF src{0, 0, 0, 0};
    if (sprite) {
        src = sprite->rect;
        // A rectangle without area stands for the whole picture.
        if (src.w <= 0 || src.h <= 0) {
            src = {0, 0, sprite->width, sprite->height};
        }
    }
    const RectF r = rt->rect();
    const Transform& t = transform();
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (type == ImageType::Simple || amount >= 1.0f) {
        context.DrawQuad(t, r, texture, texture != nullptr ? &src : nullptr, tint);
        return;
    }
    if (amount <= 0.0f) {
        return;
    }
    // Texture rows run top to bottom while the rectangle's y runs up.
    auto part = [&](float u0, float u1, float v0, float v1) {
        // For v from 0 to 0.25 the local piece is the bottom quarter, and the source starts 0.75
        // down the picture.
        const RectF local{r.x + u0 * r.w, r.y + v0 * r.h, (u1 - u0) * r.w, (v1 - v0) * r.h};
        const RectF s{src.x + u0 * src.w, src.y + (1.0f - v1) * src.h, (u1 - u0) * src.w, (v1 - v0) * src.h};
        context.DrawQuad(t, local, texture, texture != nullptr ? &s : nullptr, tint);
    };
    switch (fillMethod) {
    case FillMethod::Horizontal:
        fillOrigin == 1 ? part(1.0f - amount, 1.0f, 0.0f, 1.0f) : part(0.0f, amount, 0.0f, 1.0f);
        return;
    case FillMethod::Vertical:
        fillOrigin == 1 ? part(0.0f, 1.0f, 1.0f - amount, 1.0f) : part(0.0f, 1.0f, 0.0f, amount);
        return;
    case FillMethod::Radial360: {
        // Drawn as column strips, each cut to the rows inside the swept angle.
        const float ppu = context.PixelsPerUnit(t);
        // About one strip per screen pixel, capped at 256 columns and 128 rows to bound the work
        // on large pictures.
        const int columns = std::clamp(static_cast<int>(std::ceil(r.w * ppu)), 1, 256);
        const int rows = std::clamp(static_cast<int>(std::ceil(r.h * ppu)), 1, 128);
        for (int c = 0; c < columns; ++c) {
            const float u0 = static_cast<float>(c) / static_cast<float>(columns);
            const float u1 = static_cast<float>(c + 1) / static_cast<float>(columns);
            const float dx = (u0 + u1) * 0.5f - 0.5f;
            int runStart = -1;
            // The extra pass at row == rows is never inside, so a run reaching the top edge is
            // still closed and drawn. A column may hold two runs, as when the sweep leaves only a
            // wedge out.
            for (int row = 0; row <= rows; ++row) {
                bool inside = false;
                if (row < rows) {
                    const float dy = (static_cast<float>(row) + 0.5f) / static_cast<float>(rows) - 0.5f;
                    // Scaled back by the rectangle's sides, so the sweep follows true angles when
                    // it is not square.
                    inside = InSweep(dx * r.w, dy * r.h, fillOrigin, fillClockwise, amount);
                }
                if (inside && runStart < 0) {
                    runStart = row;
                } else if (!inside && runStart >= 0) {
                    part(u0, u1, static_cast<float>(runStart) / static_cast<float>(rows),
                         static_cast<float>(row) / static_cast<float>(rows));
                    runStart = -1;
                }
            }
        }
        return;
    }
    }
}

} // namespace Engine
