// Save and load of a full player record: 30 objectives, long unlock lists, a chest room.
#include <filesystem>
#include <span>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerDataCodec.h"
#include "game/player/SaveDump.h"
#include "game/player/SaveSystem.h"

namespace {

using pz::PlayerData;

// Built from fixed numbers only, so each call gives the same record and the encoded size can be
// compared between runs.
PlayerData FullRecord() {
    PlayerData p;
    for (int i = 0; i < 8; ++i)
        p.Values.Add("value" + std::to_string(i), static_cast<float>(i) * 0.5f);
    for (int i = 0; i < 30; ++i) {
        pz::PlayerObjective o;
        o.ObjectiveID = "Objective" + std::to_string(i);
        o.CompletionCount = i;
        // One, two or three values in turn, which makes 60 over the 30 objectives. Only the first
        // three objectives hold a slot, 0 to 2; the rest carry -1.
        o.Values.assign(static_cast<size_t>(1 + i % 3), 1.5f);
        o.ActiveSlot = i < 3 ? i : -1;
        o.CooldownExpiry = 638000000000000000 + i;
        p.Objectives.Add(o.ObjectiveID, o);
    }
    // Taken by reference so that the ids 1 to 119 land in the record's own lists and not in
    // copies.
    for (auto& list : p.UnlockedCustomization)
        for (int id = 1; id < 120; ++id)
            list.push_back(id);
    p.ChestProgress = PlayerData::ChestRoomProgress{1234, {0, 1, 2, 3, 4, 5, 6, 7, 8}};
    p.LastObjectiveID = "Objective29";
    p.Currency = 987654;
    p.Level = 250;
    return p;
}

void EncodeRecord(benchmark::State& state) {
    const PlayerData p = FullRecord();
    size_t bytes = 0;
    for (auto _ : state) {
        // The buffer is made and freed inside the loop, so its allocation counts towards the time.
        auto encoded = pz::PlayerDataCodec::Encode(p);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(EncodeRecord);

void DecodeRecord(benchmark::State& state) {
    // Encoded once outside the loop; the span below only views this buffer, which must stay alive
    // while decoding runs.
    const auto encoded = pz::PlayerDataCodec::Encode(FullRecord());
    for (auto _ : state) {
        auto decoded = pz::PlayerDataCodec::Decode(std::span<const uint8_t>(encoded));
        benchmark::DoNotOptimize(decoded.IsOk());
    }
}
BENCHMARK(DecodeRecord);

// The whole save and load path, atomic file write included.
class SaveFile : public benchmark::Fixture {
public:
    // The process id keeps benches running side by side out of each other's directory. The path
    // and the record must be in place before the closing Save, which leaves a file for the Load
    // case to read.
    void SetUp(const benchmark::State&) override {
        m_Dir = std::filesystem::temp_directory_path() / ("pz_save_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir);
        pz::Application::SetPersistentDataPath(m_Dir.string());
        pz::Log::SetConsoleEnabled(false);
        PlayerData::SetInstance(std::make_unique<PlayerData>(FullRecord()));
        pz::SaveSystem::Save();
    }
    // Undoes SetUp: the record is dropped, the directory goes with everything in it, and console
    // logging comes back on.
    void TearDown(const benchmark::State&) override {
        PlayerData::SetInstance(nullptr);
        std::filesystem::remove_all(m_Dir);
        pz::Log::SetConsoleEnabled(true);
    }

private:
    std::filesystem::path m_Dir;
};

// What a save costs the frame: written in the frame (encode, write, flush to disk, rename)...
BENCHMARK_F(SaveFile, Save)(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(pz::SaveSystem::Save());
}

// ...and with the write on the worker (encode and queue; a save still waiting is replaced).
BENCHMARK_F(SaveFile, SaveInBackground)(benchmark::State& state) {
    pz::SaveSystem::SetBackgroundWrites(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(pz::SaveSystem::Save());
    pz::SaveSystem::SetBackgroundWrites(false); // the last one on disk, outside the timing
}

BENCHMARK_F(SaveFile, Load)(benchmark::State& state) {
    for (auto _ : state) {
        // Depends on the file SetUp saved, as the result is dereferenced directly below. Finding
        // the path and reading the file are timed together with the decoding.
        auto bytes = pz::FileUtil::ReadAll(pz::SaveSystem::SavePath());
        auto decoded = pz::PlayerDataCodec::Decode(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        benchmark::DoNotOptimize(decoded.IsOk());
    }
}

// `save dump` of a save with many Values entries: the time grows with the entries, not with
// their square (200,000 took 37 s when each entry searched the ones before it).
void DumpManyValues(benchmark::State& state) {
    PlayerData p;
    for (int64_t i = 0; i < state.range(0); ++i)
        p.Values.Add("value" + std::to_string(i), static_cast<float>(i));
    const auto encoded = pz::PlayerDataCodec::Encode(p);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pz_dump_bench_" + std::to_string(::getpid()));
    pz::FileUtil::WriteAtomic(file.string(), encoded);
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(pz::DumpSave(file.string(), out));
    }
    std::filesystem::remove(file);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(DumpManyValues)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

} // namespace

BENCHMARK_MAIN();
