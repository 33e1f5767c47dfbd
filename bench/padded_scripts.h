#pragma once
// Scripts made larger the way a real server's grow: other sections besides the key map.

#include <cstddef>
#include <string>

namespace tessary::bench {

// Sections of the kind a real script has besides its key map, until the script is `factor` times
// its size: half before [MACROS], so the writer has to look past them, half at the end.
inline std::string padded(const std::string& script, int factor) {
    if (factor <= 1) {
        return script;
    }
    const std::size_t target = script.size() * static_cast<std::size_t>(factor);
    std::string before, after;
    for (int section = 0; script.size() + before.size() + after.size() < target; ++section) {
        std::string text = "[STATE_" + std::to_string(section) + "]\r\n; generated state\r\n";
        for (int key = 0; key < 20; ++key) {
            text += "Step" + std::to_string(key) + "=Prompt_" + std::to_string(section) + "_" +
                    std::to_string(key) + ".wav\r\n";
        }
        text += "\r\n";
        (section % 2 == 0 ? before : after) += text;
    }
    const std::size_t macros = script.find("\n[MACROS]") + 1;
    std::string out = script.substr(0, macros) + before + script.substr(macros);
    if (!out.empty() && out.back() != '\n') {
        out += "\r\n";
    }
    return out + after;
}

}  // namespace tessary::bench
