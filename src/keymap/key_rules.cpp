/*
 * Answers questions about telephone key sequences held as comma lists, such as which first keys
 * are taken or which entries have two keys. buildKeyList writes a list with a comma after every
 * key, and splitKeyList takes it apart again for the query functions.
 * strAddToTerminatePlaybackKeys instead works on a plain run of key characters without commas. The
 * functions keep no state between calls.
 */
#include "keymap/key_rules.h"

#include <algorithm>

#include "platform/text_case.h"

namespace tessary {

namespace {

// The entries of a key list, without the empty one after the last comma.
std::vector<std::string> splitKeyList(const std::string& keyList, bool trim) {
    // "1,,22," gives "1", "" and "22": inner empty entries stay, so callers must cope with them.
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start <= keyList.size()) {
        std::size_t comma = keyList.find(',', start);
        if (comma == std::string::npos) {
            std::string last = keyList.substr(start);
            if (!last.empty()) {
                entries.push_back(trim ? trimBlanks(last) : last);
            }
            break;
        }
        std::string e = keyList.substr(start, comma - start);
        entries.push_back(trim ? trimBlanks(e) : e);
        start = comma + 1;
    }
    return entries;
}

// The parts passed here are never empty, so an empty result reliably means that no comma is due
// yet.
std::string joinWithCommas(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) {
            out += ',';
        }
        out += p;
    }
    return out;
}

}  // namespace

// Empty text passes, and isAcceptableKeyText relies on it for "" and for keys made only of * and
// #.
bool MyIsNumber(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// " *7# " passes and yields "*7#"; "1 2" fails because of its inner blank. The output is written
// only on success.
bool isAcceptableKeyText(const std::string& text, std::string* trimmed) {
    std::string t = trimBlanks(text);
    std::string digitsOnly;
    for (char c : t) {
        if (c != '*' && c != '#') {
            digitsOnly += c;
        }
    }
    if (!MyIsNumber(digitsOnly)) {
        return false;
    }
    if (trimmed) {
        *trimmed = t;
    }
    return true;
}

std::string buildKeyList(const std::vector<std::string>& keys) {
    std::string list;
    for (const auto& k : keys) {
        list += trimBlanks(k);
        list += ',';
    }
    return list;
}

// An entry takes up its first key only: "1,22," removes 1 and 2. Entries are not trimmed here, so
// the list should have no blanks around keys, as buildKeyList makes it.
std::string strGetInactiveKeys(const std::string& keyList) {
    std::string result = kKeyAlphabet;
    for (const auto& entry : splitKeyList(keyList, false)) {
        if (entry.empty()) {
            continue;
        }
        char first = entry[0];
        result.erase(std::remove(result.begin(), result.end(), first), result.end());
    }
    return result;
}

// "11,12,3" gives "1": the doubled key is named once per entry, and a repeated entry repeats it.
std::string strGetDoubleKeys(const std::string& keyList) {
    std::vector<std::string> keys;
    for (const auto& entry : splitKeyList(keyList, true)) {
        if (entry.size() == 2 && entry[0] == entry[1]) {
            keys.emplace_back(1, entry[0]);
        }
    }
    return joinWithCommas(keys);
}

// Any two-character entry counts here, so "11,12,3" gives "11,12".
std::string strGetExtendedDoubleKeys(const std::string& keyList) {
    std::vector<std::string> keys;
    for (const auto& entry : splitKeyList(keyList, true)) {
        if (entry.size() == 2) {
            keys.push_back(entry);
        }
    }
    return joinWithCommas(keys);
}

// A single key conflicts when it begins a two-key entry: with "12,3" in the list, "1" conflicts
// and "3" does not. Empty or longer key arguments are passed over.
bool bKeyConflicts(const std::string& keyList, const std::string& key1, const std::string& key2,
                   const std::string& key3, const std::string& key4, const std::string& key5,
                   const std::string& key6, const std::string& key7) {
    const std::string* given[] = {&key1, &key2, &key3, &key4, &key5, &key6, &key7};
    for (const auto& entry : splitKeyList(keyList, true)) {
        if (entry.size() != 2) {
            continue;
        }
        for (const std::string* k : given) {
            if (k->size() == 1 && equalsIgnoreCase(*k, entry.substr(0, 1))) {
                return true;
            }
        }
    }
    return false;
}

// Quotes go before blanks, so blanks inside the quotes are trimmed too. Value "12" with current
// "3" gives "13": only the first key is added, in front, and a key already present is not added
// twice.
std::string strAddToTerminatePlaybackKeys(const std::string& current, const std::string& keyValue,
                                          const std::string& token) {
    std::string k;
    for (char c : keyValue) {
        if (c != '"') {
            k += c;
        }
    }
    k = trimBlanks(k);
    if (k.empty() || k.size() > 2) {
        return current;
    }
    k = k.substr(0, 1);
    if (containsIgnoreCase(current, k)) {
        return current;
    }
    // Actions whose token contains one of these parts, in any case, leave the set as it is.
    for (const char* kind : {"_SLOWDOWN", "_SPEEDUP", "_PAUSE", "_VOLUME"}) {
        if (containsIgnoreCase(token, kind)) {
            return current;
        }
    }
    return k + current;
}

}  // namespace tessary
