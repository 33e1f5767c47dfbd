#pragma once
// The seven tabs of the main window, in tab index order: everything that names a tab, counts the
// tabs or tells a key map tab from the setup tab reads this table. A key map tab's index is its
// grid's index, so the key map tabs come first.

#include <array>

#include "i18n/string_ids.h"

namespace tessary {

inline constexpr int kGridCount = 6;
inline constexpr int kTabCount = 7;
inline constexpr int kMainMenuTab = 0;
inline constexpr int kHeaderTab = 1;
inline constexpr int kBodyTab = 2;
inline constexpr int kFooterTab = 3;
inline constexpr int kAfterMessageTab = 4;
inline constexpr int kGlobalsTab = 5;
inline constexpr int kSetupTab = 6;

enum class TabKind {
    Grid,   // a key map grid
    Setup,  // the setup options
};

struct TabInfo {
    int index;
    long captionId;             // the caption in the tab row, in the current language
    const char* designCaption;  // the caption before a language is applied
    long descriptionId;         // the text beside a key map grid; 0 for the setup tab
    const char* name;           // on the command line and in key map files
    TabKind kind;
    // A menu: its rows keep the places given in Order (10, 20, 30 ...; 99999 not voiced).
    bool menu;
    // The first edition offers every tab (the setup tab only from server 4.3.0.15 on); the
    // second edition only those marked.
    bool onSarvik;
};

inline constexpr std::array<TabInfo, kTabCount> kTabs = {{
    {kMainMenuTab, ids::kMainMenuTabCaption, "Main Menu", ids::kMainMenuTabDescription, "main",
     TabKind::Grid, true, true},
    {kHeaderTab, ids::kHeaderTabCaption, "Message Header", ids::kHeaderTabDescription, "header",
     TabKind::Grid, false, true},
    {kBodyTab, ids::kBodyTabCaption, "Message Body", ids::kBodyTabDescription, "body",
     TabKind::Grid, false, true},
    {kFooterTab, ids::kFooterTabCaption, "Message Footer", ids::kFooterTabDescription, "footer",
     TabKind::Grid, false, true},
    {kAfterMessageTab, ids::kAfterMessageTabCaption, "After Message Menu",
     ids::kAfterMessageTabDescription, "after-message", TabKind::Grid, true, true},
    {kGlobalsTab, ids::kGlobalsTabCaption, "Globals", ids::kGlobalsTabDescription, "globals",
     TabKind::Grid, true, false},
    {kSetupTab, ids::kSetupTabCaption, "Setup", 0, "setup", TabKind::Setup, false, false},
}};

namespace tab_table {
constexpr bool inIndexOrder() {
    for (int t = 0; t < kTabCount; ++t) {
        if (kTabs[static_cast<std::size_t>(t)].index != t) {
            return false;
        }
    }
    return true;
}
constexpr bool gridsFirst() {
    for (int t = 0; t < kTabCount; ++t) {
        if ((kTabs[static_cast<std::size_t>(t)].kind == TabKind::Grid) != (t < kGridCount)) {
            return false;
        }
    }
    return true;
}
}  // namespace tab_table
static_assert(tab_table::inIndexOrder(), "each tab stands at its index");
static_assert(tab_table::gridsFirst(), "the key map tabs come first, one for each grid");
static_assert(kTabs[kSetupTab].kind == TabKind::Setup);

// The tab's entry; the index must be a tab's.
constexpr const TabInfo& tabInfo(int tab) {
    return kTabs.at(static_cast<std::size_t>(tab));
}

// True for the grids whose rows are a menu (main, after-message, globals).
constexpr bool isMenuGrid(int gridIndex) {
    return gridIndex >= 0 && gridIndex < kTabCount && tabInfo(gridIndex).menu;
}

}  // namespace tessary
