#pragma once

#include <atomic>

#include "engine/services/EventUploader.h"

namespace pz::test {

// A retry clock that moves only when the test says so; Wake the uploader after moving it.
class ManualRetryClock final : public RetryClock {
public:
    double Now() override { return m_Now.load(); }
    void Advance(double seconds) { m_Now.store(m_Now.load() + seconds); }

private:
    std::atomic<double> m_Now{1000.0};
};

} // namespace pz::test
