// The binary table reader: the bytes as a table of every row type of the game.
#include "FuzzSupport.h"

#include "frame/datatable/DRAchievement.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DRGuide.h"
#include "frame/datatable/DRLanguageconfig.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DRLock.h"
#include "frame/datatable/DRLottery.h"
#include "frame/datatable/DRMusic.h"
#include "frame/datatable/DRScene.h"
#include "frame/datatable/DRStartBoosterGuide.h"
#include "frame/datatable/DRStory.h"
#include "frame/datatable/DRUIForm.h"
#include "frame/datatable/DRUISound.h"

#include <span>
#include <string>

namespace {
using namespace Korvani::Plinthra;
using Plinthra::Fuzz::Check;

// Reads the bytes into a fresh table of one row type and checks that the outcome is all or
// nothing: either loaded with every row reachable, or refused with a reason and empty.
template <class Row> void ReadAs(std::span<const std::uint8_t> bytes) {
    Framework::DataTable<Row> table("");
    std::string error;
    const bool ok = table.ParseData(bytes, &error);
    Check(ok == table.IsLoaded(), "a table is loaded exactly when its bytes were read");
    Check(ok || !error.empty(), "a refused table says why");
    // Rows read before the faulty one must be dropped too, so no caller sees half a table.
    Check(ok || table.Count() == 0, "a refused table keeps no row");
    // The pointers are compared, not the contents: if a table kept two rows with one id, the
    // lookup could return only one of them and the check would fail for the other.
    for (const Row* row : table.GetAllDataRows()) {
        Check(table.GetDataRow(row->Id()) == row, "every row is found by its id");
    }
}
} // namespace

// Gives the same bytes to each row type in turn, since each has its own field layout and may
// accept or refuse them differently. A new row type is covered only once it is added here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    ReadAs<DRAchievement>(bytes);
    ReadAs<DRBooster>(bytes);
    ReadAs<DRGuide>(bytes);
    ReadAs<DRLanguageconfig>(bytes);
    ReadAs<DRLevel>(bytes);
    ReadAs<DRLock>(bytes);
    ReadAs<DRLottery>(bytes);
    ReadAs<DRMusic>(bytes);
    ReadAs<DRScene>(bytes);
    ReadAs<DRStartBoosterGuide>(bytes);
    ReadAs<DRStory>(bytes);
    ReadAs<DRUIForm>(bytes);
    ReadAs<DRUISound>(bytes);
    return 0;
}
