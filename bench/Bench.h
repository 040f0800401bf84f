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

// Handed to a benchmark body; measures operations and prints their figures.
class Context
{
public:
    // Number of timed runs per measurement.
    int runs = 15;
    // Minimum length of one run in seconds; an operation repeats within a run to reach it.
    double minRunSeconds = 0.02;

    explicit Context(const std::string& name) : m_name(name) {}

    // Times `op` (bytes: processed per operation, 0 for none) and prints min and median; answers
    // the minimum in seconds per operation, for ratios against a peer of the same run.
    double Measure(const char* label, double bytes, const std::function<void()>& op)
    {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        const double tick = 1.0 / static_cast<double>(frequency.QuadPart);
        op(); // warm-up: caches, page faults, lazy initialisation
        // Calibrate the repetitions per run.
        long long reps = 1;
        for (;;) {
            const double t = TimeRun(op, reps, tick);
            if (t >= minRunSeconds || reps >= (1LL << 30))
                break;
            const double grow = t > 0 ? (minRunSeconds * 1.2) / t : 16.0;
            reps = static_cast<long long>(static_cast<double>(reps) * std::min(std::max(grow, 2.0), 16.0));
        }
        std::vector<double> perOp;
        for (int i = 0; i < runs; ++i)
            perOp.push_back(TimeRun(op, reps, tick) / static_cast<double>(reps));
        std::sort(perOp.begin(), perOp.end());
        const double best = perOp.front();
        const double median = perOp[perOp.size() / 2];
        const std::string title = m_name + "/" + label;
        std::printf("%-36s min %10.3f us  median %10.3f us", title.c_str(), best * 1e6, median * 1e6);
        if (bytes > 0 && best > 0 && median > 0)
            std::printf("  %8.1f MB/s (min)  %8.1f MB/s (median)", bytes / best / 1e6, bytes / median / 1e6);
        std::printf("  [%d runs x %lld]\n", runs, reps);
        std::fflush(stdout);
        return best;
    }

    // Prints a measured time as a ratio against a floor measured in the same run.
    void Ratio(const char* label, double seconds, const char* floorLabel, double floor) const
    {
        const std::string title = m_name + "/" + label;
        std::printf("%-36s ratio %7.2f  against %s\n", title.c_str(), floor > 0 ? seconds / floor : 0.0, floorLabel);
        std::fflush(stdout);
    }

private:
    static double TimeRun(const std::function<void()>& op, long long reps, double tick)
    {
        LARGE_INTEGER start, stop;
        QueryPerformanceCounter(&start);
        for (long long i = 0; i < reps; ++i)
            op();
        QueryPerformanceCounter(&stop);
        return static_cast<double>(stop.QuadPart - start.QuadPart) * tick;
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
