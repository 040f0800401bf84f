#pragma once

#include <cstddef>

namespace SkinUI {

// The limits of one build: a layout with everything it includes, the child layouts that its
// attachment builds, and the images a window decodes. Layouts are data from outside: a typo or a
// bad merge (a file including itself with a count, a huge count) must fail the build within a
// moment instead of filling the address space or running for minutes. Every limit is far above
// what a real skin uses (the demo skin: about a hundred controls, no includes, under 1 MB of images).
// GUI thread only, like everything else of the toolkit.
class CBuildBudget
{
public:
    enum : unsigned
    {
        MaxControls = 25000,         // controls one build makes (100,000 labels took 3 s to lay out and paint)
        MaxIncludedBuilds = 1000,    // builds of included and child layouts, each repetition counting
        MaxLayoutUnits = 8u << 20,   // characters of layout text built, repetitions counting
        MaxImageBytes = 64u << 20,   // pixel memory one window manager decodes
    };

    // Holds a build open while it lives. The outermost scope starts with fresh counters; scopes
    // opened inside it (included layouts, child layouts) share them.
    class Scope
    {
    public:
        // Opens a build, or joins the one already open.
        Scope();
        // Closes it; the outermost scope clears the counters.
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // Whether this scope opened the build (and so answers for what it built).
        bool IsOutermost() const { return m_outermost; }

    private:
        bool m_outermost;
    };

    // One more control; false, and the open build failed, past MaxControls.
    static bool ChargeControl();
    // One more build of an included or child layout; false, and the build failed, past the limit.
    static bool ChargeIncludedBuild();
    // Characters of layout text about to be built, or of text that token expansion inserts while
    // building; false, and the build failed, past the limit.
    static bool ChargeLayoutText(size_t units);
    // Marks the open build failed (a limit passed, an allocation failed); nothing when none is open.
    static void Fail();
    // Whether the open build failed; false when no build is open.
    static bool HasFailed();
    // Whether a build is open.
    static bool IsOpen();
};

} // namespace SkinUI
