#pragma once
// Skin archives for the fuzz driver: a zip made of a (mutated) layout and the files it uses, its
// bytes damaged in the places a zip reader trusts (sizes, offsets, counts, methods, flags), then
// read the whole way the skin reads one: directory, every entry by name, every entry's data.
#include <string>

#include "fuzz/Mutator.h"

namespace Fuzz {

class ArchiveRun {
public:
    // A zip holding layout as layout-1033.xml, item.xml and a small picture, with up to three
    // damages to its records or data.
    static std::string MakeInput(const std::string& layout, Random& random);
    // Opens the bytes as an archive and reads every entry; answers whether it opened.
    static bool Run(const std::string& bytes);
};

}  // namespace Fuzz
