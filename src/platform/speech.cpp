/*
 * Turns text into 16-bit samples or sound through espeak-ng, and samples into the bytes of a WAV
 * file. With the engine built in, a request first goes through prepare, which loads the library
 * and starts the engine once, then sets the output mode and the voice. Only after that does say
 * run the synthesis, whose samples come back through the collect callback. A step that fails ends
 * the request with a SpeechResult naming the problem. Without the engine the speaking functions
 * answer NotBuilt, while the WAV writer works the same.
 */
#include "platform/speech.h"

#ifdef TESSARY_HAVE_ESPEAK
#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#endif

namespace tessary {

namespace {

// Low byte first whatever the machine's own order, as RIFF wants: 0x1234 is added as 34 12.
void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

#ifdef TESSARY_HAVE_ESPEAK

// The engine is loaded at its first use, not linked: every start of the window and of the
// command line would otherwise load it and the libraries it needs (some 35), whether anything is
// spoken or not.
struct EspeakApi {
    decltype(&espeak_ng_InitializePath) InitializePath = nullptr;
    decltype(&espeak_ng_Initialize) Initialize = nullptr;
    decltype(&espeak_ng_ClearErrorContext) ClearErrorContext = nullptr;
    decltype(&espeak_ng_GetStatusCodeMessage) GetStatusCodeMessage = nullptr;
    decltype(&espeak_SetSynthCallback) SetSynthCallback = nullptr;
    decltype(&espeak_ng_GetSampleRate) GetSampleRate = nullptr;
    decltype(&espeak_ng_InitializeOutput) InitializeOutput = nullptr;
    decltype(&espeak_ng_SetVoiceByName) SetVoiceByName = nullptr;
    decltype(&espeak_ng_Synthesize) Synthesize = nullptr;
    decltype(&espeak_ng_Synchronize) Synchronize = nullptr;
    std::string missing;  // why it could not be loaded
};

// F is deduced from the field, whose type is taken from the espeak-ng header, so the address found
// by name gets the declared signature.
template <typename F>
bool bind(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

const EspeakApi& api() {
    static const EspeakApi loaded = [] {
        EspeakApi a;
        // RTLD_NOW resolves the library's functions here, so a missing one fails at loading and
        // not in the middle of speaking. The handle is never closed, because the pointers in the
        // table are used until the process ends.
        void* library = ::dlopen(TESSARY_ESPEAK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = ::dlerror();
            a.missing = why ? why : TESSARY_ESPEAK_LIBRARY;
            return a;
        }
        const bool all = bind(library, "espeak_ng_InitializePath", a.InitializePath) &&
                         bind(library, "espeak_ng_Initialize", a.Initialize) &&
                         bind(library, "espeak_ng_ClearErrorContext", a.ClearErrorContext) &&
                         bind(library, "espeak_ng_GetStatusCodeMessage", a.GetStatusCodeMessage) &&
                         bind(library, "espeak_SetSynthCallback", a.SetSynthCallback) &&
                         bind(library, "espeak_ng_GetSampleRate", a.GetSampleRate) &&
                         bind(library, "espeak_ng_InitializeOutput", a.InitializeOutput) &&
                         bind(library, "espeak_ng_SetVoiceByName", a.SetVoiceByName) &&
                         bind(library, "espeak_ng_Synthesize", a.Synthesize) &&
                         bind(library, "espeak_ng_Synchronize", a.Synchronize);
        if (!all) {
            // Drops the pointers bound before the failure, so a table with `missing` set holds
            // none.
            a = EspeakApi{};
            a.missing =
                std::string(TESSARY_ESPEAK_LIBRARY) + ": not the espeak-ng it was built for";
        }
        return a;
    }();
    return loaded;
}

// Needs a loaded library, as it calls through the table unchecked; engine() returns before any use
// of it when `missing` is set.
std::string statusText(espeak_ng_STATUS status) {
    char buffer[512] = {};
    api().GetStatusCodeMessage(status, buffer, sizeof buffer);
    return buffer;
}

// espeak-ng is one engine per process, started on first use and kept; the window and the
// command line speak from one thread only.
struct Engine {
    SpeechResult started;
    int sampleRate = 0;
};

// espeak-ng calls this with each block of samples. user_data is the pointer say gave to
// Synthesize, null when the speech is played, and then nothing is gathered. Returning 0 lets the
// synthesis go on.
int collect(short* wav, int count, espeak_EVENT* events) {
    if (wav == nullptr || count <= 0 || events == nullptr || events->user_data == nullptr) {
        return 0;
    }
    auto* samples = static_cast<std::vector<std::int16_t>*>(events->user_data);
    samples->insert(samples->end(), wav, wav + count);
    return 0;
}

// The outcome is kept either way: a failed start is not tried again in this process, and later
// calls get the same problem and detail.
const Engine& engine() {
    static const Engine started = [] {
        Engine e;
        const EspeakApi& espeak = api();
        if (!espeak.missing.empty()) {
            e.started = {SpeechProblem::NoEngine, espeak.missing};
            return e;
        }
        // A null path selects the default place of the voice data; it has to be set before
        // Initialize, which reads that data.
        espeak.InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        const espeak_ng_STATUS status = espeak.Initialize(&context);
        espeak.ClearErrorContext(&context);
        if (status != ENS_OK) {
            e.started = {SpeechProblem::NoEngine, statusText(status)};
            return e;
        }
        espeak.SetSynthCallback(collect);
        e.sampleRate = espeak.GetSampleRate();
        return e;
    }();
    return started;
}

SpeechResult prepare(const std::string& voice, espeak_ng_OUTPUT_MODE mode) {
    const Engine& e = engine();
    if (!e.started) {
        return e.started;
    }
    // Set again for each request, since one that plays sound may follow one that only gathers
    // samples. A failure is reported as NoSound only when sound was asked for.
    if (const espeak_ng_STATUS s = api().InitializeOutput(mode, 0, nullptr); s != ENS_OK) {
        const bool sound = (mode & ENOUTPUT_MODE_SPEAK_AUDIO) != 0;
        return {sound ? SpeechProblem::NoSound : SpeechProblem::NoEngine, statusText(s)};
    }
    if (const espeak_ng_STATUS s = api().SetVoiceByName(voice.c_str()); s != ENS_OK) {
        return {SpeechProblem::NoVoice, statusText(s)};
    }
    return {};
}

SpeechResult say(const std::string& text, std::vector<std::int16_t>* samples) {
    // The size counts the closing NUL. Start and end positions of 0 mean the whole text.
    const espeak_ng_STATUS s = api().Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                                espeakCHARS_UTF8, nullptr, samples);
    if (s != ENS_OK) {
        return {SpeechProblem::NoEngine, statusText(s)};
    }
    // Waits until all is spoken, so that the samples are complete, or the sound played, on return.
    api().Synchronize();
    return {};
}

#endif

}  // namespace

#ifdef TESSARY_HAVE_ESPEAK

bool speechBuiltIn() {
    return true;
}

// Goes through the same preparation as real speech but synthesizes nothing.
SpeechResult speechAvailable(const std::string& voice) {
    return prepare(voice, ENOUTPUT_MODE_SYNCHRONOUS);
}

SpeechAudio synthesizeSpeech(const std::string& text, const std::string& voice) {
    SpeechAudio audio;
    audio.result = prepare(voice, ENOUTPUT_MODE_SYNCHRONOUS);
    if (!audio.result) {
        return audio;
    }
    // Read only after prepare has succeeded; a failed start leaves the rate at 0.
    audio.sampleRate = engine().sampleRate;
    audio.result = say(text, &audio.samples);
    return audio;
}

SpeechResult speak(const std::string& text, const std::string& voice) {
    const SpeechResult ready = prepare(
        voice,
        static_cast<espeak_ng_OUTPUT_MODE>(ENOUTPUT_MODE_SYNCHRONOUS | ENOUTPUT_MODE_SPEAK_AUDIO));
    if (!ready) {
        return ready;
    }
    return say(text, nullptr);
}

#else

bool speechBuiltIn() {
    return false;
}

SpeechResult speechAvailable(const std::string&) {
    return {SpeechProblem::NotBuilt, {}};
}

SpeechAudio synthesizeSpeech(const std::string&, const std::string&) {
    SpeechAudio audio;
    audio.result = {SpeechProblem::NotBuilt, {}};
    return audio;
}

SpeechResult speak(const std::string&, const std::string&) {
    return {SpeechProblem::NotBuilt, {}};
}

#endif

// A 44-byte header, then the samples. Three samples at 22050 Hz give a data size of 6, a RIFF size
// of 42, 44100 bytes per second and 50 bytes in all.
std::string wavBytes(const std::vector<std::int16_t>& samples, int sampleRate) {
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::string out;
    out.reserve(44 + dataSize);
    out += "RIFF";
    // Counts what follows this field: the header without its first 8 bytes, and the data.
    put32(out, 36 + dataSize);
    out += "WAVE";
    out += "fmt ";
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2.
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    put32(out, rate * 2);  // bytes per second
    put16(out, 2);         // bytes per frame
    put16(out, 16);        // bits per sample
    out += "data";
    put32(out, dataSize);
    for (std::int16_t s : samples) {
        // The cast keeps the two's complement bits: -2 becomes 0xFFFE and is written as FE FF.
        put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

}  // namespace tessary
