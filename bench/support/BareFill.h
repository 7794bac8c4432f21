#pragma once
#include <benchmark/benchmark.h>

namespace benchsupport {

// What the drawing benchmarks are measured beside: a bare Cairo fill of a
// surface of the screen's size (points at the scale), one fill an
// iteration.
void bareFill(benchmark::State& state, double width, double height, double scale);

}  // namespace benchsupport
