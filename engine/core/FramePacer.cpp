/*
 * Computes a frame's wait from the stored next grid time.
 */
#include "engine/core/FramePacer.h"

namespace pz {

double FramePacer::WaitAfter(double now) {
    // Negated so a NaN interval also returns 0.
    if (!(m_Interval > 0))
        return 0;
    if (!m_Started || now >= m_Next) {
        m_Started = true;
        m_Next = now + m_Interval;
        return 0;
    }
    const double wait = m_Next - now;
    // Steps from the grid, not from now, so errors don't accumulate.
    m_Next += m_Interval;
    return wait;
}

} // namespace pz
