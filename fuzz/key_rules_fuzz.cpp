// The key rules over key lists built from the key sequences of a script's grid, which come from
// outside: the derived lists hold only what the rules say they hold.
//
// The input is a list of key sequences, one per line.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "keymap/key_rules.h"
#include "platform/text_case.h"

using tessary::fuzz::check;

namespace {

// Empty parts are kept and there is always at least one: "12,3," gives "12", "3" and "", and an
// empty text gives one empty part.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // Without a further separator end is npos, and substr cuts the oversized count down to the
        // rest of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> keys = splitAt(text, '\n');
    if (keys.size() > 64) {
        keys.resize(64);
    }

    bool allAcceptable = true;
    for (const std::string& key : keys) {
        // A marker no accepted key can equal, so the check below sees that a rejected key leaves
        // the output untouched.
        std::string stored = "\x01";
        const bool acceptable = tessary::isAcceptableKeyText(key, &stored);
        const std::string trimmed = tessary::trimBlanks(key);
        // A key that is empty after trimming counts as acceptable.
        check(acceptable == (trimmed.find_first_not_of("0123456789*#") == std::string::npos));
        check(stored == (acceptable ? trimmed : "\x01"));
        allAcceptable = allAcceptable && acceptable;
    }

    const std::string list = tessary::buildKeyList(keys);
    std::vector<std::string> entries = splitAt(list, ',');
    // Each entry in the list ends with a comma, so the split leaves one empty part at the end,
    // dropped here before entries are counted.
    check(!entries.empty() && entries.back().empty());
    entries.pop_back();

    const std::string inactive = tessary::strGetInactiveKeys(list);
    // Only an entry's first character makes a key used: "12" takes 1 but leaves 2 inactive.
    for (const char c : std::string(tessary::kKeyAlphabet)) {
        bool used = false;
        for (const std::string& e : entries) {
            used = used || (!e.empty() && e[0] == c);
        }
        check((inactive.find(c) != std::string::npos) == !used);
    }
    check(inactive.find_first_not_of(tessary::kKeyAlphabet) == std::string::npos);

    // Keys the rules accept hold no comma, so the list has one entry per key.
    if (allAcceptable) {
        check(entries.size() == keys.size());
        std::string doubles;
        std::string pairs;
        // Only entries of exactly two characters count: "11,12,5," gives the pairs "11,12" and the
        // doubles "1".
        for (const std::string& e : entries) {
            if (e.size() == 2) {
                pairs += (pairs.empty() ? "" : ",") + e;
                if (e[0] == e[1]) {
                    doubles += (doubles.empty() ? "" : ",") + e.substr(0, 1);
                }
            }
        }
        check(tessary::strGetDoubleKeys(list) == doubles);
        check(tessary::strGetExtendedDoubleKeys(list) == pairs);
        const std::string first = keys.empty() ? "" : tessary::trimBlanks(keys[0]).substr(0, 1);
        // With first "1", the entry "12" conflicts but "1" and "123" do not; a blank first key
        // must conflict with nothing.
        bool starts = false;
        for (const std::string& e : entries) {
            starts = starts || (e.size() == 2 && !first.empty() && e[0] == first[0]);
        }
        check(tessary::bKeyConflicts(list, first, "", "", "", "", "", "") == starts);
    } else {
        // A rejected key may itself hold a comma, so here the calls only have to return.
        tessary::strGetDoubleKeys(list);
        tessary::strGetExtendedDoubleKeys(list);
    }
    return 0;
}
