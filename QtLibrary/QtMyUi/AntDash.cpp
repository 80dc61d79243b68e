/*
 * Animates a dashed line by rewriting the first two entries of a pen pattern. The owner calls
 * start once its line exists, and its timeout callback is expected to call tick and then use the
 * new pattern.
 */
#include "AntDash.h"

#include <QTimer>

AntDash::AntDash(int lineLen, int lineSpeed)
    : m_lineLen(lineLen)
    , m_lineSpeed(lineSpeed)
    , m_dash(lineLen)
    , m_gap(lineLen)
    , m_pattern(entries, lineLen)
{
}

AntDash::~AntDash()
{
    // The timer is the line's child and outlives this member by a moment.
    if (m_timer)
        m_timer->stop();
}

void AntDash::start(QObject* line, std::function<void()> onTimeout)
{
    m_timer = new QTimer(line);
    // The line is the connection's context, so the callback is dropped once the line is destroyed.
    QObject::connect(m_timer, &QTimer::timeout, line, std::move(onTimeout));
    m_timer->start(m_lineSpeed);
}

bool AntDash::setLineSpeed(int lineSpeed)
{
    if (lineSpeed < 1 || lineSpeed == m_lineSpeed)
        return false;
    m_lineSpeed = lineSpeed;
    if (m_timer)
        m_timer->setInterval(lineSpeed);
    return true;
}

bool AntDash::setLineLen(int lineLen)
{
    if (lineLen <= 0 || lineLen == m_lineLen)
        return false;
    m_lineLen = lineLen;
    // Back to the full state, so that the next tick opens a new cycle in the new length.
    m_dash = lineLen;
    m_gap = lineLen;
    m_pattern.fill(lineLen, entries);
    return true;
}

bool AntDash::setLineStep(int lineStep)
{
    if (lineStep == m_lineStep)
        return false;
    m_lineStep = lineStep;
    return true;
}

void AntDash::tick()
{
    // With length 3 and step 1, dash and gap run 3/3, 0/1, 0/2, 0/3, 1/3, 2/3, 3/3 and start over.
    if (m_dash == m_lineLen && m_gap == m_lineLen) {
        m_dash = 0;
        m_gap = m_lineLen > 0 ? m_lineStep : 0;
    } else if (m_dash == 0 && m_gap < m_lineLen) {
        m_gap += m_lineStep;
    } else if (m_gap == m_lineLen && m_dash < m_lineLen) {
        m_dash += m_lineStep;
    }
    m_pattern[0] = m_dash;
    m_pattern[1] = m_gap;
}
