/*
 * Lays a hole over a given tray and acts as the touch filter for the area around it. OnInit looks
 * up the mask and the text, and OnOpen then sizes and places the mask from the tray in its open
 * data. The raycast test reads the rectangles again on each call, so it follows the hole without
 * any cached bounds.
 */
#include "levelscreens/GuideForm.h"

#include "forms/UIExpand.h"
#include "frame/DebugUtils.h"
#include "frame/datatable/DRStartBoosterGuide.h"
#include "platform/templates/Template.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Korvani::Plinthra {

void GuideForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_mask = refs->Child("Mask1/Mask");
    m_tip = refs->Child<Engine::Label>("Bg/Tip");
}

void GuideForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The caller
    // must pass exactly this pair type, with the row pointer const, or the form opens with its
    // text and hole unset.
    const auto* args = std::any_cast<std::pair<const DRStartBoosterGuide*, Engine::GameObject*>>(&userData);
    if (args == nullptr || args->first == nullptr || args->second == nullptr) {
        DebugUtils::Log(DebugType::UI, "the start-booster tutorial opened without its row and tray");
        return;
    }
    UIExpand::SetLocalizationText(m_tip.Get(), args->first->Text());
    Engine::GameObject* hole = m_mask.Get();
    const auto* tray = args->second->GetComponent<Engine::RectTransform>();
    auto* rect = hole != nullptr ? hole->GetComponent<Engine::RectTransform>() : nullptr;
    if (rect == nullptr || tray == nullptr) {
        return;
    }
    // The hole is 20 units wider and 10 taller than the tray: a 200 by 80 tray gives a 220 by 90
    // hole.
    rect->SetSize({tray->size().x + 20.0f, tray->size().y + 10.0f});
    hole->transform().SetPosition(args->second->transform().position());
}

// With no mask, or with its parent inactive, the overlay takes the touch everywhere. Otherwise
// each active child of the mask's parent that has a rectangle counts as a hole, not just the mask
// itself.
bool GuideForm::IsRaycastLocationValid(Engine::Vec2 screen, const Engine::CameraView& view) const {
    const Engine::GameObject* hole = m_mask.Get();
    const Engine::GameObject* holder = hole != nullptr ? hole->parent() : nullptr;
    if (holder == nullptr || !holder->activeInHierarchy()) {
        return true;
    }
    for (const Engine::GameObject* child : holder->children()) {
        const auto* rect = child->GetComponent<Engine::RectTransform>();
        if (rect == nullptr || !child->activeInHierarchy()) {
            continue;
        }
        Engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        // The bounds start inside out, so the first projected corner replaces all four. The result
        // is an upright screen box with its edges included: corners spanning x 100 to 300 and y 50
        // to 90 let a touch at (300, 90) through. A rotated rectangle counts by its enclosing box.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const Engine::Vec3& c : corners) {
            const Engine::Vec2 p = view.WorldToScreen(c);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        if (screen.x >= minX && screen.x <= maxX && screen.y >= minY && screen.y <= maxY) {
            return false;
        }
    }
    return true;
}

} // namespace Korvani::Plinthra
