#pragma once
// The subscriber walk's speech: the voice of the program's language, and why speech is not
// available, in words.

#include <string>

#include "platform/speech.h"

namespace tessary {

namespace walk_speech_text {
inline constexpr long kNotBuilt = 3233;  // "Speech needs espeak-ng, which this program was ..."
inline constexpr long kNoVoice = 3234;   // "espeak-ng has no voice for %1: install espeak-ng-data."
inline constexpr long kNoEngine = 3235;  // "espeak-ng could not be started: %1"
inline constexpr long kNoSound = 3236;   // "The speech could not be played: %1"
inline constexpr long kNotWritten = 3237;  // "The speech could not be written to %1: %2"
inline constexpr long kWritten = 3238;     // "Speech written to %1"
}  // namespace walk_speech_text

// The espeak-ng voice of the program's current language: "de", "fr", else "en".
std::string walkVoice();
// Why `result` could not speak, in the current language; "" when it could.
std::string speechProblemText(const SpeechResult& result, const std::string& voice);

}  // namespace tessary
