// The "Lottery" table's rows as the wheel draws from them: the prizes' weights, whatever they hold.
#include "FuzzSupport.h"

#include "frame/datatable/DRLottery.h"
#include "map/LotteryForm.h"
#include "platform/framework/DataTable.h"

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvani::Plinthra;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    Framework::DataTable<DRLottery> table("");
    std::string error;
    if (!table.ParseData(std::span<const std::uint8_t>(data, size), &error)) {
        return 0;
    }
    const std::vector<const DRLottery*> rows = table.GetAllDataRows();
    std::int64_t sum = 0;
    bool allNonNegative = true;
    for (const DRLottery* row : rows) {
        sum += row->Probability();
        allNonNegative = allNonNegative && row->Probability() >= 0;
    }
    const auto weightOf = [&](std::size_t index) { return rows[index]->Probability(); };

    const auto drawn = LotteryForm::Draw(rows);
    const bool drawable = sum > 0 && sum <= std::numeric_limits<int>::max() - 1;
    Check(drawn.has_value() == drawable, "a draw is made exactly when the weights can be drawn from");
    if (drawn) {
        Check(*drawn < rows.size() && weightOf(*drawn) > 0, "a draw picks a row with a weight");
    }
    if (sum <= 0) {
        return 0;
    }
    // Every draw from 1 to the sum picks a weighted row, the same each time; with no negative weight each row
    // is picked by exactly as many draws as its weight.
    const std::int64_t step = sum <= 4096 ? 1 : sum / 4096;
    std::vector<std::int64_t> picks(rows.size(), 0);
    for (std::int64_t r = 1; r <= sum; r += step) {
        const auto pick = LotteryForm::PickRow(rows, r);
        Check(pick.has_value() && *pick < rows.size(), "every draw up to the sum picks a row");
        Check(weightOf(*pick) > 0, "a row without weight is never picked");
        Check(LotteryForm::PickRow(rows, r) == pick, "the same draw, the same row");
        ++picks[*pick];
    }
    if (step == 1 && allNonNegative) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Check(picks[i] == weightOf(i), "a row is picked as often as its weight");
        }
    }
    return 0;
}
