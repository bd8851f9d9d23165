#pragma once
// UTF-8 reading shared by the JSON checks (which refuse bad text) and the font (which shows it).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::utf8 {

// Reads the code point that starts at text[i] and moves i past it. Returns false, moving i by one
// byte, when the bytes there are not UTF-8: a bad lead or continuation byte, a sequence cut off by
// the end, an overlong form, a surrogate or a code point past U+10FFFF.
bool next(std::string_view text, std::size_t& i, std::uint32_t& codePoint);

}  // namespace engine::utf8
