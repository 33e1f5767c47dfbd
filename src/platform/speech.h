#pragma once
// Text to speech with espeak-ng, where the program was built with it, and the WAV form of what it
// says. Without espeak-ng every call tells so; the WAV writer is there in every build.

#include <cstdint>
#include <string>
#include <vector>

namespace tessary {

enum class SpeechProblem {
    None,
    NotBuilt,  // the program was built without espeak-ng
    NoEngine,  // espeak-ng or its data could not be started
    NoVoice,   // no voice for the language
    NoSound,   // the speech could not be played (no sound device)
};

struct SpeechResult {
    SpeechProblem problem = SpeechProblem::None;
    std::string detail;  // espeak-ng's own words, where it gave any
    explicit operator bool() const { return problem == SpeechProblem::None; }
};

struct SpeechAudio {
    SpeechResult result;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;  // mono
};

// Whether the program was built with espeak-ng.
bool speechBuiltIn();
// Whether `voice` ("en", "de", "fr") can speak here.
SpeechResult speechAvailable(const std::string& voice);
// UTF-8 text spoken by `voice`, as samples.
SpeechAudio synthesizeSpeech(const std::string& text, const std::string& voice);
// The same played on the sound device; returns when it has been said.
SpeechResult speak(const std::string& text, const std::string& voice);

// A RIFF WAVE file of 16-bit mono PCM.
std::string wavBytes(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace tessary
