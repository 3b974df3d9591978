#include "map/BuyMultiBoosterForm.h"

#include "board/BoosterManager.h"
#include "forms/UIExpand.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/datatable/DRBooster.h"
#include "map/MapEvents.h"
#include "platform/framework/DataTable.h"
#include "platform/ui/Label.h"
#include "playerdata/UserDataManager.h"
#include "services/analytics/AnalyticsSenders.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace Korvani::Plinthra {
namespace {

// The comma-separated whole numbers of a cell; empty for an empty cell, nullopt for a broken one.
std::optional<std::vector<int>> ParseList(std::string_view cell) {
    std::vector<int> values;
    while (!cell.empty()) {
        const std::size_t comma = cell.find(',');
        const std::string_view item = cell.substr(0, comma);
        int value = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (ec != std::errc() || end != item.data() + item.size()) {
            return std::nullopt;
        }
        values.push_back(value);
        cell = comma == std::string_view::npos ? std::string_view() : cell.substr(comma + 1);
    }
    return values;
}

const DRBooster* BoosterRow(int id) {
    auto* tables = GameEntry::DataTable;
    const auto* table = tables != nullptr ? tables->GetDataTable<DRBooster>() : nullptr;
    return table != nullptr ? table->GetDataRow(id) : nullptr;
}

} // namespace

std::optional<BuyMultiBoosterForm::Bundle> BuyMultiBoosterForm::GetBundle(const DRBooster& row, int index) {
    const auto counts = ParseList(row.BuyCount());
    const auto prices = ParseList(row.BuyPrice());
    const auto discounts = ParseList(row.BuyDiscount());
    if (!counts || !prices || !discounts || index < 0) {
        return std::nullopt;
    }
    if (counts->empty()) {
        return index == 0 && row.Price() >= 0 ? std::optional<Bundle>(Bundle{1, row.Price()}) : std::nullopt;
    }
    const auto at = static_cast<std::size_t>(index);
    if (at >= counts->size() || (*counts)[at] <= 0) {
        return std::nullopt;
    }
    const int count = (*counts)[at];
    std::int64_t price = 0;
    if (at < prices->size()) {
        price = (*prices)[at];
    } else {
        const int discount = at < discounts->size() ? (*discounts)[at] : 0;
        if (discount < 0 || discount > 100) {
            return std::nullopt;
        }
        // Unit price times size fits 64 bits, times a percentage may not: take the percentage in two steps.
        const std::int64_t full = std::int64_t{row.Price()} * count;
        price = full / 100 * (100 - discount) + full % 100 * (100 - discount) / 100;
    }
    if (price < 0 || price > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return Bundle{count, static_cast<int>(price)};
}

void BuyMultiBoosterForm::OnOpen(const std::any& userData) {
    CommonTipsForm::OnOpen(userData);
    m_bought = false;
    m_configId = 0;
    const DRBooster* row = nullptr;
    if (const auto* constRow = std::any_cast<const DRBooster*>(&userData)) {
        row = *constRow;
    } else if (const auto* plainRow = std::any_cast<DRBooster*>(&userData)) {
        row = *plainRow;
    }
    if (row == nullptr) {
        DebugUtils::Log(DebugType::UI, "booster shop opened without a booster row: it sells nothing");
        return;
    }
    m_configId = row->Id();
    RefreshTexts();
}

void BuyMultiBoosterForm::RefreshTexts() {
    const DRBooster* row = BoosterRow(m_configId);
    if (row == nullptr) {
        return;
    }
    UIExpand::SetLocalizationText(titleText(), row->Name());
    UIExpand::SetLocalizationText(subtitleText(), row->Desc());
    if (Engine::Label* content = contentText()) {
        const auto bundle = GetBundle(*row, 0);
        content->SetText(bundle ? "x" + std::to_string(bundle->count) + "  " + std::to_string(bundle->price)
                                : std::string());
    }
}

bool BuyMultiBoosterForm::Buy(int bundleIndex) {
    if (m_bought) {
        return false;
    }
    const DRBooster* row = BoosterRow(m_configId);
    const auto bundle = row != nullptr ? GetBundle(*row, bundleIndex) : std::nullopt;
    if (!bundle) {
        DebugUtils::LogError(DebugType::UI, "booster " + std::to_string(m_configId) + " has no bundle " +
                                                std::to_string(bundleIndex) + " to sell");
        return false;
    }
    auto* manager = UserDataManager::Instance();
    if (manager == nullptr || !manager->AddGold(-bundle->price, true)) {
        DebugUtils::Log(DebugType::UI, "too few diamonds for booster " + std::to_string(m_configId));
        return false;
    }
    m_bought = true;
    AnalyticsSenders::RecBuyBooster(m_configId, bundle->count, bundle->price);
    BoosterManager::Instance()->AddBooster(m_configId, bundle->count);
    if (auto* events = Framework::Events()) {
        auto* e = BuyBoosterEventArgs::Acquire();
        e->configId = m_configId;
        events->Fire(this, e);
    }
    Close();
    return true;
}

} // namespace Korvani::Plinthra
