#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pz {

// Named mono PCM samples in [-1, 1]. Read-only once built and shared between sources, so it
// works headless and outlives any source that plays it.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return m_Name; }
    int SampleRate() const { return m_SampleRate; }
    size_t SampleCount() const { return m_Samples.size(); }
    // Seconds.
    float Length() const;
    const std::vector<float>& Samples() const { return m_Samples; }
    // Unique among the clips of this process (a freed clip's address may be reused, its id not).
    uint64_t Id() const { return m_Id; }

private:
    std::string m_Name;
    int m_SampleRate;
    std::vector<float> m_Samples;
    uint64_t m_Id;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace pz
