/*
 * Walks the text once with a bracket counter, skipping strings and comments as it goes. It does
 * not recurse, so deep nesting costs it no stack.
 */
#include "platform/scene_file/json_depth.h"

namespace eng {

DepthScan scan_json_depth(std::string_view text, size_t limit) {
    DepthScan r;
    size_t depth = 0, line = 1;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '"') {
            // To the closing quote; an escape takes the next character with it.
            for (++i; i < n && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
                else if (text[i] == '\n') ++line;
            }
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
            --i;  // the newline is counted by the loop
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            for (i += 2; i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/'); ++i)
                if (text[i] == '\n') ++line;
            ++i;
        } else if (c == '[' || c == '{') {
            // The check follows the increment, so exactly `limit` levels pass: with a limit of 2,
            // "[[[" stops at the third bracket with depth 3.
            if (++depth > r.depth) r.depth = depth;
            if (depth > limit) {
                r.line = line;
                return r;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return r;
}

}  // namespace eng
