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

// Program-wide language state; nothing of it is kept between runs.
struct LanguageState {
    std::uint32_t lngLanguageID = 0;                   // 0: not chosen yet
    std::shared_ptr<LanguageLibrary> hLanguageModule;  // null: none loaded
    std::vector<std::string> strLanguages;             // codes found, in folder order
    std::string programFolder;                         // where language libraries are looked for
    std::string programFileName;                       // "Tessary"
    Dialogs* dialogs = nullptr;                        // for the lookup's own failure reports
    // Set by the window program: gives every open window the fonts of lngLanguageID. Called at
    // the end of InitalizeLanguages.
    std::function<void()> applyFonts;
};
// The state the lookups read: the one a program has put in force, else one of the library's own.
LanguageState& languageState();
// A program's own state in force for as long as this lives; the one before it comes back after.
class LanguageStateInForce {
public:
    explicit LanguageStateInForce(LanguageState& state);
    ~LanguageStateInForce();
    LanguageStateInForce(const LanguageStateInForce&) = delete;
    LanguageStateInForce& operator=(const LanguageStateInForce&) = delete;

private:
    LanguageState* m_before;
};
// The state in force back to the start state (tests).
void resetLanguageState();

// Chooses and loads the library of lngLanguageID (the user's default language when none is
// chosen) and lists the available libraries into strLanguages; failures are reported through the
// state's dialogs.
void InitalizeLanguages(LanguageState& state);
// The same on the state in force.
void InitalizeLanguages();

}  // namespace tessary
