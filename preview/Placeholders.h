#pragma once
// What the previewer shows for an image that is missing or does not decode: a striped tile the
// skin draws in the image's place, so that a broken image is seen instead of leaving a gap. The
// tiles stand in the process-wide image set under the images' names, which the skin's lookups
// reach after its own; the plug-in never has them.
#include <set>
#include <string>

namespace VantrelPreview {

class Placeholders {
public:
    Placeholders() = default;
    Placeholders(const Placeholders&) = delete;
    Placeholders& operator=(const Placeholders&) = delete;

    // Makes the tiles exactly those of names: new names get one, names whose image now loads
    // lose theirs (kept alive for a skin built earlier that still points at it).
    void Update(const std::set<std::wstring>& names);
    // The names that have a tile.
    const std::set<std::wstring>& names() const { return names_; }

private:
    std::set<std::wstring> names_;
};

}  // namespace VantrelPreview
