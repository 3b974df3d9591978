// The columns of every data table of the game, in file order; the row types read them in this order and the
// table compiler writes them so. Header-only: the compiler uses it without the engine.
#pragma once

#include "platform/framework/DataTableFormat.h"

#include <span>
#include <string_view>

namespace Korvani::Plinthra::TableSchemas {

using Framework::TableFormat::ColumnSpec;
using Framework::TableFormat::ColumnType;

// An int Id followed by twelve string columns, one per language. Their position is part of the
// format, so a new language shifts whatever follows it.
inline constexpr ColumnSpec kLanguageconfig[] = {
    {"Id", ColumnType::Int},    {"En", ColumnType::String}, {"De", ColumnType::String}, {"Fr", ColumnType::String},
    {"Es", ColumnType::String}, {"Pt", ColumnType::String}, {"Jp", ColumnType::String}, {"Kr", ColumnType::String},
    {"Ru", ColumnType::String}, {"Ar", ColumnType::String}, {"Cn", ColumnType::String}, {"Tw", ColumnType::String},
    {"It", ColumnType::String},
};
// DRUIForm::ParseDataRow makes the same eight reads. Reordering entries here without changing it
// breaks the agreement between written and parsed rows.
inline constexpr ColumnSpec kUIForm[] = {
    {"Id", ColumnType::Int},
    {"AssetName", ColumnType::String},
    {"UIGroupName", ColumnType::String},
    {"AllowMultiInstance", ColumnType::Bool},
    {"PauseCoveredUIForm", ColumnType::Bool},
    {"UILayer", ColumnType::Int},
    {"UIResponseReturn", ColumnType::Int},
    {"UIResponseBgClose", ColumnType::Int},
};
// BackgroundMusicId is stored as an int, not as an asset name.
inline constexpr ColumnSpec kScene[] = {
    {"Id", ColumnType::Int},
    {"AssetName", ColumnType::String},
    {"BackgroundMusicId", ColumnType::Int},
};
// Has the same four columns as kUISound, but stays a separate array so either table can change
// alone.
inline constexpr ColumnSpec kMusic[] = {
    {"Id", ColumnType::Int},
    {"AssetName", ColumnType::String},
    {"Priority", ColumnType::Int},
    {"Volume", ColumnType::Float},
};
// Volume is the one Float here; DRUISound reads it last.
inline constexpr ColumnSpec kUISound[] = {
    {"Id", ColumnType::Int},
    {"AssetName", ColumnType::String},
    {"Priority", ColumnType::Int},
    {"Volume", ColumnType::Float},
};
// Id and Level are separate int columns, so a row's id need not equal its level number. Pos is a
// string.
inline constexpr ColumnSpec kLevel[] = {
    {"Id", ColumnType::Int},
    {"Level", ColumnType::Int},
    {"Pos", ColumnType::String},
    {"Tartget", ColumnType::Int},
    {"Hard", ColumnType::Int},
    {"GraphTeachImg", ColumnType::String},
    {"GraphTeachText", ColumnType::String},
    {"Rate", ColumnType::Int},
};
inline constexpr ColumnSpec kLock[] = {
    {"Id", ColumnType::Int},
    {"Pos", ColumnType::String},
};
// BuyCount, BuyPrice and BuyDiscount are strings, unlike the int Price, so a reader must parse
// their text before calculating with them. Name and Desc are ints, while ItemName is a string.
inline constexpr ColumnSpec kBooster[] = {
    {"Id", ColumnType::Int},          {"UnlockLevel", ColumnType::Int}, {"Price", ColumnType::Int},
    {"InitNum", ColumnType::Int},     {"Type", ColumnType::Int},        {"Icon", ColumnType::String},
    {"IconGray", ColumnType::String}, {"Name", ColumnType::Int},        {"Desc", ColumnType::Int},
    {"BuyCount", ColumnType::String}, {"BuyPrice", ColumnType::String}, {"BuyDiscount", ColumnType::String},
    {"ItemName", ColumnType::String},
};
// Opens with the same four columns as kStartBoosterGuide, then adds Arrow and Finish. The two
// layouts are not interchangeable.
inline constexpr ColumnSpec kGuide[] = {
    {"Id", ColumnType::Int},      {"Level", ColumnType::Int}, {"Text", ColumnType::Int},
    {"Trigger", ColumnType::Int}, {"Arrow", ColumnType::Int}, {"Finish", ColumnType::String},
};
// Text is an int here, as in both guide tables, so the row carries no wording itself.
inline constexpr ColumnSpec kStory[] = {
    {"Id", ColumnType::Int},
    {"Char", ColumnType::Int},
    {"Text", ColumnType::Int},
};
// DRStartBoosterGuide makes four int reads in this order.
inline constexpr ColumnSpec kStartBoosterGuide[] = {
    {"Id", ColumnType::Int},
    {"Level", ColumnType::Int},
    {"Text", ColumnType::Int},
    {"Trigger", ColumnType::Int},
};
// Four ints, with nothing in the schema to enforce a range or a total for Probability.
inline constexpr ColumnSpec kLottery[] = {
    {"Id", ColumnType::Int},
    {"RewardType", ColumnType::Int},
    {"RewardNum", ColumnType::Int},
    {"Probability", ColumnType::Int},
};
// ObjectAmount is a string but RewardAmount an int, so the two amounts need different reads. Name
// is an int while Des is a string.
inline constexpr ColumnSpec kAchievement[] = {
    {"Id", ColumnType::Int},     {"Group", ColumnType::Int},        {"Name", ColumnType::Int},
    {"Des", ColumnType::String}, {"Object", ColumnType::String},    {"ObjectAmount", ColumnType::String},
    {"Reward", ColumnType::Int}, {"RewardAmount", ColumnType::Int},
};

// Both members are views that own nothing. They stay valid because they refer to string literals
// and to the constexpr arrays above, which live as long as the program.
struct TableSchema {
    std::string_view name;
    std::span<const ColumnSpec> columns;
};

// Every table, in the order start-up loads them.
inline constexpr TableSchema kAll[] = {
    {"Languageconfig", kLanguageconfig},
    {"UIForm", kUIForm},
    {"Scene", kScene},
    {"UISound", kUISound},
    {"Level", kLevel},
    {"Lock", kLock},
    {"Booster", kBooster},
    {"Guide", kGuide},
    {"Story", kStory},
    {"StartBoosterGuide", kStartBoosterGuide},
    {"Lottery", kLottery},
    {"Achievement", kAchievement},
    {"Music", kMusic},
};

// Scans kAll in order and returns a pointer into it, so the caller must not free it. Find("Music")
// passes twelve entries and returns the thirteenth; an unknown name or different letter case gives
// null.
[[nodiscard]] constexpr const TableSchema* Find(std::string_view name) noexcept {
    for (const TableSchema& t : kAll) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

} // namespace Korvani::Plinthra::TableSchemas
