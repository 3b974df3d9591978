// How long one engine frame takes with many live behaviours, each running a routine that waits a frame at a
// time, and 32 queued events.
#include "platform/core/Log.h"
#include "platform/framework/GameEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <vector>

namespace {

// Each ticker adds a small, steady load: one Update call and one resumption of an endless routine,
// both of which only bump counters. BM_Frame starts a runtime without rendering or audio, fills an
// empty scene with as many tickers as its argument says, and times the firing of 32 events plus
// one Frame call per iteration. The resumed counter is read afterwards to show that the routines
// ran.
class Ticker : public Engine::Behaviour {
public:
    void Start() override { StartRoutine(Tick()); }
    void Update() override { ++ticks; }
    int ticks = 0;
    int resumed = 0;

private:
    Engine::Routine Tick() {
        // The loop has no exit: the await hands control back on each pass, and without it the loop
        // would spin forever.
        for (;;) {
            co_await Engine::NextFrame{};
            ++resumed;
        }
    }
};

class PingEventArgs : public Framework::GameEventArgsOf<PingEventArgs> {
public:
    void Clear() override {}
};

void BM_Frame(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    auto dir = std::filesystem::temp_directory_path() / "plinthra-bench-data";
    Engine::RuntimeOptions options;
    options.render = false;
    options.audio = false;
    options.fixedDelta = 1.0f / 60.0f;
    options.dataDir = dir;
    Engine::Runtime runtime(options);
    if (!runtime.Init(nullptr)) {
        state.SkipWithError("engine did not start");
        return;
    }
    Engine::World::RegisterScene("Bench", [] {});
    runtime.LoadStartScene("Bench");
    auto* events = Engine::GameObject::Create("Event")->AddComponent<Framework::EventComponent>();
    int heard = 0;
    events->Subscribe(PingEventArgs::EventId, [&heard](void*, Framework::GameEventArgs&) { ++heard; });
    std::vector<Ticker*> tickers;
    for (int i = 0; i < state.range(0); ++i) {
        tickers.push_back(Engine::GameObject::Create("T")->AddComponent<Ticker>());
    }
    // Run outside the timing, so the cost of starting up is not charged to the measured frames.
    runtime.Frame(); // the tickers start their routines
    for (auto _ : state) {
        for (int i = 0; i < 32; ++i) {
            events->Fire(nullptr, PingEventArgs::Acquire());
        }
        runtime.Frame();
    }
    benchmark::DoNotOptimize(heard);
    // The test for empty comes first because front() needs an element; the first ticker stands for
    // the rest.
    if (tickers.empty() || tickers.front()->resumed == 0) {
        state.SkipWithError("the routines did not run");
    }
    runtime.Shutdown();
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
