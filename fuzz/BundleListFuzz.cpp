// The booster shop's bundle cells of a "Booster" row ("3,5,10", "90,140,250", "0,10,20") as the shop reads
// them. Lines of the input: the unit price, then the "BuyCount", "BuyPrice" and "BuyDiscount" cells.
#include "FuzzSupport.h"

#include "frame/datatable/DRBooster.h"
#include "map/BuyMultiBoosterForm.h"
#include "platform/framework/DataTableFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

// Writes the input's four lines into the binary form of one booster row, reads that row back
// through the real parser, and then asks for bundles at indices around both ends of the list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvani::Plinthra;
    using Plinthra::Fuzz::Check;
    namespace Format = Framework::TableFormat;
    Plinthra::Fuzz::QuietLog();
    std::string_view text = Plinthra::Fuzz::Text(data, size);
    std::array<std::string_view, 4> lines{};
    // When no newline is left, the line takes the rest and the remaining lines stay empty; text
    // after a fourth newline is ignored. "7\n3,5" gives "7", "3,5", "" and "".
    for (auto& line : lines) {
        const std::size_t end = text.find('\n');
        line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    // Stays 0 when the line does not start with a number or the number overflows; "12x" gives 12,
    // and "-5" gives a negative price, which the last check has to allow for.
    std::int32_t price = 0;
    (void)std::from_chars(lines[0].data(), lines[0].data() + lines[0].size(), price);

    std::vector<std::uint8_t> bytes;
    // The writes from here to the last string must follow the order in which the row parser reads
    // its fields. Only the price and the three cells come from the input.
    for (const std::int32_t value : {1001, 1, price, 0, 1}) {
        Format::WriteInt(bytes, value);
    }
    Format::WriteString(bytes, "");
    Format::WriteString(bytes, "");
    Format::WriteInt(bytes, 0);
    Format::WriteInt(bytes, 0);
    // Starts at 1 because the first line has already gone in as the integer price.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Format::WriteString(bytes, lines[i]);
    }
    Format::WriteString(bytes, "ThreeBall");
    DRBooster row;
    Check(row.ParseDataRow(bytes), "a written row reads back");

    // One index past the last comma reaches past every bundle the cell can hold.
    const auto cells = static_cast<int>(std::count(lines[1].begin(), lines[1].end(), ',')) + 2;
    // For "3,5,10" cells is 2 + 2 = 4, so indices -1 to 4 are asked for although entries exist
    // only at 0 to 2.
    for (int index = -1; index <= cells; ++index) {
        const auto bundle = BuyMultiBoosterForm::GetBundle(row, index);
        const auto again = BuyMultiBoosterForm::GetBundle(row, index);
        Check(!bundle == !again, "the same row, the same bundle");
        if (!bundle) {
            continue;
        }
        Check(bundle->count == again->count && bundle->price == again->price, "the same row, the same bundle");
        Check(index >= 0 && index < cells, "a bundle has an index of the cell");
        Check(bundle->count > 0, "a bundle holds at least one booster");
        Check(bundle->price >= 0, "a bundle costs no negative diamonds");
        // The unit price bounds the bundle only when the row gives no prices of its own. The
        // product is taken in 64 bits because 2000000000 * 3 does not fit in 32.
        if (lines[2].empty() && price >= 0) {
            Check(std::int64_t{bundle->price} <= std::int64_t{price} * bundle->count,
                  "a discount never raises the price");
        }
    }
    return 0;
}
