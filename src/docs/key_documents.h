#pragma once
// The key map XML document (input of the user guide generator) and the HTML key map document
// (a copy of a template whose placeholders take the keys), written by every save that asks for
// documents.
//
// A save makes one KeyDocumentWriter and calls it in the save's fixed pattern: CopyHTMLTemplate,
// then per menu ConstructKeyDocument for each action (firstInSection true for the first) and
// FinishXMLMappingSection (or AddEmptySection for a menu without actions), then
// FinishXMLDocument and FinishHTMLDocument. The writer keeps both documents in memory and writes
// each file once, at flush(); the files then hold exactly the bytes that calling the free functions
// below one at a time leaves behind, since those open, change and close the files at every call.
// Flush before anything else reads the documents (the viewer, the user guide generator).

#include <string>

#include "docs/document_context.h"
#include "docs/document_text.h"

namespace tessary {

struct WriteResult;

// "/Conversation Key Mappings.HTM": the HTML document's name, after the program folder.
std::string strHelpFileName();
std::string htmlDocumentPath(const DocumentContext& context);
// The template for the server version: "/Blank_Map_Template_50.htm" from 5.0.0.1,
// "/Blank_Map_Template.htm" from 4.2.0.38, "/Blank_Map_TemplatePre42.htm" before.
std::string htmlTemplateName(const DocumentContext& context);
// "Tessary", "Tessary 2", "Tessary 3": the conversation as the HTML document names it.
std::string conversationDisplayName(int conversation);

class KeyDocumentWriter {
public:
    enum class FailureMode { Report, Throw };

    explicit KeyDocumentWriter(DocumentContext context);
    // Writes what is still pending, reporting failures.
    ~KeyDocumentWriter();
    KeyDocumentWriter(const KeyDocumentWriter&) = delete;
    KeyDocumentWriter& operator=(const KeyDocumentWriter&) = delete;

    // The save's first step: the XML document of the last save goes. It is replaced by the new
    // one at flush() (removed then when there is none), so that a file that cannot be removed
    // never has new sections added to it.
    void DeleteXMLDocument();
    // Starts the HTML document from the template; the old document is replaced at flush(). A
    // missing template is reported (ids::kTemplateMissing) and leaves no HTML document (the old one
    // is removed at flush()), which also keeps the XML document from being written. Other failures
    // are thrown to the caller (Failure), which reports them.
    void CopyHTMLTemplate();
    // Adds one action to both documents; keys as written to the script (quotes are dropped).
    void ConstructKeyDocument(const std::string& token, const std::string& keys,
                              const std::string& menuName, bool firstInSection);
    void FinishXMLMappingSection();
    void AddEmptySection(const std::string& menuName);
    void FinishXMLDocument();
    // The save's last call: placeholders of actions for which no call came are cleared from the
    // HTML document, as for an action without keys. Placeholders of other names stay.
    void FinishHTMLDocument();

    // Writes each changed file once, crash-safely. A file that cannot be written is reported
    // ("Error <n> (<reason>) in procedure <the call that changed it> of Form frmMain") or thrown,
    // and the writer then looks at the disk afresh. True when nothing failed.
    bool flush(FailureMode mode = FailureMode::Report);
    // Drops every change not yet written: the files on disk stay as they are.
    void discard() {
        m_xml = XmlState{};
        m_html = HtmlState{};
    }
    bool pending() const {
        return m_xml.dirty || m_html.dirty || m_xml.removeOld || m_html.removeOld;
    }
    // Whether the HTML document started by the last CopyHTMLTemplate was written, whole.
    bool htmlWritten() const { return m_htmlWritten; }
    // Whether a step failed since the last CopyHTMLTemplate (or since the start): the documents
    // on disk are then not those of this save.
    bool failed() const { return m_failed; }

    const DocumentContext& context() const { return m_context; }

private:
    struct XmlState {
        bool known = false;   // existence looked up
        bool exists = false;  // as the calls so far leave it
        // The whole content is in `bytes`; otherwise the file on disk is unread and `bytes`
        // holds what is to be appended to it.
        bool whole = false;
        std::string bytes;
        bool dirty = false;
        bool removeOld = false;  // the file on disk goes unless new content replaces it
        const char* changedBy = "";
    };
    struct HtmlState {
        bool known = false;
        bool exists = false;
        // Content not yet written: the template copy's bytes (`raw`) or, once a placeholder was
        // replaced, the UTF-16 form of `text`.
        bool isText = false;
        std::string raw;
        bool textLoaded = false;  // `text` holds the document's content, decoded
        PlaceholderText text;
        bool dirty = false;
        bool removeOld = false;
        const char* changedBy = "";
    };

    bool xmlExists();
    bool htmlExists();
    void appendXmlLine(const std::string& line, const char* procedure);
    void openSection(const std::string& menuName, const char* procedure);
    void closeSection(const char* procedure);
    bool loadHtmlText();
    bool flushXml(FailureMode mode);
    bool flushHtml(FailureMode mode);
    // The steps of a flush around the writing of the file: what to write (false when the XML
    // document failed already), then what its writing gave.
    bool prepareXml(FailureMode mode, std::string& content, const std::string*& bytes);
    bool finishXml(FailureMode mode, const WriteResult& r, std::string& content);
    const std::string& prepareHtml(std::string& encoded);
    bool finishHtml(FailureMode mode, const WriteResult& r);
    void fail(FailureMode mode, long number, const std::string& description,
              const char* procedure) const;

    DocumentContext m_context;
    std::string m_htmlPath;
    XmlState m_xml;
    HtmlState m_html;
    bool m_htmlWritten = false;
    mutable bool m_failed = false;
};

// The same operations one call at a time: each opens, changes and closes the files itself, so
// both documents on disk are complete after every call.
void DeleteXMLDocument(const DocumentContext& context);
void CopyHTMLTemplate(const DocumentContext& context);
void ConstructKeyDocument(const DocumentContext& context, const std::string& token,
                          const std::string& keys, const std::string& menuName,
                          bool firstInSection);
void FinishXMLMappingSection(const DocumentContext& context);
void AddEmptySection(const DocumentContext& context, const std::string& menuName);
void FinishXMLDocument(const DocumentContext& context);
void FinishHTMLDocument(const DocumentContext& context);

}  // namespace tessary
