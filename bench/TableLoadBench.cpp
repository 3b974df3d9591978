// Loading all thirteen tables from their files in the build's asset folder: read each file and parse it into
// its typed table, as start-up does.
#include "frame/datatable/DataTableExtension.h"
#include "frame/datatable/DataTableSchemas.h"
#include "platform/assets/Assets.h"
#include "platform/core/DataFolder.h"
#include "platform/framework/DataTable.h"

#include <benchmark/benchmark.h>

namespace {

// The file reads are inside the timed loop, so the result covers disk or file cache access as well
// as parsing. A table that cannot be read or parsed ends the run with an error, so no time is
// reported for a partial load.
void LoadAllTables(benchmark::State& state) {
    using namespace Korvani::Plinthra;
    const auto folder = Engine::DataFolder::AssetPath() / "tables";
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new component for each pass, so tables are created from nothing every time; its
        // destruction at the end of the pass is timed too.
        Framework::DataTableComponent component;
        for (const auto& schema : TableSchemas::kAll) {
            std::string data;
            std::string error;
            if (!Engine::Assets::ReadFile(folder / (std::string(schema.name) + ".bytes"), data, &error)) {
                state.SkipWithError(error.c_str());
                // SkipWithError only marks the run as failed and does not leave the function,
                // hence the return.
                return;
            }
            bytes += data.size();
            Framework::DataTableBase* table = DataTableExtension::GetOrCreateTable(component, schema.name, {});
            const auto* begin = reinterpret_cast<const std::uint8_t*>(data.data());
            if (table == nullptr || !table->ParseData({begin, data.size()}, &error)) {
                state.SkipWithError(("table " + std::string(schema.name) + ": " + error).c_str());
                return;
            }
        }
        benchmark::DoNotOptimize(component.Count());
    }
    // The library expects the total over all passes here, which is why bytes is declared outside
    // the loop and never reset.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(LoadAllTables)->Unit(benchmark::kMicrosecond);

} // namespace
