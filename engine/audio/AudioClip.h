#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pz {

// Named mono PCM samples in [-1, 1]. Read-only once built and shared between sources, so it
// works headless and outlives any source that plays it. A clip may be made on demand: its length
// is known at once, its samples are made on the first Samples() and kept, so a clip that is
// never heard (every clip, headless) costs nothing to make.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;
    using Maker = std::function<std::vector<float>()>;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // A clip of sampleCount samples made by make() on first use; what make() returns is cut or
    // padded with silence to that count, so the length never changes once a source has used it.
    AudioClip(std::string name, int sampleRate, size_t sampleCount, Maker make);

    const std::string& Name() const { return m_Name; }
    int SampleRate() const { return m_SampleRate; }
    size_t SampleCount() const { return m_SampleCount; }
    // Seconds.
    float Length() const;
    // Makes the samples on first call (main thread: the device converts them when it starts a voice).
    const std::vector<float>& Samples() const;
    // Whether the samples exist yet (tests, tools).
    bool IsMade() const;
    // Unique among the clips of this process (a freed clip's address may be reused, its id not).
    uint64_t Id() const { return m_Id; }

private:
    std::string m_Name;
    int m_SampleRate;
    size_t m_SampleCount;
    mutable Maker m_Make;
    mutable std::once_flag m_Made;
    mutable std::vector<float> m_Samples;
    uint64_t m_Id;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace pz
