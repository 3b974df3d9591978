// What the friend lists (the side menu's messages and leaderboard, the friends form) share: their templates,
// their widgets by path, and their rows stacked down from the top of a scrolled list.
#pragma once

#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Korvani::Plinthra::SocialLists {

// The parsed interface template of that name; null when it cannot be had.
[[nodiscard]] std::shared_ptr<const Engine::Template> LoadTemplate(const char* name);

// The component on the node at `path` under `root`, or null.
template <class T> [[nodiscard]] T* At(const Engine::GameObject* root, const char* path) {
    Engine::GameObject* node = root != nullptr ? root->FindChild(path) : nullptr;
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

// A new list from its template under `parent`; null, with `missing` logged, when the template is missing
// or lacks the list's component.
void LogMissing(const std::string& missing);
template <class Panel> [[nodiscard]] Panel* CreatePanel(Engine::GameObject* parent, const std::string& missing) {
    auto parsed = LoadTemplate(Panel::kTemplate);
    Engine::GameObject* object = parsed ? parsed->Instantiate(parent) : nullptr;
    Panel* panel = object != nullptr ? object->GetComponent<Panel>() : nullptr;
    if (panel == nullptr) {
        LogMissing(missing);
        if (object != nullptr) {
            Engine::GameObject::Destroy(object);
        }
    }
    return panel;
}

// A row made from `row` under `content`, shown at `index` rows of `pitch` below the top; null (and nothing
// placed) when the template lacks the row's component. The caller fills it.
void Place(Engine::GameObject* made, int index, float pitch);
template <class Row>
[[nodiscard]] Row* AddRow(const Engine::Template& row, Engine::GameObject* content, int index, float pitch) {
    Engine::GameObject* made = row.Instantiate(content);
    Row* item = made != nullptr ? made->GetComponent<Row>() : nullptr;
    if (item != nullptr) {
        Place(made, index, pitch);
    }
    return item;
}

// Makes the scrolled content as tall as its `rows` rows of `pitch`, so a drag reaches the last one; a
// shorter list keeps as much of its scroll as still has rows to show.
void FitContent(Engine::GameObject* content, std::size_t rows, float pitch);

} // namespace Korvani::Plinthra::SocialLists
