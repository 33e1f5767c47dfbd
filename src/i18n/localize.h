#pragma once
// String lookup in the current language and the language libraries beside the program.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

class Dialogs;
class LanguageLibrary;

// The text of a string id in the current language: the loaded language library's text when it has
// one (at most 1199 characters), else the built-in English text, else "".
std::string mymyLoadString(long id);
// The same into `out`, whose storage a caller looking up many texts can reuse.
void mymyLoadString(long id, std::string& out);
// The same as a view: of the built-in table when no language library is loaded, else of `room`,
// which then holds the text. Valid while `room` is unchanged.
std::string_view mymyLoadStringView(long id, std::string& room);

std::string LanguageCodeFromLCID(std::uint32_t lcid);
std::string LanguageNameFromLCID(std::uint32_t lcid);
std::string LanguageNameFromCode(const std::string& code);
std::uint32_t LCIDFromLanguageCode(const std::string& code);

// The language of the texts: the process's, so one state is in force for all lookups. Nothing of
// it is kept between runs.
struct LanguageState {
    std::uint32_t lngLanguageID = 0;                   // 0: not chosen yet
    std::shared_ptr<LanguageLibrary> hLanguageModule;  // null: none loaded
    std::vector<std::string> strLanguages;             // codes found, in folder order
    std::string programFolder;    // where language libraries and help files are looked for
    std::string programFileName;  // "Tessary": what the libraries' names start with
    // Set by the window program: gives every open window the fonts of lngLanguageID. Called at
    // the end of InitalizeLanguages.
    std::function<void()> applyFonts;
};
// The state the lookups read: the one in force, else one with no library (the built-in texts).
const LanguageState& languageState();
// `state` in force for as long as this lives, the lookups' own failures reported through
// `dialogs`; the state and dialogs before come back after. A program puts its own in force once
// at its start, a test for each case.
class LanguageStateInForce {
public:
    LanguageStateInForce(LanguageState& state, Dialogs& dialogs);
    ~LanguageStateInForce();
    LanguageStateInForce(const LanguageStateInForce&) = delete;
    LanguageStateInForce& operator=(const LanguageStateInForce&) = delete;

private:
    LanguageState* m_before;
    Dialogs* m_dialogsBefore;
};

// Chooses and loads the library of lngLanguageID (the user's default language when none is
// chosen) and lists the available libraries of programFolder into strLanguages; failures are
// reported through `dialogs`.
void InitalizeLanguages(LanguageState& state, Dialogs& dialogs);

}  // namespace tessary
