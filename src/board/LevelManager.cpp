#include "board/LevelManager.h"

#include "forms/AddressableManager.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/datatable/DRLevel.h"
#include "platform/assets/Assets.h"
#include "platform/core/DataFolder.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/FrameworkComponent.h"

namespace Korvani::Plinthra {

namespace {

const Framework::DataTable<DRLevel>* LevelTable() {
    Framework::DataTableComponent* tables = GameEntry::DataTable != nullptr
                                                ? GameEntry::DataTable
                                                : Framework::Components::Get<Framework::DataTableComponent>();
    const auto* table = tables != nullptr ? tables->GetDataTable<DRLevel>() : nullptr;
    return table != nullptr && table->IsLoaded() ? table : nullptr;
}

// The text of a level file: through the asset catalogue when it knows the key, else straight from the
// shipped "levels" folder. nullopt when there is no such file.
std::optional<std::string> ReadLevelText(const std::string& key, int fileNumber) {
    if (Engine::Assets::Catalogue().Find(key)) {
        auto asset = AddressableManager::LoadSys<Engine::TextAsset>(key);
        if (!asset) {
            return std::nullopt;
        }
        return asset->text();
    }
    const auto file = Engine::DataFolder::AssetPath() / "levels" / ("Level_" + std::to_string(fileNumber) + ".json");
    std::string text;
    std::string error;
    if (!Engine::Assets::ReadFile(file, text, &error)) {
        return std::nullopt;
    }
    return text;
}

} // namespace

void LevelManager::Init() {
    gameObject()->DontDestroyOnLoad();
}

std::string LevelManager::LevelFileKey(int fileNumber) {
    std::string key = Config::LEVEL_FILE_PATH;
    const auto at = key.find("{0}");
    key.replace(at, 3, std::to_string(fileNumber));
    return key;
}

std::optional<LevelData> LevelManager::LoadLevelFile(int fileNumber) {
    const std::string key = LevelFileKey(fileNumber);
    auto text = ReadLevelText(key, fileNumber);
    if (!text) {
        DebugUtils::LogError(DebugType::Battle, "关卡文件不存在：" + key);
        return std::nullopt;
    }
    std::string problem;
    auto level = LevelData::Parse(*text, &problem);
    if (!level) {
        DebugUtils::LogError(DebugType::Battle, "level file " + key + " refused: " + problem);
    }
    return level;
}

std::optional<LevelData> LevelManager::LoadLevel(int levelId) {
    DebugUtils::Log(DebugType::Battle, "load level: " + std::to_string(levelId));
    const auto* table = LevelTable();
    const DRLevel* row = table != nullptr ? table->GetDataRow(levelId) : nullptr;
    if (row == nullptr) {
        DebugUtils::LogError(DebugType::Battle, "关卡不存在：" + std::to_string(levelId));
        return std::nullopt;
    }
    return LoadLevelFile(row->Level());
}

int LevelManager::GetMaxLevel() const {
    const auto* table = LevelTable();
    return table != nullptr ? static_cast<int>(table->Count()) : 0;
}

} // namespace Korvani::Plinthra
