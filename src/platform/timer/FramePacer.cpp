#include "platform/timer/FramePacer.h"

#include <thread>

namespace Engine {

FramePacer::Sources FramePacer::RealTime() {
    Sources s;
    s.now = [] { return Clock::now(); };
    // The kernel's timed sleep wakes within a fraction of a millisecond, unlike a rounded millisecond delay.
    s.sleepUntil = [](Clock::time_point until) { std::this_thread::sleep_until(until); };
    s.waitForEvents = [](Clock::duration wait) { std::this_thread::sleep_for(wait); };
    return s;
}

FramePacer::FramePacer(bool paced, double framesPerSecond, Sources sources)
    : m_paced(paced && framesPerSecond > 0),
      m_period(framesPerSecond > 0
                   ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))
                   : Clock::duration::zero()),
      m_sources(std::move(sources)) {}

void FramePacer::EndFrame(bool shown) {
    if (!m_paced) {
        return;
    }
    if (!shown) {
        if (m_sources.waitForEvents) {
            m_sources.waitForEvents(kHiddenWait);
        }
        // The wait's length is unknown: the next shown frame opens a new slot.
        m_started = false;
        return;
    }
    const Clock::time_point now = m_sources.now();
    if (!m_started) {
        m_started = true;
        m_deadline = now + m_period;
        return;
    }
    if (now < m_deadline) {
        m_sources.sleepUntil(m_deadline);
        m_deadline += m_period;
    } else if (now - m_deadline < m_period) {
        // A little late: the next slot is shorter, so the rate stays even.
        m_deadline += m_period;
    } else {
        // A whole slot or more behind (a slow frame, a stall): start again rather than rush to catch up.
        m_deadline = now + m_period;
    }
}

} // namespace Engine
