#include "keymap/tabs.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "i18n/string_table.h"
#include "platform/files.h"
#include "platform/language_library.h"

namespace tessary {
namespace {

// A new tab whose ids are mistyped would show an empty caption in some language only.
TEST(TabTable, EveryCaptionAndDescriptionIsInEnglishAndBothShippedLanguages) {
    const char* const libraries[] = {"Tessary_DEU.dll", "Tessary_FRA.dll"};
    std::vector<std::shared_ptr<LanguageLibrary>> loaded;
    for (const char* name : libraries) {
        loaded.push_back(LanguageLibrary::load(joinPath(TESSARY_DEMO_LANG_DIR, name)));
        ASSERT_TRUE(loaded.back()) << name;
    }
    for (const TabInfo& tab : kTabs) {
        std::vector<long> ids{tab.captionId};
        if (tab.kind == TabKind::Grid) {
            ids.push_back(tab.descriptionId);
        }
        for (const long id : ids) {
            EXPECT_NE(builtinString(id), nullptr) << tab.name << " " << id;
            for (std::size_t l = 0; l < loaded.size(); ++l) {
                EXPECT_FALSE(loaded[l]->loadString(static_cast<std::uint32_t>(id), 1024).empty())
                    << tab.name << " " << id << " in " << libraries[l];
            }
        }
    }
}

// The names are what the command line takes and key map files hold: one tab each.
TEST(TabTable, NamesAndCaptionsAreEachOneTabs) {
    std::set<std::string> names;
    std::set<long> captions;
    for (const TabInfo& tab : kTabs) {
        EXPECT_TRUE(names.insert(tab.name).second) << tab.name;
        EXPECT_TRUE(captions.insert(tab.captionId).second) << tab.name;
        EXPECT_FALSE(std::string(tab.name).empty());
    }
}

}  // namespace
}  // namespace tessary
