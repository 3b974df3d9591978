// Writing and reading the player save at the size of a long-running player: 300 levels of stars and
// scores, boosters, achievements and a full level snapshot.
#include "platform/storage/SaveSerializer.h"
#include "playerdata/UserData.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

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

// The floor of any crash-safe replace, beside the writer: the same text written to a temporary and flushed,
// renamed over the file and the folder flushed, with nothing else. Most of both figures is the kernel's work
// for the two flushes and for freeing the replaced file.
void BM_SaveBareReplace(benchmark::State& state) {
    auto save = LongPlayedSave();
    SaveFolder folder;
    const std::string file = folder.File().string();
    const std::string tmp = file + ".tmp";
    const std::string dir = folder.File().parent_path().string();
    for (auto _ : state) {
        const std::string text = save->Serialize();
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool written =
            fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        written = written && std::rename(tmp.c_str(), file.c_str()) == 0;
        const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
        if (!written) {
            state.SkipWithError("cannot write the save");
            return;
        }
    }
}
BENCHMARK(BM_SaveBareReplace)->Unit(benchmark::kMicrosecond);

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
