/*
 * Chooses the speech voice from the language library in use and turns a failed speech result into
 * text in the program's current language.
 */
#include "keymap/walk_speech.h"

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/conflict_texts.h"

namespace tessary {

namespace {

// The primary language of an LCID.
constexpr std::uint32_t kPrimaryMask = 0x3FF;
constexpr std::uint32_t kGerman = 0x07;
constexpr std::uint32_t kFrench = 0x0C;

}  // namespace

std::string walkVoice() {
    const LanguageState& state = languageState();
    // Without a language library the texts are the built-in English ones, whatever was chosen.
    if (!state.hLanguageModule) {
        return "en";
    }
    // The mask drops the sublanguage bits, so regional variants share a voice: 0x0407 and 0x0807
    // both leave 0x07 and give "de".
    switch (state.lngLanguageID & kPrimaryMask) {
        case kGerman:
            return "de";
        case kFrench:
            return "fr";
        default:
            return "en";
    }
}

std::string speechProblemText(const SpeechResult& result, const std::string& voice) {
    const auto with = [](long id, const std::vector<std::string>& args) {
        return fillPlaceholders(mymyLoadString(id), args);
    };
    switch (result.problem) {
        case SpeechProblem::None:
            return {};
        case SpeechProblem::NotBuilt:
            return mymyLoadString(ids::kSpeechNotBuilt);
        case SpeechProblem::NoVoice:
            // This text names the voice passed in, while the engine and sound cases below pass on
            // the detail carried in the result.
            return with(ids::kSpeechNoVoice, {voice});
        case SpeechProblem::NoEngine:
            return with(ids::kSpeechNoEngine, {result.detail});
        case SpeechProblem::NoSound:
            return with(ids::kSpeechNoSound, {result.detail});
    }
    // Reached only when the problem holds a value that no case names.
    return {};
}

}  // namespace tessary
