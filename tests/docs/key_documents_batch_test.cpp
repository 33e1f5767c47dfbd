// A save keeps both documents in one writer and writes each file once. Whatever the flush points,
// the files must hold the bytes that the calls leave when each one opens, changes and closes the
// files itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "docs/docs_fixture.h"
#include "docs/key_documents.h"
#include "platform/files.h"

namespace tessary {
namespace {

using namespace docs_testing;

struct Scenario {
    const char* name;
    const char* templateFixture;  // nullptr: no template
    bool generateHelp;
    int conversation;
    Version version;
    const char* earlierXml;  // an XML document already there; nullptr: none
    bool deleteXmlFirst;
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

const Scenario kScenarios[] = {
    {"both documents", "placeholders.htm", true, 1, {5, 0, 0, 1}, nullptr, true},
    {"both documents, old document deleted",
     "placeholders.htm",
     true,
     2,
     {7, 0, 0, 1},
     "old\r\n",
     true},
    {"pdf only", "placeholders.htm", false, 3, {5, 0, 0, 1}, nullptr, true},
    {"template without placeholders", "no_placeholders.htm", true, 1, {5, 0, 0, 1}, nullptr, true},
    {"template missing", nullptr, true, 1, {5, 0, 0, 1}, "old\r\n", true},
    {"older host", "placeholders.htm", true, 2, {4, 2, 0, 36}, nullptr, true},
    {"xml document continued", "placeholders.htm", true, 1, {5, 0, 0, 1}, "<Earlier/>", false},
};

struct Snapshot {
    bool xmlExists;
    std::string xml;
    bool htmlExists;
    std::string html;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const ProgramFolder& folder) {
    return {fileExists(folder.context.xmlPath), folder.xml(),
            fileExists(htmlDocumentPath(folder.context)), folder.html()};
}

std::unique_ptr<ProgramFolder> prepare(const Scenario& s) {
    auto folder = std::make_unique<ProgramFolder>(s.version, s.conversation);
    folder->context.generateHelp = s.generateHelp;
    if (s.templateFixture) {
        folder->installTemplate(s.templateFixture);
    }
    if (s.earlierXml) {
        writeFileBytes(folder->context.xmlPath, s.earlierXml);
    }
    writeFileBytes(htmlDocumentPath(folder->context), "last save's document");
    return folder;
}

// The calls of a save with a main menu whose first action has no placeholder, so that the
// conversation name is found before any substitution.
std::vector<DocumentCall> calls(const Scenario& s) {
    std::vector<DocumentCall> all = sampleSave();
    if (!s.deleteXmlFirst) {
        all.erase(all.begin());
    }
    auto at = std::find_if(all.begin(), all.end(),
                           [](const DocumentCall& c) { return c.kind == DocumentCall::Construct; });
    at->first = false;
    all.insert(at, {DocumentCall::Construct, "MENU_FOLLOW_ME_HOME", " \"\"", "Main Menu", true});
    return all;
}

class BatchedDocuments : public ::testing::TestWithParam<Scenario> {};

TEST_P(BatchedDocuments, EqualOneCallAtATimeAtEveryFlushPoint) {
    const Scenario& s = GetParam();
    const std::vector<DocumentCall> sequence = calls(s);
    // Flush every n calls; 0: only at the end.
    for (std::size_t every : {0u, 1u, 2u, 5u}) {
        auto single = prepare(s);
        auto batched = prepare(s);
        {
            KeyDocumentWriter writer(batched->context);
            for (std::size_t i = 0; i < sequence.size(); ++i) {
                runOneByOne(single->context, {sequence[i]});
                runInWriter(writer, sequence[i]);
                if (every != 0 && (i + 1) % every == 0) {
                    ASSERT_TRUE(writer.flush());
                    ASSERT_TRUE(snapshot(*batched) == snapshot(*single))
                        << s.name << ", flushed every " << every << ", after call " << i;
                }
            }
            ASSERT_TRUE(writer.flush());
        }
        EXPECT_TRUE(snapshot(*batched) == snapshot(*single)) << s.name << ", every " << every;
        EXPECT_EQ(batched->dialogs.texts(), single->dialogs.texts()) << s.name;
    }
}

TEST_P(BatchedDocuments, WriteNothingBeforeTheFlush) {
    const Scenario& s = GetParam();
    auto folder = prepare(s);
    KeyDocumentWriter writer(folder->context);
    const std::vector<DocumentCall> sequence = calls(s);
    std::size_t i = 0;
    // Even the old documents wait for the flush, which replaces them: a document that cannot be
    // deleted must never be continued.
    const Snapshot before = snapshot(*folder);
    for (; i < sequence.size(); ++i) {
        runInWriter(writer, sequence[i]);
    }
    Snapshot during = snapshot(*folder);
    EXPECT_EQ(during.xml, before.xml) << s.name;
    EXPECT_EQ(during.htmlExists, before.htmlExists) << s.name;
    EXPECT_EQ(during.html, before.html) << s.name;
    writer.flush();
}

INSTANTIATE_TEST_SUITE_P(Saves, BatchedDocuments, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p) {
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return n;
                         });

}  // namespace
}  // namespace tessary
