/*
 * Feeds one engine and one distribution that are reseeded together; construction seeds from the
 * clock, and setFixedSeed restarts the sequence at once.
 */
#include "RandomSource.h"

#include <QDateTime>

RandomSource::RandomSource()
{
    ReseedFromClock();
}

double RandomSource::Next()
{
    return m_uniform(m_engine);
}

void RandomSource::ReseedFromClock()
{
    const quint32 seed = m_fixedSeed != 0 ? m_fixedSeed : quint32(QDateTime::currentMSecsSinceEpoch());
    m_engine.seed(seed);
    m_uniform.reset();
}

void RandomSource::setFixedSeed(quint32 seed)
{
    m_fixedSeed = seed;
    ReseedFromClock();
}
