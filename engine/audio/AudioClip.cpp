#include "engine/audio/AudioClip.h"

#include <atomic>

namespace pz {
namespace {
std::atomic<uint64_t> g_NextClipId{1};
}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : m_Name(std::move(name)), m_SampleRate(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      m_Samples(std::move(samples)), m_Id(g_NextClipId++) {}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(m_Samples.size()) / static_cast<double>(m_SampleRate));
}

} // namespace pz
