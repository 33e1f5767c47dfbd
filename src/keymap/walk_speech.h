#pragma once
// The subscriber walk's speech: the voice of the program's language, and why speech is not
// available, in words.

#include <string>

#include "platform/speech.h"

namespace tessary {

// The espeak-ng voice of the program's current language: "de", "fr", else "en".
std::string walkVoice();
// Why `result` could not speak, in the current language; "" when it could.
std::string speechProblemText(const SpeechResult& result, const std::string& voice);

}  // namespace tessary
