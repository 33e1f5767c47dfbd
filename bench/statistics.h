#pragma once
// Statistics the benchmarks report beside Google Benchmark's own.

#include <algorithm>
#include <vector>

namespace tessary::bench {

// The smallest of the repetitions next to their median: the least disturbed run.
inline double smallest(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

}  // namespace tessary::bench
