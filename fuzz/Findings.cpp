/*
 * Routes each reported finding through one process-wide handler pointer, which starts out printing
 * to stderr.
 */
#include "fuzz/Findings.h"

#include <cstdio>

namespace Fuzz {

namespace {

void PrintFinding(const char* what)
{
    std::fprintf(stderr, "finding: %s\n", what);
}

void (*g_handler)(const char*) = PrintFinding;

}  // namespace

void ReportFinding(const char* what)
{
    g_handler(what);
}

void SetFindingHandler(void (*handler)(const char* what))
{
    // Null brings back printing, so ReportFinding can call g_handler without a check.
    g_handler = handler != nullptr ? handler : PrintFinding;
}

}  // namespace Fuzz
