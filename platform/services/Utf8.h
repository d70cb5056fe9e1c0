#pragma once
// Text that is written out (log lines, protocol answers) must be UTF-8: a
// stored value, a file name or a remote document may hold any bytes.
#include <string>
#include <string_view>

namespace engine {

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

// The text with every byte that does not start a well-formed sequence
// replaced by U+FFFD; valid text comes back unchanged.
std::string toValidUtf8(std::string_view text);

} // namespace engine
