#pragma once
// Seeded mutation of layout text: the same seed and input give the same output on every machine.
#include <cstdint>
#include <string>
#include <vector>

namespace Fuzz {

// A small, fast generator with a fixed algorithm (xorshift64*), so runs repeat exactly.
class Random {
public:
    // Seeds the generator; seed 0 is replaced by a fixed odd value.
    explicit Random(std::uint64_t seed) : state_(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}
    // The next 64 random bits.
    std::uint64_t Next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // A number in [0, bound); 0 when bound is 0.
    size_t Below(size_t bound) { return bound == 0 ? 0 : static_cast<size_t>(Next() % bound); }

private:
    std::uint64_t state_;
};

// Mutates layouts: byte edits, pieces of layout syntax that reached faults before (includes with
// counts, tokens, markup tags, huge numbers), copies of elements and splices from other seeds.
class Mutator {
public:
    // The seeds splices are taken from.
    explicit Mutator(const std::vector<std::string>& seeds) : seeds_(seeds) {}
    // One to eight mutations of input, capped at maxBytes.
    std::string Mutate(const std::string& input, Random& random, size_t maxBytes) const;

private:
    void MutateOnce(std::string& text, Random& random, size_t maxBytes) const;
    const std::vector<std::string>& seeds_;
};

}  // namespace Fuzz
