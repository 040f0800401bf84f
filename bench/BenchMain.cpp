// skinui_bench [--list] [--runs N] [name-substring ...]: runs the registered benchmarks.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Bench.h"

// Arguments are all parsed before anything runs, so switches and name substrings may come in any
// order. Several substrings widen the choice: an entry matching one of them is enough.
int main(int argc, char** argv)
{
    std::vector<std::string> filters;
    int runs = 15;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        // A trailing --runs with no number after it fails the i + 1 test and ends up as a name
        // filter.
        if (std::strcmp(argv[i], "--list") == 0)
            list = true;
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            filters.push_back(argv[i]);
    }
    int ran = 0;
    for (const Bench::Entry& entry : Bench::Registry()) {
        bool selected = filters.empty();
        for (const std::string& f : filters)
            selected = selected || std::strstr(entry.name, f.c_str()) != nullptr;
        if (!selected)
            continue;
        if (list) {
            std::printf("%s\n", entry.name);
            continue;
        }
        Bench::Context ctx(entry.name);
        ctx.runs = runs;
        entry.function(ctx);
        ++ran;
    }
    if (!list && ran == 0) {
        std::fprintf(stderr, "no benchmark matches\n");
        return 1;
    }
    return 0;
}
