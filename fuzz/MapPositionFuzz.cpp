// A map item's place ("section_x_y", the "Pos" cell of the "Level" and "Lock" rows) as the map reads it.
// The input is a "Level" or a "Lock" table, whose every row's place is read, or else the place itself.
#include "FuzzSupport.h"

#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DRLock.h"
#include "map/MainForm.h"
#include "platform/framework/DataTable.h"

#include <array>
#include <charconv>
#include <cmath>
#include <span>
#include <string>

namespace {
using Korvani::Plinthra::MainForm;
using Plinthra::Fuzz::Check;

// Without a precision, to_chars writes the shortest text that reads back as the same float, which
// is what lets ReadPlace compare coordinates exactly. It adds no terminating null, so the string
// is built from the begin and end pointers.
std::string Number(float value) {
    std::array<char, 64> out{};
    const auto [end, ec] = std::to_chars(out.data(), out.data() + out.size(), value);
    Check(ec == std::errc{}, "a place's number can be written");
    return {out.data(), end};
}

void ReadPlace(const std::string& pos) {
    const auto place = MainForm::ParsePos(pos);
    const auto again = MainForm::ParsePos(pos);
    Check(place.has_value() == again.has_value(), "the same text, the same place");
    if (!place) {
        return;
    }
    // NaN is unequal even to itself, so a NaN coordinate already fails here, before the finite
    // check.
    Check(place->section == again->section && place->x == again->x && place->y == again->y,
          "the same text, the same place");
    Check(place->section >= 1, "a place is in a section of the map");
    Check(std::isfinite(place->x) && std::isfinite(place->y), "a place is a finite point");
    // Section 2 at x 1.5 and y -3 is written as "2_1.5_-3".
    const std::string written = std::to_string(place->section) + "_" + Number(place->x) + "_" + Number(place->y);
    const auto back = MainForm::ParsePos(written);
    Check(back.has_value() && back->section == place->section && back->x == place->x && back->y == place->y,
          "a place written as the table writes it reads back");
}

// Returns false only when the bytes do not parse as a table of Row. A table without rows, or with
// places that ParsePos refuses, still counts as read.
template <class Row> bool ReadTable(std::span<const std::uint8_t> bytes) {
    Framework::DataTable<Row> table("");
    std::string error;
    if (!table.ParseData(bytes, &error)) {
        return false;
    }
    for (const Row* row : table.GetAllDataRows()) {
        ReadPlace(row->Pos());
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvani::Plinthra;
    Plinthra::Fuzz::QuietLog();
    const std::span<const std::uint8_t> bytes(data, size);
    // Nothing in the input says which table it is, so both row types are tried on the same bytes.
    // Only when neither parses is the whole input taken as a single place.
    const bool level = ReadTable<DRLevel>(bytes);
    const bool lock = ReadTable<DRLock>(bytes);
    if (!level && !lock) {
        ReadPlace(std::string(Plinthra::Fuzz::Text(data, size)));
    }
    return 0;
}
