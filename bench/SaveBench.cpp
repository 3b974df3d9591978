// Writing and reading the player save at the size of a long-running player: 300 levels of stars and
// scores, boosters, achievements and a full level snapshot.
#include "platform/storage/SaveSerializer.h"
#include "playerdata/UserData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

namespace {
using Korvani::Plinthra::BubbleCellData;
using Korvani::Plinthra::UserData;
namespace fs = std::filesystem;

std::unique_ptr<UserData> LongPlayedSave() {
    auto save = std::make_unique<UserData>();
    save->Level(301);
    for (int level = 1; level <= 300; ++level) {
        save->Star()[std::to_string(level)] = 1 + level % 3;
        save->HighScore()[std::to_string(level)] = 20'000 + level * 137;
    }
    for (int booster = 1; booster <= 12; ++booster) {
        save->Booster()[std::to_string(booster)] = booster * 3;
        save->UnlockBooster().push_back(booster);
    }
    for (int group = 1; group <= 10; ++group) {
        save->Achievement()[std::to_string(group)] = std::to_string(group * 100 + 4) + "_123456_0";
    }
    for (int level = 1; level <= 300; level += 7) {
        save->UserFinishedGraphTeach().push_back(level);
        save->UserFinishedTextTeach().push_back(level);
    }
    auto map = save->UserMapData();
    map->bubbleContentPositionY = -1234.5f;
    map->ballNum = 25;
    map->score = 48'200;
    // A full board: 100 rows alternating 12 and 11 cells.
    for (int row = 0; row < 100; ++row) {
        for (int col = 0; col < (row % 2 == 0 ? 12 : 11); ++col) {
            map->bubbleCellDatas.push_back(std::make_shared<BubbleCellData>(BubbleCellData{row, col}));
        }
    }
    save->FacebookId("10203040506070809");
    save->Uid("0f8fad5b-d9cb-469f-a165-70867728950e");
    return save;
}

class SaveFolder {
public:
    SaveFolder() {
        std::random_device rd;
        m_dir = fs::temp_directory_path() / ("plinthra-savebench-" + std::to_string(rd()));
        fs::create_directories(m_dir);
    }
    ~SaveFolder() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    [[nodiscard]] fs::path File() const { return m_dir / "UserData"; }

private:
    fs::path m_dir;
};

void BM_SaveWrite(benchmark::State& state) {
    auto save = LongPlayedSave();
    SaveFolder folder;
    for (auto _ : state) {
        bool written = Engine::SaveSerializer::Write(folder.File(), save->Serialize());
        benchmark::DoNotOptimize(written);
    }
    state.SetLabel(std::to_string(save->Serialize().size()) + " bytes");
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveRead(benchmark::State& state) {
    auto save = LongPlayedSave();
    SaveFolder folder;
    if (!Engine::SaveSerializer::Write(folder.File(), save->Serialize())) {
        state.SkipWithError("cannot write the save");
        return;
    }
    for (auto _ : state) {
        auto bytes = Engine::SaveSerializer::Read(folder.File());
        auto loaded = UserData::Deserialize(bytes.value_or(std::string()));
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMicrosecond);

// The text alone, without the disk: what the cloud copy pays before compressing.
void BM_SaveSerialize(benchmark::State& state) {
    auto save = LongPlayedSave();
    for (auto _ : state) {
        std::string text = save->Serialize();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SaveSerialize)->Unit(benchmark::kMicrosecond);

} // namespace
