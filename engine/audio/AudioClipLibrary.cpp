/*
 * Keeps a process-wide table from clip name to builder function, length and shared clip. Register
 * fills the table, and Get wraps the builder in a lazy AudioClip that it stores and hands out
 * again on later calls. Synthesize runs the builder directly and leaves the stored clip alone.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <functional>
#include <map>

#include "engine/audio/AudioSynth.h"
#include "engine/core/Log.h"

namespace pz {
namespace {

struct Entry {
    float seconds = 0;
    AudioClipLibrary::Builder build = nullptr;
    AudioClipPtr shared; // made on first Get
};

struct Registry {
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<std::string> names;
};

// A function-local static exists by its first use, even when that comes from another file's static
// initialiser.
Registry& Clips() {
    static Registry s_Registry;
    return s_Registry;
}

const Entry* Find(std::string_view name) {
    const auto& entries = Clips().entries;
    const auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

} // namespace

void AudioClipLibrary::Register(std::string name, float seconds, Builder build) {
    Registry& registry = Clips();
    auto [it, added] = registry.entries.try_emplace(name);
    // Only a new name is appended, so a replaced entry keeps its place in Names().
    if (added)
        registry.names.push_back(name);
    else if (it->second.build == build && it->second.seconds == seconds)
        return; // registered again by content that registers itself idempotently
    // Drops the library's hold on the old clip. Sources that still have it keep it alive, while
    // the next Get makes a new one.
    it->second = {seconds, build, nullptr};
}

AudioClipPtr AudioClipLibrary::Get(std::string_view name) {
    auto& entries = Clips().entries;
    const auto it = entries.find(name);
    if (it == entries.end() || !it->second.build) {
        Log::Warning("AudioClipLibrary: no clip named \"" + std::string(name) + "\"");
        return nullptr;
    }
    Entry& entry = it->second;
    if (!entry.shared) {
        // Copied so that the lambda does not depend on the entry, which Register may overwrite
        // while the clip lives on.
        const Builder build = entry.build;
        entry.shared = std::make_shared<const AudioClip>(
            it->first, AudioClip::kDefaultSampleRate, AudioSynth::SampleCount(entry.seconds), [build] {
                const AudioClipPtr made = build();
                // Only the samples are taken over, so a builder has to work at kDefaultSampleRate.
                // A null result becomes an empty vector, which AudioClip pads to silence.
                return made ? made->Samples() : std::vector<float>{};
            });
    }
    return entry.shared;
}

AudioClipPtr AudioClipLibrary::Synthesize(std::string_view name) {
    const Entry* entry = Find(name);
    return entry && entry->build ? entry->build() : nullptr;
}

const std::vector<std::string>& AudioClipLibrary::Names() {
    return Clips().names;
}

} // namespace pz
