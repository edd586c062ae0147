// tavro-bench: runs every benchmark; prints one comparison line per registered pair.
#include "benchpair.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The list lives inside the function so that it is built on first use. Other source files register
// from initialisers of namespace-scope constants, which run before main and in no fixed order
// between files, so a plain global might not exist yet.
static std::vector<Pair> &pairList()
{
    static std::vector<Pair> list;
    return list;
}

// Makes two library benchmarks out of one name. The suffixes must stay as they are, because main
// puts the same "/ours" and "/bare" behind the name to find the rates again. The returned count
// only gives callers a value to initialise a constant with.
int registerPair(const char *name, BenchFunction ours, BenchFunction bare)
{
    benchmark::RegisterBenchmark((std::string(name) + "/ours").c_str(), ours);
    benchmark::RegisterBenchmark((std::string(name) + "/bare").c_str(), bare);
    pairList().push_back(Pair{name});
    return int(pairList().size());
}

const std::vector<Pair> &pairs()
{
    return pairList();
}

static std::vector<Pair> &singleList()
{
    static std::vector<Pair> list;
    return list;
}

// Measured by wall clock and in milliseconds, with no counterpart. Only the name of Pair is used
// here, and main looks up the time under it without a suffix.
int registerSingle(const char *name, BenchFunction function)
{
    benchmark::RegisterBenchmark(name, function)->UseRealTime()->Unit(benchmark::kMillisecond);
    singleList().push_back(Pair{name});
    return int(singleList().size());
}

const std::vector<Pair> &singles()
{
    return singleList();
}

static std::vector<void (*)()> &summaryList()
{
    static std::vector<void (*)()> list;
    return list;
}

// Asking for an unknown name creates an empty list, so a benchmark can add to it at once and
// printRuns can ask for one that never ran. References stay valid while other names are added,
// since a map does not move its elements.
std::vector<Run> &runs(const std::string &name)
{
    static std::map<std::string, std::vector<Run>> all;
    return all[name];
}

void printRuns(const std::string &name, MedianBy by)
{
    // A copy, so that sorting leaves the recorded order alone.
    std::vector<Run> list = runs(name);
    if (list.empty())
        return;
    // Time over time, so above 1 means ours is slower. A bare time of 0 gives 0 instead of a
    // division by zero.
    const auto ratio = [](const Run &run) { return run.bare > 0 ? run.ours / run.bare : 0.0; };
    std::sort(list.begin(), list.end(), [&](const Run &a, const Run &b) {
        return by == MedianBy::Ratio ? ratio(a) < ratio(b) : a.ours < b.ours;
    });
    // Of three runs this is index 1, of four index 2, the upper middle. Both printed numbers come
    // from this one run, so under MedianBy::Ratio the milliseconds need not be the median time.
    const Run &median = list[list.size() / 2];
    std::printf("%s ms=%.1f ratio=%.2f\n", name.c_str(), median.ours, ratio(median));
}

int registerSummary(void (*print)())
{
    summaryList().push_back(print);
    return int(summaryList().size());
}

} // namespace bench

namespace {

// Notes operations per CPU second of each repetition; the median of them stands for the
// benchmark, so a busy machine skews it less. Google Benchmark's own table is printed only
// with TAVRO_BENCH_VERBOSE set, so that a run prints one line per comparison.
class RateReporter : public benchmark::ConsoleReporter
{
public:
    RateReporter()
        : ConsoleReporter(OO_Tabular)
    {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        if (qEnvironmentVariableIsSet("TAVRO_BENCH_VERBOSE"))
            ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // With repetitions the library also reports aggregates such as mean and deviation;
            // counted as samples they would distort the median. Zero CPU time would divide by
            // zero.
            if (run.run_type != Run::RT_Iteration || run.cpu_accumulated_time <= 0)
                continue;
            // Both figures are totals of the repetition: 500 iterations in 0.25 CPU seconds give
            // 2000 per second.
            samples[run.run_name.function_name].push_back(double(run.iterations)
                                                          / run.cpu_accumulated_time);
            if (run.real_accumulated_time > 0)
                wall[run.run_name.function_name].push_back(run.real_accumulated_time * 1000.0
                                                           / double(run.iterations));
        }
    }
    // Returns 0 for a name without samples, which main takes as not run. With the eleven default
    // repetitions the median is index 5 after sorting.
    double rate(const std::string &name)
    {
        auto &values = samples[name];
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
    double wallMs(const std::string &name)
    {
        auto &values = wall[name];
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
    std::map<std::string, std::vector<double>> samples;
    std::map<std::string, std::vector<double>> wall; // milliseconds per iteration
};

} // namespace

int main(int argc, char **argv)
{
    // Widgets are measured too: an application with the offscreen platform unless one is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must come after the platform variable is set, since Qt reads it while constructing. Qt also
    // removes the options it knows from argc and argv, so the copy below holds what is left.
    QApplication app(argc, argv);
    // Without arguments: every benchmark, eleven short repetitions interleaved in random order.
    std::vector<std::string> arguments(argv, argv + argc);
    // Any argument left over switches off all four defaults together, not just the one it
    // replaces.
    if (argc == 1)
        arguments.insert(arguments.end(),
                         {"--benchmark_repetitions=11",
                          "--benchmark_min_time=0.1",
                          "--benchmark_enable_random_interleaving=true",
                          "--benchmark_color=false"});
    // The library wants writable char pointers. They point into the strings of `arguments`, which
    // therefore must not grow or change from here on.
    std::vector<char *> pointers;
    for (std::string &a : arguments)
        pointers.push_back(a.data());
    int count = int(pointers.size());
    benchmark::Initialize(&count, pointers.data());
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const bench::Pair &pair : bench::pairs()) {
        const double ours = reporter.rate(pair.name + "/ours");
        const double bare = reporter.rate(pair.name + "/bare");
        // A filter may have left out one side or both; no ratio can be given then.
        if (ours <= 0 || bare <= 0)
            continue;
        // Rate over rate, so above 1 means ours is faster, the opposite of the time ratio in
        // printRuns.
        std::printf(
            "%s ours=%.0f/s bare=%.0f/s ratio=%.3f\n", pair.name.c_str(), ours, bare, ours / bare);
    }
    for (const bench::Pair &single : bench::singles()) {
        if (reporter.wall[single.name].empty())
            continue; // filtered out
        std::printf("%s ms=%.1f\n", single.name.c_str(), reporter.wallMs(single.name));
    }
    // Comes after the run because the summaries read results that the benchmarks stored
    // themselves.
    for (void (*print)() : bench::summaryList())
        print();
    benchmark::Shutdown();
    return 0;
}
