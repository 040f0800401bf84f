/*
 * Scopes and charges share one set of counters: nesting depth decides whether anything is counted,
 * and the first charge that does not fit fails the build until its outermost scope closes.
 */
#include "ui/core/BuildBudget.h"

namespace SkinUI {

namespace {

// The open build's counters (one build at a time: the GUI thread's).
struct Counters
{
    int depth = 0;
    bool failed = false;
    size_t controls = 0;
    size_t includedBuilds = 0;
    size_t layoutUnits = 0;
};

Counters g_counters;

bool Charge(size_t& counter, size_t amount, size_t limit)
{
    if (g_counters.depth == 0)
        return true;
    if (g_counters.failed)
        return false;
    // Comparing with the remainder avoids the overflow that counter + amount could have; counter
    // never passes limit, so the subtraction cannot wrap. At 24,999 of 25,000 controls one more
    // fits, the next fails.
    if (amount > limit - counter) {
        g_counters.failed = true;
        return false;
    }
    counter += amount;
    return true;
}

} // namespace

CBuildBudget::Scope::Scope() : m_outermost(g_counters.depth == 0)
{
    // The reset also zeroes depth, so it must come before the increment.
    if (m_outermost)
        g_counters = Counters();
    ++g_counters.depth;
}

CBuildBudget::Scope::~Scope()
{
    --g_counters.depth;
    if (m_outermost)
        g_counters = Counters();
}

bool CBuildBudget::ChargeControl()
{
    return Charge(g_counters.controls, 1, MaxControls);
}

bool CBuildBudget::ChargeIncludedBuild()
{
    return Charge(g_counters.includedBuilds, 1, MaxIncludedBuilds);
}

bool CBuildBudget::ChargeLayoutText(size_t units)
{
    return Charge(g_counters.layoutUnits, units, MaxLayoutUnits);
}

void CBuildBudget::Fail()
{
    if (g_counters.depth > 0)
        g_counters.failed = true;
}

bool CBuildBudget::HasFailed()
{
    return g_counters.depth > 0 && g_counters.failed;
}

bool CBuildBudget::IsOpen()
{
    return g_counters.depth > 0;
}

} // namespace SkinUI
