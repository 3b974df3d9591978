/*
 * Turns what is typed into the developer panel into calls on the save, the lives, the map and the
 * clock. Wire binds the controls by name and gives each row's button its handler; a handler reads
 * its input, parses the whole text and acts if that succeeds, so a bad entry changes nothing. The
 * save and life changes go through their managers, while map changes are fired as events. Enabling
 * and disabling the panel sets the open flag on GMConfigManager.
 */
#include "frame/GMUI.h"

#include "board/LevelManager.h"
#include "frame/DebugUtils.h"
#include "frame/FrameEvents.h"
#include "frame/GMConfigManager.h"
#include "map/LifeManager.h"
#include "platform/core/Time.h"
#include "platform/framework/GameEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "playerdata/UserDataManager.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace Korvani::Plinthra {

namespace {

// Shared by both parsers. The end pointer must reach the end of the text, so "12" gives 12 while
// "12a", "+12", " 12" and "" give nullopt, as does a number too large for T.
template <class T> std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// The pointer refers to the field's own text and is for immediate use. Null means the field is
// gone, which the handlers treat like text that is not a number.
const std::string* TextOf(const Engine::WeakRef<Engine::InputField>& input) {
    const Engine::InputField* field = input.Get();
    return field != nullptr ? &field->text() : nullptr;
}

} // namespace

std::optional<int> GMUI::ParseInt(std::string_view text) {
    return ParseWhole<int>(text);
}

std::optional<float> GMUI::ParseFloat(std::string_view text) {
    auto value = ParseWhole<float>(text);
    // Text such as "inf" or "nan" parses as a float, so it has to be turned away here.
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// This flag is what GMConfigManager::IsOpen reports, so it has to follow the panel's enabled state
// in both directions.
void GMUI::OnEnable() {
    if (GMConfigManager::instance != nullptr) {
        GMConfigManager::instance->SetGmOpen(true);
    }
}

void GMUI::OnDisable() {
    if (GMConfigManager::instance != nullptr) {
        GMConfigManager::instance->SetGmOpen(false);
    }
}

void GMUI::Wire() {
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        DebugUtils::LogError(DebugType::UI, "the developer panel is not a template instance");
        return;
    }
    // One row ties the two template names to the member fields that receive the controls and to
    // the method a click runs. A new row needs an entry in the table as well as its fields and
    // handler.
    struct Row {
        const char* input;
        const char* button;
        Engine::WeakRef<Engine::InputField> GMUI::*inputField;
        Engine::WeakRef<Engine::Button> GMUI::*buttonField;
        void (GMUI::*handler)();
    };
    static constexpr Row kRows[] = {
        {"levelIpt", "levelBtn", &GMUI::levelIpt, &GMUI::levelBtn, &GMUI::OnClickLevel},
        {"lifeIpt", "lifeBtn", &GMUI::lifeIpt, &GMUI::lifeBtn, &GMUI::OnClickLife},
        {"goldIpt", "goldBtn", &GMUI::goldIpt, &GMUI::goldBtn, &GMUI::OnClickGold},
        {"hideLevelIpt", "hideLevelBtn", &GMUI::hideLevelIpt, &GMUI::hideLevelBtn, &GMUI::OnClickHideLevel},
        {"showLevelIpt", "showLevelBtn", &GMUI::showLevelIpt, &GMUI::showLevelBtn, &GMUI::OnClickShowLevel},
        {"timeScaleIpt", "timeScaleBtn", &GMUI::timeScaleIpt, &GMUI::timeScaleBtn, &GMUI::OnClickTimeScale},
    };
    // Listeners go through this weak reference, so one that outlives the panel finds nothing and
    // does no work.
    Engine::WeakRef<GMUI> self = this;
    for (const Row& row : kRows) {
        this->*row.inputField = refs->Reference<Engine::InputField>(row.input);
        this->*row.buttonField = refs->Reference<Engine::Button>(row.button);
        // A button missing from the template leaves its row without a click action; the other rows
        // are still wired.
        if (Engine::Button* button = (this->*row.buttonField).Get()) {
            const auto handler = row.handler;
            button->AddListener([self, handler] {
                if (GMUI* ui = self.Get()) {
                    (ui->*handler)();
                }
            });
        }
    }
    // The rows start hidden and the toggle button visible, so the panel covers little of the
    // screen until it is asked for.
    Engine::GameObject* bg = gameObject()->FindChild("BG");
    if (bg != nullptr) {
        bg->SetActive(false);
    }
    if (Engine::GameObject* toggle = gameObject()->FindChild("Button")) {
        toggle->SetActive(true);
        // Stays empty when there is no "BG", and the toggle then does nothing.
        Engine::WeakRef<Engine::GameObject> rows = bg;
        if (auto* button = toggle->GetComponent<Engine::Button>()) {
            button->AddListener([rows] {
                if (Engine::GameObject* o = rows.Get()) {
                    o->SetActive(!o->activeSelf());
                }
            });
        }
    }
}

