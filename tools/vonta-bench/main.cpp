// vonta-bench: the engine's real-time factor (seconds of audio rendered per
// second of one core) for 32 sounding voices, beside the library's own electric
// piano and reverb doing the same notes.

#include "Workloads.h"

#include "engine/ScopedFlushToZero.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
    constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };
    constexpr int blocks[] = { 64, 256, 1024 };

    template <Workload* (*create) (double, int)>
    void renderWorkload (benchmark::State& state)
    {
        const double rate = rates[state.range (0)];
        const int block = (int) state.range (1);

        const ScopedFlushToZero flushToZero;
        std::unique_ptr<Workload> workload (create (rate, block));
        std::vector<float> left ((size_t) block), right ((size_t) block);

        for (auto _ : state)
        {
            workload->renderBlock (left.data(), right.data(), block);
            benchmark::DoNotOptimize (left.data());
            benchmark::ClobberMemory();
        }

        // Seconds of audio per second of CPU time.
        state.counters["x_realtime"] = benchmark::Counter ((double) block / rate * (double) state.iterations(),
                                                           benchmark::Counter::kIsRate);
    }

    void registerAll()
    {
        for (int r = 0; r < 3; ++r)
            for (int b : blocks)
            {
                const std::string suffix = "/" + std::to_string ((int) rates[r]) + "Hz/block" + std::to_string (b);
                benchmark::RegisterBenchmark (("vonta" + suffix).c_str(), renderWorkload<createVontaWorkload>)->Args ({ r, b });
                benchmark::RegisterBenchmark (("stk-peer" + suffix).c_str(), renderWorkload<createStkPeerWorkload>)->Args ({ r, b });
            }
    }

    // Prints each result as it comes and collects the real-time factors for the summary.
    class SummaryReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns (const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns (runs);
            for (const auto& run : runs)
            {
                if (run.run_type != Run::RT_Iteration)
                    continue;
                const auto it = run.counters.find ("x_realtime");
                if (it == run.counters.end())
                    continue;
                const std::string name = run.benchmark_name();
                const auto slash = name.find ('/');
                const std::string kind = name.substr (0, slash);
                std::string setting = name.substr (slash + 1);
                setting = setting.substr (0, setting.find ('/', setting.find ('/') + 1));
                // The best of the repetitions: on a shared machine, interference
                // only ever slows a run down.
                double& best = factors[setting][kind];
                best = std::max (best, it->second.value);
            }
        }

        void printSummary() const
        {
            std::printf ("\nReal-time factor, 32 sounding voices (audio seconds per CPU second, one core;\n"
                         "best of the repetitions)\n");
            std::printf ("%-22s %12s %12s %8s\n", "rate / block", "vonta", "stk peer", "ratio");
            for (double rate : rates)
                for (int block : blocks)
                {
                    const std::string setting = std::to_string ((int) rate) + "Hz/block" + std::to_string (block);
                    if (factors.count (setting) == 0)
                        continue;
                    printRow (setting, factors.at (setting));
                }
        }

    private:
        static void printRow (const std::string& setting, const std::map<std::string, double>& f)
        {
            const double v = f.count ("vonta") ? f.at ("vonta") : 0.0;
            const double s = f.count ("stk-peer") ? f.at ("stk-peer") : 0.0;
            std::printf ("%-22s %11.1fx %11.1fx %7.2fx\n", setting.c_str(), v, s, s > 0.0 ? v / s : 0.0);
        }

        std::map<std::string, std::map<std::string, double>> factors;
    };
}

int main (int argc, char** argv)
{
    registerAll();

    // By default many short repetitions, interleaved at random across the
    // benchmarks, so that a slow spell of a shared machine hits both sides alike
    // and the summary can take each side's best.
    std::vector<char*> args (argv, argv + argc);
    std::string defaults[] = { "--benchmark_repetitions=10", "--benchmark_min_time=0.1",
                               "--benchmark_enable_random_interleaving=true" };
    for (auto& option : defaults)
    {
        const std::string name = option.substr (0, option.find ('='));
        bool given = false;
        for (int i = 1; i < argc; ++i)
            given = given || std::string (argv[i]).rfind (name, 0) == 0;
        if (! given)
            args.push_back (option.data());
    }
    argc = (int) args.size();
    argv = args.data();

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 2;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
