#pragma once

// A tiny benchmark registry. A bench/*.cpp file registers named benchmarks with
//
//     SKINUI_BENCH(xml_parse_1mb)
//     {
//         ... set-up ...
//         ctx.Measure("parse", bytesPerOperation, [&] { ... one operation ... });
//     }
//
// and skinui_bench runs them all (or those whose name contains an argument), printing the
// minimum and the median time per operation of repeated runs, and MB/s when bytes are given.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Bench {

// The demo skin of the checkout: <root>\examples\skin, the program being <root>\build\skinui_bench.exe.
inline std::wstring DemoSkinFolder()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length < MAX_PATH ? length : 0);
    for (int up = 0; up < 2; ++up) {
        const size_t slash = folder.find_last_of(L"\\/");
        folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
    }
    return folder + L"\\examples\\skin";
}

// Sinks the optimiser must assume are read elsewhere.
inline const void* volatile g_objectSink = nullptr;
inline volatile unsigned g_valueSink = 0;

// Lets an object escape so the optimiser cannot drop the work done on it.
template <typename T>
inline void KeepAlive(const T& object)
{
    g_objectSink = &object;
}

// Stores a result so the optimiser cannot drop the work that computed it.
inline void KeepAlive(int value)
{
    g_valueSink = static_cast<unsigned>(value);
}

// Stores a result so the optimiser cannot drop the work that computed it.
inline void KeepAlive(unsigned value)
{
    g_valueSink = value;
}

// Seconds per operation of one measurement.
struct Figures
{
    double best = 0;   // fastest run
    double median = 0; // median run
};

// Prints a ratio with the goal it is held to: "at most" when it must stay below `goal`, else "at least".
inline void PrintRatio(const char* title, double ratio, double goal, bool atMost, const char* how)
{
    const bool met = atMost ? ratio <= goal : ratio >= goal;
    std::printf("%-52s x%.3f (%s; goal %s x%.2f: %s)\n", title, ratio, how, atMost ? "<=" : ">=", goal,
                met ? "met" : "NOT met");
    std::fflush(stdout);
}

// Prints `value` / `floor` (medians of measurements of the same run) with its goal.
inline void PrintRatio(const char* title, const Figures& value, const Figures& floor, double goal, bool atMost)
{
    PrintRatio(title, floor.median > 0 ? value.median / floor.median : 0, goal, atMost, "medians");
}

// Prints `value` / `floor` (medians of the same run) where no goal applies: a figure to read.
inline void PrintShare(const char* title, double value, double floor)
{
    std::printf("%-52s x%.3f (medians)\n", title, floor > 0 ? value / floor : 0);
    std::fflush(stdout);
}

// Handed to a benchmark body; measures operations and prints their figures.
class Context
{
public:
    // Number of timed runs per measurement.
    int runs = 15;
    // Minimum length of one run in seconds; an operation repeats within a run to reach it.
    double minRunSeconds = 0.02;

    explicit Context(const std::string& name) : m_name(name) {}

    // The benchmark's registered name.
    const std::string& Name() const { return m_name; }

    // Times `op` (bytes: processed per operation, 0 for none), prints min and median and answers them.
    Figures Measure(const char* label, double bytes, const std::function<void()>& op)
    {
        const long long reps = Calibrate(op);
        std::vector<double> perOp;
        for (int i = 0; i < runs; ++i)
            perOp.push_back(TimeRun(op, reps) / static_cast<double>(reps));
        return Report(label, bytes, perOp, reps);
    }

    // Times `a` and `b` in alternating runs (a b, b a, a b ...), so that a machine whose speed drifts
    // slows both alike; prints both and answers the median of the ratios a / b of the pairs.
    double Compare(const char* labelA, const char* labelB, double bytes, const std::function<void()>& a,
                   const std::function<void()>& b)
    {
        const long long repsA = Calibrate(a);
        const long long repsB = Calibrate(b);
        std::vector<double> perOpA, perOpB, ratios;
        for (int i = 0; i < runs; ++i) {
            double ta, tb;
            if (i % 2 == 0) {
                ta = TimeRun(a, repsA) / static_cast<double>(repsA);
                tb = TimeRun(b, repsB) / static_cast<double>(repsB);
            } else {
                tb = TimeRun(b, repsB) / static_cast<double>(repsB);
                ta = TimeRun(a, repsA) / static_cast<double>(repsA);
            }
            perOpA.push_back(ta);
            perOpB.push_back(tb);
            ratios.push_back(tb > 0 ? ta / tb : 0);
        }
        Report(labelA, bytes, perOpA, repsA);
        Report(labelB, bytes, perOpB, repsB);
        std::sort(ratios.begin(), ratios.end());
        return ratios[ratios.size() / 2];
    }

    // Prints a measured time as a ratio against a floor measured in the same run.
    void Ratio(const char* label, double seconds, const char* floorLabel, double floor) const
    {
        const std::string title = m_name + "/" + label;
        std::printf("%-36s ratio %7.2f  against %s\n", title.c_str(), floor > 0 ? seconds / floor : 0.0, floorLabel);
        std::fflush(stdout);
    }

private:
    // Repetitions of `op` that fill one run of at least minRunSeconds, after a warm-up call.
    long long Calibrate(const std::function<void()>& op) const
    {
        op(); // warm-up: caches, page faults, lazy initialisation
        long long reps = 1;
        for (;;) {
            const double t = TimeRun(op, reps);
            if (t >= minRunSeconds || reps >= (1LL << 30))
                return reps;
            const double grow = t > 0 ? (minRunSeconds * 1.2) / t : 16.0;
            reps = static_cast<long long>(static_cast<double>(reps) * std::min(std::max(grow, 2.0), 16.0));
        }
    }

    // Prints min and median of the per-operation times of the runs and answers them.
    Figures Report(const char* label, double bytes, std::vector<double> perOp, long long reps) const
    {
        std::sort(perOp.begin(), perOp.end());
        const double best = perOp.front();
        const double median = perOp[perOp.size() / 2];
        const std::string title = m_name + "/" + label;
        std::printf("%-36s min %10.3f us  median %10.3f us", title.c_str(), best * 1e6, median * 1e6);
        if (bytes > 0 && best > 0 && median > 0)
            std::printf("  %8.1f MB/s (min)  %8.1f MB/s (median)", bytes / best / 1e6, bytes / median / 1e6);
        std::printf("  [%d runs x %lld]\n", static_cast<int>(perOp.size()), reps);
        std::fflush(stdout);
        Figures figures;
        figures.best = best;
        figures.median = median;
        return figures;
    }

    static double TimeRun(const std::function<void()>& op, long long reps)
    {
        LARGE_INTEGER frequency, start, stop;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        for (long long i = 0; i < reps; ++i)
            op();
        QueryPerformanceCounter(&stop);
        return static_cast<double>(stop.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    }

    std::string m_name;
};

typedef void (*Function)(Context& ctx);

struct Entry
{
    const char* name;
    Function function;
};

// All registered benchmarks, in registration order.
inline std::vector<Entry>& Registry()
{
    static std::vector<Entry> entries;
    return entries;
}

// Registers a benchmark from a static object's constructor.
struct Registrar
{
    Registrar(const char* name, Function function) { Registry().push_back(Entry{ name, function }); }
};

} // namespace Bench

// Defines and registers a benchmark body taking `Bench::Context& ctx`.
#define SKINUI_BENCH(name)                                                       \
    static void name##_BenchBody(::Bench::Context& ctx);                         \
    static ::Bench::Registrar name##_BenchRegistrar(#name, &name##_BenchBody);   \
    static void name##_BenchBody(::Bench::Context& ctx)
