#pragma once
// The benchmarks' frame figures: a median and a high percentile say more than
// a mean on a shared machine, where a few frames caught by the host's other
// work pull the mean up.
#include <algorithm>
#include <vector>

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}
