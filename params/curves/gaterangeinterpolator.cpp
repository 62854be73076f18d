/*
 * Supplies the gate range law as pairs of position and dB, both rising from entry to entry.
 */
#include "params/curves/gaterangeinterpolator.h"

const Core::TableInterpolator::Point GateRangeInterpolator::kTable[15] = {
    {0.f, -84.f},   {0.07f, -72.f}, {0.14f, -61.f}, {0.21f, -51.f}, {0.29f, -42.f},
    {0.36f, -34.f}, {0.43f, -27.f}, {0.5f, -21.f},  {0.57f, -16.f}, {0.64f, -12.f},
    {0.71f, -9.f},  {0.76f, -6.f},  {0.89f, -4.f},  {0.93f, -2.f},  {1.f, 0.f}};

// The count must change together with the table.
GateRangeInterpolator::GateRangeInterpolator() : Core::TableInterpolator(15, kTable) {}
