// How deeply a JSON text nests, found without parsing it: the JSON library's parser and every
// walk over a parsed value recurse once per level, so a file nested a hundred thousand deep
// must be refused before any of them sees it.
#pragma once
#include <cstddef>
#include <string_view>

namespace eng {

struct DepthScan {
    size_t depth = 0;  // the deepest nesting of [ and { found
    size_t line = 0;   // 1-based line where the nesting first went past the limit (0: it did not)
};

// Brackets inside strings and in // or /* */ comments do not count. Stops at the first place
// the nesting passes `limit`.
DepthScan scan_json_depth(std::string_view text, size_t limit);

}  // namespace eng
