// simulate: a subscriber's walk over the key map, one line per step, and the first menu as speech.

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/conflict_texts.h"
#include "keymap/key_rules.h"
#include "keymap/menu_rules.h"
#include "keymap/subscriber_walk.h"
#include "keymap/walk_speech.h"
#include "platform/files.h"

namespace tessary::cli {

namespace {

// The names appear in the "outcome" field of the JSON steps, so renaming one changes what programs
// reading that output see. The empty string is reached only by a value outside the listed cases.
const char* outcomeName(StepOutcome outcome) {
    switch (outcome) {
        case StepOutcome::Moved:
            return "moved";
        case StepOutcome::Ended:
            return "ended";
        case StepOutcome::Waiting:
            return "waiting";
        case StepOutcome::NotAKey:
            return "not-a-key";
        case StepOutcome::Reserved:
            return "reserved";
        case StepOutcome::PlayedOn:
            return "played-on";
        case StepOutcome::Over:
            return "over";
    }
    return "";
}

// An empty entry passes, because there is no character to object to; runSimulate then enters it
// exactly as it enters "-".
bool keypadKeys(const std::string& entry) {
    return entry.find_first_not_of(kKeyAlphabet) == std::string::npos;
}

// The text spoken is that of the main menu, whatever state the walk ended in. Synthesis comes
// first, so when it fails the target file is not touched.
int writeSpeech(Installation& inst, const std::string& path) {
    const std::string voice = walkVoice();
    const SpeechAudio audio =
        synthesizeSpeech(heardText(inst.editor(), WalkState::MainMenu), voice);
    if (!audio.result) {
        inst.dialogs().inform(speechProblemText(audio.result, voice));
        return kExitWriteFailed;
    }
    if (const WriteResult r = replaceFile(path, wavBytes(audio.samples, audio.sampleRate)); !r) {
        inst.dialogs().inform(
            fillPlaceholders(mymyLoadString(ids::kSpeechNotWritten), {path, r.error}));
        return kExitWriteFailed;
    }
    return kExitOk;
}

}  // namespace

int runSimulate(Installation& inst, const std::vector<std::string>& entries, bool json,
                const std::string& speakFile, Streams io) {
    // Every entry is checked before the walk begins, so one bad entry refuses the whole command
    // with no steps printed. "-" is let through by name and need not be in the key alphabet.
    for (const std::string& entry : entries) {
        if (entry != "-" && !keypadKeys(entry)) {
            inst.dialogs().inform(mymyLoadString(ids::kRefusedKeys) + ": " + entry);
            return kExitBadInput;
        }
    }
    SubscriberWalk walk(playbackConflictRuleApplies(inst.host()));
    for (const std::string& entry : entries) {
        // "-" stands for entering no keys and reaches the walk as an empty string.
        walk.enter(inst.editor(), entry == "-" ? std::string() : entry);
    }
    if (json) {
        nlohmann::ordered_json steps = nlohmann::ordered_json::array();
        for (const WalkStep& s : walk.steps()) {
            steps.push_back({{"keys", s.keys},
                             {"from", walkStateName(s.from)},
                             {"outcome", outcomeName(s.outcome)},
                             {"token", s.token},
                             {"action", s.action},
                             {"to", walkStateName(s.to)},
                             {"next_message", s.nextMessage},
                             {"line", s.line}});
        }
        // "state" and "hears" describe where the walk stands after the last entry, while each step
        // carries its own from and to. The ordered type keeps the fields in the order written
        // here.
        const nlohmann::ordered_json doc = {{"steps", steps},
                                            {"state", walkStateName(walk.state())},
                                            {"hears", heardText(inst.editor(), walk.state())}};
        io.out << doc.dump(2) << "\n";
    } else {
        for (const WalkStep& s : walk.steps()) {
            io.out << s.line << "\n";
        }
    }
    io.out.flush();
    // The steps are already printed and flushed by now, so a failed speech file changes the exit
    // code but not the output.
    if (!speakFile.empty()) {
        return writeSpeech(inst, speakFile);
    }
    return kExitOk;
}

}  // namespace tessary::cli
