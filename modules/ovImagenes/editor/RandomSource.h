#pragma once

#include <QtGlobal>

#include <random>

// The uniform numbers in [0, 1) of the airbrush and the diffusing filter.
// Reseeded from the clock where the editor asks for it; a fixed seed makes
// every reseed start the same sequence, so a test can repeat a spray.
class RandomSource
{
public:
    RandomSource();

    double Next();
    void ReseedFromClock();
    // 0 lets the clock seed again.
    void setFixedSeed(quint32 seed);

private:
    std::mt19937 m_engine;
    std::uniform_real_distribution<double> m_uniform{0.0, 1.0};
    quint32 m_fixedSeed = 0;
};
