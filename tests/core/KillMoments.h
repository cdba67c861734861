#pragma once

#include <QtGlobal>

#include <algorithm>
#include <random>

// When to kill a child in the middle of its run, microseconds after its start. A run's length
// varies with how busy the machine and its disk are, so the moments follow what the kills
// found: a kill that came before any change moves the earliest moment up, one that came after
// the last change moves the latest moment down, and the moments are drawn between the two.
class KillMoments {
public:
    KillMoments(qint64 wholeRunMicroseconds, unsigned seed)
        : m_latest(std::max<qint64>(2, 2 * wholeRunMicroseconds)), m_random(seed)
    {}

    qint64 next()
    {
        m_last = std::uniform_int_distribution<qint64>(m_earliest, m_latest)(m_random);
        return m_last;
    }

    // What the last kill found: whether anything had changed yet, and whether everything had.
    void found(bool anyChanged, bool allChanged)
    {
        if (!anyChanged)
            m_earliest = std::max(m_earliest, m_last);
        else if (allChanged)
            m_latest = std::min(m_latest, m_last);
        if (m_earliest >= m_latest) { // the run got slower or faster: look wider again
            m_earliest = 0;
            m_latest = std::max<qint64>(2, 4 * m_last);
        }
    }

private:
    qint64 m_earliest = 0;
    qint64 m_latest;
    qint64 m_last = 0;
    std::mt19937 m_random;
};