bool GMUI::SetLevel(int level) {
    auto* levels = LevelManager::Instance();
    // Without a level manager the limit is 0, so the range check below refuses every level.
    const int maxLevel = levels != nullptr ? levels->GetMaxLevel() : 0;
    auto* manager = UserDataManager::Instance();
    if (manager == nullptr || level < 1 || level > maxLevel) {
        return false;
    }
    auto save = manager->GetUserData();
    save->Level(level);
    auto& stars = save->Star();
    // Keys are gathered first and erased afterwards, because erasing from the map inside the loop
    // over it would invalidate the iterator. For level 5, "5" and "7" go while "4" stays; a key
    // that is not a number is kept.
    std::vector<std::string> dropped;
    for (const auto& [key, value] : stars) {
        if (auto n = ParseInt(key); n && *n >= level) {
            dropped.push_back(key);
        }
    }
    for (const std::string& key : dropped) {
        stars.erase(key);
    }
    // The level itself gets no stars, as it is the one still to be played: level 5 gives 3 stars
    // to levels 1 to 4, and level 1 to none.
    for (int i = 1; i < level; ++i) {
        manager->SetLevelStar(i, 3);
    }
    if (auto* events = Framework::Events()) {
        // Fired last, so a listener that reads the save sees the new level and stars.
        events->Fire(nullptr, MainFormRefreshUserPosGMEventArgs::Acquire());
    }
    return true;
}

void GMUI::OnClickLevel() {
    const std::string* text = TextOf(levelIpt);
    if (auto n = text != nullptr ? ParseInt(*text) : std::nullopt) {
        (void)SetLevel(*n);
    }
}

void GMUI::OnClickLife() {
    const std::string* text = TextOf(lifeIpt);
    auto* lives = LifeManager::Instance();
    if (auto n = text != nullptr ? ParseInt(*text) : std::nullopt; n && lives != nullptr) {
        lives->AddUserLife(*n, false, true);
    }
}

void GMUI::OnClickGold() {
    const std::string* text = TextOf(goldIpt);
    auto* manager = UserDataManager::Instance();
    if (auto n = text != nullptr ? ParseInt(*text) : std::nullopt; n && manager != nullptr) {
        // A spend beyond the stock is refused by the save manager; the panel shows nothing for it.
        (void)manager->AddGold(*n, true);
    }
}

void GMUI::SetLevelActivity(const Engine::WeakRef<Engine::InputField>& input, bool show) {
    const std::string* text = TextOf(input);
    auto n = text != nullptr ? ParseInt(*text) : std::nullopt;
    auto* events = Framework::Events();
    // Both are checked before the event arguments are acquired, so none are taken that would not
    // be fired.
    if (!n || events == nullptr) {
        return;
    }
    auto* e = MainFormSetLevelActivityEventArgs::Acquire();
    e->level = *n;
    e->show = show;
    events->Fire(this, e);
}

void GMUI::OnClickHideLevel() {
    SetLevelActivity(hideLevelIpt, false);
}

void GMUI::OnClickShowLevel() {
    SetLevelActivity(showLevelIpt, true);
}

void GMUI::OnClickTimeScale() {
    const std::string* text = TextOf(timeScaleIpt);
    // Zero is accepted and halts scaled time; a negative scale is ignored.
    if (auto x = text != nullptr ? ParseFloat(*text) : std::nullopt; x && *x >= 0.0f) {
        Engine::Time::SetTimeScale(*x);
    }
}

} // namespace Korvani::Plinthra
