/*
 * Builds the properties of each report and passes them to the one logging call. Booster reports
 * first look up their table row for the item or price, and purchases all go through RecBuy, which
 * keeps their property keys the same.
 */
#include "services/analytics/AnalyticsSenders.h"

#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/datatable/DRBooster.h"
#include "platform/framework/DataTable.h"
#include "services/analytics/DataAnalyticsStaticBaseClass.h"

#include <cstdint>

namespace AnalyticsSenders {

namespace {

// Finds the booster's row, or logs an error and returns null when the component, the table or the
// row is missing. Callers then skip their report.
const Korvani::Plinthra::DRBooster* BoosterRow(int boosterId) {
    using Korvani::Plinthra::GameEntry;
    // Falls back to the component registry while GameEntry has no table component set.
    Framework::DataTableComponent* tables = GameEntry::DataTable != nullptr
                                                ? GameEntry::DataTable
                                                : Framework::Components::Get<Framework::DataTableComponent>();
    const auto* table = tables != nullptr ? tables->GetDataTable<Korvani::Plinthra::DRBooster>() : nullptr;
    const Korvani::Plinthra::DRBooster* row = table != nullptr ? table->GetDataRow(boosterId) : nullptr;
    if (row == nullptr) {
        DebugUtils::LogError(DebugType::Analytics, "booster " + std::to_string(boosterId) + " has no table row");
    }
    return row;
}

} // namespace

void RecBuy(const std::string& item, int amount, int price) {
    // The explicit std::int64_t selects the integer alternative of AnalyticsValue, leaving no
    // choice between integer, double and bool.
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(
        AnalyticsEvent::rec_buy, {{"item", item}, {"amount", std::int64_t{amount}}, {"price", std::int64_t{price}}});
}

void RecBuyBooster(int boosterId, int amount, int price) {
    if (const auto* row = BoosterRow(boosterId)) {
        RecBuy(row->ItemName(), amount, price);
    }
}

void RecBuyFullLife() {
    // The refill counts as one item at the full price: with 5 lives at 10 diamonds each, it would
    // report amount 1 and price 50.
    RecBuy(kFullLifeItem, 1, Config::LifeTotal * Config::BUY_ONE_LIFE_PRICE);
}

void RecBuyContinue() {
    RecBuy(kContinueItem, 1, Config::PURCHASE_CONTINUE_PRICE);
}

// The amount is fixed at one, so two uses need two calls. The price is the table's, not what the
// player paid.
void RecUse(int boosterId) {
    if (const auto* row = BoosterRow(boosterId)) {
        DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(
            AnalyticsEvent::rec_use,
            {{"item", std::int64_t{row->Name()}}, {"amount", std::int64_t{1}}, {"price", std::int64_t{row->Price()}}});
    }
}

void NoLifeLevel(int level) {
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::no_life_level,
                                                            {{"level", std::int64_t{level}}});
}

void Invite() {
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::invite);
}

void SendLife(bool toAll) {
    // Built as a std::string because a bare character pointer can also convert to bool, another
    // alternative of the variant.
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::send_life,
                                                            {{"type", std::string(toAll ? "SendAll" : "SendOne")}});
}

void ReceiveLife() {
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::receive_life);
}

} // namespace AnalyticsSenders
