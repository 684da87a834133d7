/*
 * Checks how Sprite::parse turns text into a single code point or refuses it with FieldError, and
 * how the UTF-8 helpers treat good and broken bytes.
 */
#include "platform/ui/sprite.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

TEST(Sprite, ParsesCodePointsAndEmojiCharacters) {
    struct Case {
        const char* text;
        uint32_t cp;
    };
    for (Case c : {Case{"U+1F512", 0x1F512}, Case{"u+1f512", 0x1F512}, Case{"\xF0\x9F\x94\x92", 0x1F512},
                   Case{"\xE2\x9C\x94\xEF\xB8\x8F", 0x2714},  // check mark with its emoji selector
                   Case{"", 0}})
        EXPECT_EQ(Sprite::parse(c.text).code_point, c.cp) << c.text;
}

TEST(Sprite, RefusesWhatIsNotOnePicture) {
    // U+110000 is past the last Unicode code point and U+D800 is a surrogate.
    for (const char* bad : {"U+", "U+1234567", "U+110000", "U+D800", "U+12G4", "ab", "\xF0\x9F\x94\x92\xF0\x9F\x94\x92",
                            "\xF0\x9F\x94", "\xC0\xAF", "\xED\xA0\x80"})
        EXPECT_THROW(Sprite::parse(bad), FieldError) << bad;
}

TEST(Utf8, MalformedBytesBecomeReplacementCharactersWithoutOverrun) {
    EXPECT_EQ(utf8_decode("a\xE2\x82"), (std::vector<uint32_t>{'a', 0xFFFD}));
    // The literals are split because b and c are hex digits, which the escape before them would
    // otherwise swallow.
    EXPECT_EQ(utf8_decode("\xFF"
                          "b"),
              (std::vector<uint32_t>{0xFFFD, 'b'}));
    EXPECT_EQ(utf8_decode("\xE2\x82"
                          "c"),
              (std::vector<uint32_t>{0xFFFD, 'c'}));
    // These take one, two, three and four bytes in UTF-8.
    for (uint32_t cp : {0x41u, 0xE9u, 0x20ACu, 0x1F600u})
        EXPECT_EQ(utf8_decode(utf8_encode(cp)), std::vector<uint32_t>{cp});
}

}  // namespace
