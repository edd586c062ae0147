// tavro-bench: runs every benchmark; prints one comparison line per registered pair.
#include "benchpair.h"

#include <QCoreApplication>

#include <cstdio>
#include <map>

namespace bench {

static std::vector<Pair> &pairList()
{
    static std::vector<Pair> list;
    return list;
}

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

} // namespace bench

namespace {

// Keeps the console output of Google Benchmark and notes operations per second of each run.
class RateReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.real_accumulated_time <= 0)
                continue;
            rates[run.benchmark_name()] = double(run.iterations) / run.real_accumulated_time;
        }
    }
    std::map<std::string, double> rates;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const bench::Pair &pair : bench::pairs()) {
        const auto ours = reporter.rates.find(pair.name + "/ours");
        const auto bare = reporter.rates.find(pair.name + "/bare");
        if (ours == reporter.rates.end() || bare == reporter.rates.end())
            continue;
        std::printf("%s ours=%.0f/s bare=%.0f/s ratio=%.3f\n",
                    pair.name.c_str(),
                    ours->second,
                    bare->second,
                    bare->second > 0 ? ours->second / bare->second : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
