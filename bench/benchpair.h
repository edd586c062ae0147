// Pairs of benchmarks: our layer against the bare library doing the same work.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

using BenchFunction = void (*)(benchmark::State &);

struct Pair
{
    std::string name;
};

/// Registers NAME/ours and NAME/bare with Google Benchmark and remembers the pair, so that
/// tavro-bench prints "NAME ours=X/s bare=Y/s ratio=X/Y". One iteration is one operation.
int registerPair(const char *name, BenchFunction ours, BenchFunction bare);
const std::vector<Pair> &pairs();

/// Registers NAME alone: tavro-bench prints "NAME ms=X", the median milliseconds of one
/// iteration (one operation) in wall time.
int registerSingle(const char *name, BenchFunction function);
const std::vector<Pair> &singles();

/// Registers a line printer that tavro-bench calls after every benchmark ran, for benchmarks
/// that measure their own comparison (one line each).
int registerSummary(void (*print)());

/// Wall milliseconds from `since` until now.
inline double millisecondsSince(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

/// One measured run of a screen and of the bare query or call it is held against.
struct Run
{
    double ours = 0;
    double bare = 0;
};

/// The runs noted under `name`, for a summary line of printRuns.
std::vector<Run> &runs(const std::string &name);
enum class MedianBy { Time, Ratio };
/// Prints "NAME ms=X ratio=Y" of the median run of `name`, by our time or by the ratio;
/// nothing when no run was noted.
void printRuns(const std::string &name, MedianBy by = MedianBy::Time);

} // namespace bench

/// One line per pair: TAVRO_BENCH_PAIR(insert, oursInsert, bareInsert);
#define TAVRO_BENCH_SINGLE(NAME, TEXT, FUNCTION)                                                   \
    [[maybe_unused]] static const int benchSingle_##NAME = bench::registerSingle(TEXT, FUNCTION)

#define TAVRO_BENCH_PAIR(NAME, OURS, BARE)                                                         \
    [[maybe_unused]] static const int benchPair_##NAME = bench::registerPair(#NAME, OURS, BARE)
