// vonta-bench: the engine's real-time factor (seconds of audio rendered per second
// of one core) beside the library's own electric piano and reverb playing the same
// keys, for three scenes: 32 sounding voices, a whole session whose held notes die
// away, and no note at all.
//
// vonta-bench --render=SCENE [--engine=vonta|stk-peer] [--seconds=S] [--rate=R] [--block=N]
// renders one scene once and exits, for counting its instructions (see
// instructions.sh); --seconds=0 builds the workload and renders nothing.

#include "Workloads.h"

#include "engine/ScopedFlushToZero.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

const char* nameOf (Scene scene)
{
    switch (scene)
    {
        case Scene::sounding: return "sounding";
        case Scene::session: return "session";
        case Scene::idle: return "idle";
    }
    return "";
}

bool sceneNamed (const std::string& name, Scene& scene)
{
    for (Scene s : { Scene::sounding, Scene::session, Scene::idle })
        if (name == nameOf (s))
        {
            scene = s;
            return true;
        }
    return false;
}

namespace
{
    using Factory = Workload* (*) (Scene, double, int);

    constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };
    constexpr int blocks[] = { 64, 256, 1024 };

    // Renders frames frames of a workload, block by block.
    void renderFrames (Workload& workload, long frames, int block, std::vector<float>& left, std::vector<float>& right)
    {
        for (long done = 0; done < frames; done += block)
        {
            const int n = (int) std::min<long> (block, frames - done);
            workload.renderBlock (left.data(), right.data(), n);
            benchmark::DoNotOptimize (left.data());
            benchmark::ClobberMemory();
        }
    }

    // One iteration is one host block, except for the session, which is rendered
    // whole from a fresh engine in each iteration (building it is not timed).
    template <Factory create>
    void renderWorkload (benchmark::State& state)
    {
        const Scene scene = (Scene) state.range (0);
        const double rate = rates[state.range (1)];
        const int block = (int) state.range (2);

        const ScopedFlushToZero flushToZero;
        std::vector<float> left ((size_t) block), right ((size_t) block);
        double audioSeconds = 0.0;

        if (scene == Scene::session)
        {
            const long frames = (long) (sessionSeconds * rate);
            for (auto _ : state)
            {
                state.PauseTiming();
                std::unique_ptr<Workload> workload (create (scene, rate, block));
                state.ResumeTiming();
                renderFrames (*workload, frames, block, left, right);
                state.PauseTiming();
                workload.reset();
                state.ResumeTiming();
                audioSeconds += (double) frames / rate;
            }
        }
        else
        {
            std::unique_ptr<Workload> workload (create (scene, rate, block));
            for (auto _ : state)
            {
                renderFrames (*workload, block, block, left, right);
                audioSeconds += (double) block / rate;
            }
        }

        // Seconds of audio per second of CPU time.
        state.counters["x_realtime"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    }

    void registerOne (Scene scene, int rateIndex, int block)
    {
        const std::string suffix = std::string ("/") + nameOf (scene) + "/" + std::to_string ((int) rates[rateIndex])
                                   + "Hz/block" + std::to_string (block);
        benchmark::RegisterBenchmark (("vonta" + suffix).c_str(), renderWorkload<createVontaWorkload>)
            ->Args ({ (long) scene, rateIndex, block });
        benchmark::RegisterBenchmark (("stk-peer" + suffix).c_str(), renderWorkload<createStkPeerWorkload>)
            ->Args ({ (long) scene, rateIndex, block });
    }

    void registerAll()
    {
        for (int r = 0; r < 3; ++r)
            for (int b : blocks)
                registerOne (Scene::sounding, r, b);
        registerOne (Scene::session, 1, 256);
        registerOne (Scene::idle, 1, 256);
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
                // engine/scene/rate/block
                const std::string name = run.benchmark_name();
                const auto slash = name.find ('/');
                const std::string engine = name.substr (0, slash);
                std::string setting = name.substr (slash + 1);
                setting = setting.substr (0, setting.find ('/', setting.find ('/', setting.find ('/') + 1) + 1));
                // The best of the repetitions: on a shared machine, interference
                // only ever slows a run down.
                double& best = factors[setting][engine];
                best = std::max (best, it->second.value);
                if (std::find (order.begin(), order.end(), setting) == order.end())
                    order.push_back (setting);
            }
        }

        void printSummary()
        {
            std::printf ("\nReal-time factor (audio seconds per CPU second, one core; best of the repetitions)\n");
            std::printf ("%-30s %12s %12s %8s\n", "scene / rate / block", "vonta", "stk peer", "ratio");
            std::sort (order.begin(), order.end());
            for (const auto& setting : order)
            {
                const auto& f = factors.at (setting);
                const double v = f.count ("vonta") ? f.at ("vonta") : 0.0;
                const double s = f.count ("stk-peer") ? f.at ("stk-peer") : 0.0;
                std::printf ("%-30s %11.1fx %11.1fx %7.2fx\n", setting.c_str(), v, s, s > 0.0 ? v / s : 0.0);
            }
        }

    private:
        std::map<std::string, std::map<std::string, double>> factors;
        std::vector<std::string> order;
    };

    bool optionValue (const char* arg, const char* name, std::string& value)
    {
        const size_t n = std::strlen (name);
        if (std::strncmp (arg, name, n) != 0 || arg[n] != '=')
            return false;
        value = arg + n + 1;
        return true;
    }

    // The --render mode: one scene rendered once, nothing measured.
    int renderOnce (int argc, char** argv)
    {
        Scene scene = Scene::sounding;
        std::string engine = "vonta";
        double seconds = -1.0, rate = 48000.0;
        int block = 256;
        for (int i = 1; i < argc; ++i)
        {
            std::string value;
            if (optionValue (argv[i], "--render", value))
            {
                if (! sceneNamed (value, scene))
                {
                    std::fprintf (stderr, "vonta-bench: unknown scene '%s' (sounding, session or idle)\n", value.c_str());
                    return 2;
                }
            }
            else if (optionValue (argv[i], "--engine", value) && (value == "vonta" || value == "stk-peer"))
                engine = value;
            else if (optionValue (argv[i], "--seconds", value))
                seconds = std::atof (value.c_str());
            else if (optionValue (argv[i], "--rate", value))
                rate = std::atof (value.c_str());
            else if (optionValue (argv[i], "--block", value))
                block = std::atoi (value.c_str());
            else
            {
                std::fprintf (stderr, "vonta-bench: unknown option '%s'\n", argv[i]);
                return 2;
            }
        }
        if (seconds < 0.0)
            seconds = scene == Scene::session ? sessionSeconds : 10.0;
        if (! (rate >= 1000.0 && rate <= 384000.0) || block < 1 || block > 8192 || ! (seconds <= 3600.0))
        {
            std::fprintf (stderr, "vonta-bench: rate, block or seconds out of range\n");
            return 2;
        }

        const ScopedFlushToZero flushToZero;
        std::vector<float> left ((size_t) block), right ((size_t) block);
        const Factory create = engine == "vonta" ? createVontaWorkload : createStkPeerWorkload;
        std::unique_ptr<Workload> workload (create (scene, rate, block));
        renderFrames (*workload, (long) (seconds * rate), block, left, right);
        return 0;
    }
}

int main (int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp (argv[i], "--render=", 9) == 0)
            return renderOnce (argc, argv);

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
