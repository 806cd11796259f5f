/*
 * Holds a block of samples that is either given at construction or produced by a callback on the
 * first Samples() call. The sample count is fixed in the constructor, so Length() needs no
 * samples.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>

#include "engine/core/Log.h"

namespace pz {
namespace {
std::atomic<uint64_t> g_NextClipId{1};
}

// The count is read before the vector is moved from, because m_SampleCount is declared ahead of
// m_Samples; keep that order in the class.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : m_Name(std::move(name)), m_SampleRate(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      m_SampleCount(samples.size()), m_Samples(std::move(samples)), m_Id(g_NextClipId++) {}

AudioClip::AudioClip(std::string name, int sampleRate, size_t sampleCount, Maker make)
    : m_Name(std::move(name)), m_SampleRate(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      m_SampleCount(sampleCount), m_Make(std::move(make)), m_Id(g_NextClipId++) {}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(m_SampleCount) / static_cast<double>(m_SampleRate));
}

const std::vector<float>& AudioClip::Samples() const {
    // If the maker throws, call_once stays unset and m_Make is still there, so the next call tries
    // again.
    std::call_once(m_Made, [this] {
        if (m_Make)
            m_Samples = m_Make();
        // Frees whatever the maker captured, and is also what IsMade() tests.
        m_Make = nullptr;
        if (m_Samples.size() != m_SampleCount) {
            Log::Warning("AudioClip: \"" + m_Name + "\" was made with " + std::to_string(m_Samples.size()) +
                         " samples instead of " + std::to_string(m_SampleCount) + "; cut or padded to fit");
            m_Samples.resize(m_SampleCount, 0.0f);
        }
    });
    return m_Samples;
}

bool AudioClip::IsMade() const {
    return !m_Make;
}

} // namespace pz
