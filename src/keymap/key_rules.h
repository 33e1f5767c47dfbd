#pragma once
// The rules a key sequence must follow and the key lists the server derives from a menu.
//
// A key list is built from one grid: every row's trimmed key sequence followed by ",", empty
// sequences included, so the rows "1", "" and "77" give "1,,77,". Every function splits it at ","
// and ignores the empty entry after the last comma.

#include <string>
#include <vector>

namespace tessary {

// The twelve telephone keys in the order the inactive-keys list uses.
inline constexpr const char* kKeyAlphabet = "1234567890*#";

// True when the text is empty or holds only the digits 0 to 9.
bool MyIsNumber(const std::string& text);

// The character rule of the key box: the text, blanks at both ends removed, may hold only 0-9, "*"
// and "#". Gives the trimmed text to store, or false when the text is refused (ids::kRefusedKeys).
bool isAcceptableKeyText(const std::string& text, std::string* trimmed = nullptr);

// The key list of a grid's key sequences (each trimmed), in row order.
std::string buildKeyList(const std::vector<std::string>& keys);

std::string strGetInactiveKeys(const std::string& keyList);
std::string strGetDoubleKeys(const std::string& keyList);
std::string strGetExtendedDoubleKeys(const std::string& keyList);
// True when a two-character sequence of the list begins with one of the given keys (each compared
// as a whole text with that one character, so "" and two-character keys never match).
bool bKeyConflicts(const std::string& keyList, const std::string& key1, const std::string& key2,
                   const std::string& key3, const std::string& key4, const std::string& key5,
                   const std::string& key6, const std::string& key7);
// `current` with the row's first key in front when the row ends playback: a one- or two-key action
// whose token names no speed, pause or volume action, and whose key is not in the list yet.
std::string strAddToTerminatePlaybackKeys(const std::string& current, const std::string& keyValue,
                                          const std::string& token);

}  // namespace tessary
