// Speech as a WAV file: a valid RIFF file of the samples, speech that is not silent and that grows
// with the text, the three voices of the program's languages, and the reason when speech cannot be
// made.

#include "platform/speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "keymap/walk_speech.h"

namespace tessary {
namespace {

// Each byte goes through unsigned char first, since a plain char of 0x80 or more may be negative
// and would smear ones over the higher bytes. The lowest byte comes first: 22 56 00 00 in hex
// gives 0x5622, which is 22050. The caller makes sure that four bytes follow `at`.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The same for two bytes, joined as int and then narrowed. FF FE in hex gives 0xFEFF, which
// samplesOf turns into the sample -257 by its cast to a signed type.
std::uint16_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// The samples of a 16-bit mono PCM WAV file, checking every field of its header.
std::vector<std::int16_t> samplesOf(const std::string& wav, int rate) {
    // An EXPECT notes the failure and carries on, and ASSERT cannot be used in a function that
    // returns a value. The check is therefore repeated as a condition, or the header reads below
    // would run past the end.
    EXPECT_GE(wav.size(), 44u);
    if (wav.size() < 44) {
        return {};
    }
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes, and the data size further down leaves out all 44
    // of the header. Seven samples make a file of 58 bytes, with 50 here and 14 there.
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(wav, 16), 16u);
    EXPECT_EQ(le16(wav, 20), 1);  // PCM
    EXPECT_EQ(le16(wav, 22), 1);  // mono
    EXPECT_EQ(le32(wav, 24), static_cast<std::uint32_t>(rate));
    EXPECT_EQ(le32(wav, 28), static_cast<std::uint32_t>(rate) * 2);
    EXPECT_EQ(le16(wav, 32), 2);
    EXPECT_EQ(le16(wav, 34), 16);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le32(wav, 40), wav.size() - 44);
    std::vector<std::int16_t> samples;
    // Testing at + 1 keeps both bytes of a sample inside the file, so an odd last byte is passed
    // over.
    for (std::size_t at = 44; at + 1 < wav.size(); at += 2) {
        samples.push_back(static_cast<std::int16_t>(le16(wav, at)));
    }
    return samples;
}

TEST(Wav, HoldsTheSamplesAsTheyAre) {
    // Both ends of the 16-bit range are here, and values that show swapped bytes: 256 would come
    // back as 1 and -257 as -2.
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 256, -257};
    EXPECT_EQ(samplesOf(wavBytes(samples, 22050), 22050), samples);
    EXPECT_TRUE(samplesOf(wavBytes({}, 16000), 16000).empty());
}

// The peak is an int because the magnitude of -32768 is 32768, one more than a 16-bit sample can
// hold. No samples give 0.
int loudest(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

TEST(Speech, SpeaksTheMenuInEachLanguageAndGrowsWithIt) {
    // Without the engine both entry points must give the same reason, and only then is the rest
    // skipped.
    if (!speechBuiltIn()) {
        EXPECT_EQ(speechAvailable("en").problem, SpeechProblem::NotBuilt);
        EXPECT_EQ(synthesizeSpeech("Hello", "en").result.problem, SpeechProblem::NotBuilt);
        GTEST_SKIP() << "built without espeak-ng";
    }
    struct Case {
        const char* voice;
        const char* one;  // one line of a menu
    };
    for (const Case& c : {Case{"en", "For Hear new messages, press 1."},
                          Case{"de", "Für Neue Nachrichten abhören drücken Sie 1."},
                          Case{"fr", "Pour Écouter les nouveaux messages, appuyez sur 1."}}) {
        SCOPED_TRACE(c.voice);
        ASSERT_TRUE(speechAvailable(c.voice)) << c.voice;
        const SpeechAudio shorter = synthesizeSpeech(c.one, c.voice);
        const SpeechAudio longer =
            synthesizeSpeech(std::string(c.one) + "\n" + c.one + "\n" + c.one, c.voice);
        ASSERT_TRUE(shorter.result) << shorter.result.detail;
        ASSERT_TRUE(longer.result) << longer.result.detail;
        const std::vector<std::int16_t> written =
            samplesOf(wavBytes(longer.samples, longer.sampleRate), longer.sampleRate);
        // The samples must survive the way into WAV bytes and back unchanged.
        EXPECT_EQ(written, longer.samples);
        // Not silence: speech reaches well above the noise floor.
        EXPECT_GT(loudest(written), 1000);
        // At least a second of speech for one line, and three lines take longer still.
        EXPECT_GT(shorter.samples.size(), static_cast<std::size_t>(shorter.sampleRate));
        // The bound is two times and not three, which leaves room for pauses that do not grow
        // evenly with the lines.
        EXPECT_GT(longer.samples.size(), shorter.samples.size() * 2);
    }
}

TEST(Speech, SaysWhyItCannotSpeak) {
    // Only this part needs the engine. The texts below are made from results written out by hand,
    // so they are checked in every build.
    if (speechBuiltIn()) {
        const SpeechResult missing = speechAvailable("no-such-voice");
        EXPECT_EQ(missing.problem, SpeechProblem::NoVoice);
        EXPECT_EQ(speechProblemText(missing, "no-such-voice"),
                  "espeak-ng has no voice for no-such-voice: install espeak-ng-data.");
        EXPECT_FALSE(synthesizeSpeech("Hello", "no-such-voice").result);
    }
    struct Case {
        SpeechResult result;
        const char* text;
    };
    for (const Case& c :
         {Case{{SpeechProblem::None, {}}, ""},
          Case{{SpeechProblem::NotBuilt, {}},
               "Speech needs espeak-ng, which this program was built without."},
          Case{{SpeechProblem::NoEngine, "no data"}, "espeak-ng could not be started: no data"},
          Case{{SpeechProblem::NoSound, "no device"},
               "The speech could not be played: no device"}}) {
        EXPECT_EQ(speechProblemText(c.result, "en"), c.text);
    }
}

}  // namespace
}  // namespace tessary
