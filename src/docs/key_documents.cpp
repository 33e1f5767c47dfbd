/*
 * Builds an XML and an HTML key map document in memory and writes them to disk at flush(). Step
 * methods append lines to m_xml.bytes or fill placeholders in m_html.text and set a dirty flag;
 * flush() then prepares the bytes, replaces the files and settles the state by the result. An HTML
 * document has to exist first, since ConstructKeyDocument returns at once without one. After a
 * failed write the state is emptied, so the next call looks at the disk again. The free functions
 * run one step each on their own writer and pass results on through the files.
 */
#include "docs/key_documents.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "docs/task_labels.h"
#include "i18n/string_ids.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

constexpr const char* kConversationNamePlaceholder = "%CONV_NAME%";
constexpr const char* kLineEnd = "\r\n";

// One line of the XML document: single-byte text, CR LF.
std::string xmlLine(int leadingBlanks, const std::string& text) {
    return std::string(static_cast<std::size_t>(leadingBlanks), ' ') + utf8ToSingleByte(text) +
           kLineEnd;
}

std::string headerLine(const DocumentContext& c) {
    // The number is written for conversation 1 too ("Tessary 1"), unlike in
    // conversationDisplayName, which drops it.
    return xmlLine(0, "<ConversationKeyMap conversationName = \"Tessary " +
                          std::to_string(c.conversation) + "\" product= \"" +
                          (c.isSarvik ? "Sarvik" : "Orlune") + "\" version= \"" +
                          xmlAttribute(c.versionText) + "\">");
}

bool startsWithByteOrderMark(const std::string& bytes) {
    // The size is tested first, so an empty or one-byte file is not indexed past its end. Where
    // char is signed, 0xFF would read as -1 without the cast and not match.
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

// The template copy is single-byte text; once rewritten the document is UTF-16 with a
// byte-order mark. Either may be on disk when a later call reads it.
std::string decodeHtml(const std::string& bytes) {
    return startsWithByteOrderMark(bytes) ? utf16LeToUtf8(bytes) : singleByteToUtf8(bytes);
}

}  // namespace

std::string strHelpFileName() {
    return pathSeparator() + "Conversation Key Mappings.HTM";
}

std::string htmlDocumentPath(const DocumentContext& context) {
    return context.appFolder + strHelpFileName();
}

std::string htmlTemplateName(const DocumentContext& context) {
    const char* name = context.atLeast(5, 0, 0, 1)    ? "Blank_Map_Template_50.htm"
                       : context.atLeast(4, 2, 0, 38) ? "Blank_Map_Template.htm"
                                                      : "Blank_Map_TemplatePre42.htm";
    return pathSeparator() + name;
}

std::string conversationDisplayName(int conversation) {
    return conversation == 1 ? "Tessary" : "Tessary " + std::to_string(conversation);
}

// The path is built from m_context because the parameter has been moved from by then. This relies
// on m_context being declared before m_htmlPath, as members are initialised in that order.
KeyDocumentWriter::KeyDocumentWriter(DocumentContext context)
    : m_context(std::move(context)), m_htmlPath(htmlDocumentPath(m_context)) {}

// After a flush() nothing is pending and this one does nothing. That holds after a failed flush
// too: the failing document's state was emptied, so the write is not tried a second time.
KeyDocumentWriter::~KeyDocumentWriter() {
    try {
        flush(FailureMode::Report);
    } catch (...) {
        // Nothing may leave a destructor; the report itself is what failed.
    }
}

void KeyDocumentWriter::fail(FailureMode mode, long number, const std::string& description,
                             const char* procedure) const {
    m_failed = true;
    if (mode == FailureMode::Throw) {
        throw Failure(number, description);
    }
    m_context.reportFailure(number, description, procedure);
}

bool KeyDocumentWriter::xmlExists() {
    // The disk is asked once and the answer kept until the state is reset, since steps change
    // `exists` ahead of the file. With no old file, `bytes` starts as the whole content; with one,
    // it collects just the lines to add.
    if (!m_xml.known) {
        m_xml = XmlState{};
        m_xml.known = true;
        m_xml.exists = fileExists(m_context.xmlPath);
        m_xml.whole = !m_xml.exists;
    }
    return m_xml.exists;
}

bool KeyDocumentWriter::htmlExists() {
    if (!m_html.known) {
        m_html = HtmlState{};
        m_html.known = true;
        m_html.exists = fileExists(m_htmlPath);
    }
    return m_html.exists;
}

void KeyDocumentWriter::appendXmlLine(const std::string& line, const char* procedure) {
    m_xml.bytes += line;
    m_xml.dirty = true;
    // Only the pointer is kept, so callers pass string literals. A failed write is reported under
    // the last call that changed the document.
    m_xml.changedBy = procedure;
}

void KeyDocumentWriter::openSection(const std::string& menuName, const char* procedure) {
    appendXmlLine(xmlLine(0, "<KeyMapping>"), procedure);
    appendXmlLine(xmlLine(5, "<MenuName>" + xmlText(menuName) + "</MenuName>"), procedure);
    appendXmlLine(xmlLine(5, "<Mappings>"), procedure);
}

void KeyDocumentWriter::closeSection(const char* procedure) {
    appendXmlLine(xmlLine(5, "</Mappings>"), procedure);
    appendXmlLine(xmlLine(0, "</KeyMapping>"), procedure);
}

void KeyDocumentWriter::DeleteXMLDocument() {
    m_xml = XmlState{};
    // Marked as known and absent although the old file may still be on disk. The next
    // ConstructKeyDocument therefore writes a new header, and `whole` keeps flush() from reading
    // the old content.
    m_xml.known = true;
    m_xml.whole = true;
    m_xml.removeOld = true;
    m_xml.changedBy = "DeleteXMLDocument";
}

void KeyDocumentWriter::CopyHTMLTemplate() {
    // Whatever was pending belongs to a document that is being replaced.
    m_html = HtmlState{};
    m_htmlWritten = false;
    m_failed = false;
    // `exists` stays false until the template has been read. Leaving early thus gives a document
    // that counts as absent, while removeOld still has the old file deleted at the next flush.
    m_html.known = true;
    m_html.removeOld = true;
    m_html.changedBy = "CopyHTMLTemplate";
    const std::string templatePath = m_context.appFolder + htmlTemplateName(m_context);
    if (!fileExists(templatePath)) {
        m_context.inform(m_context.text(ids::kTemplateMissing));
        return;
    }
    std::string bytes;
    if (WriteResult r = readBytes(*m_context.files, templatePath, bytes); !r) {
        m_failed = true;
        throw Failure(failures::PathFileAccessError, r.named(templatePath).text());
    }
    m_html.exists = true;
    // The bytes are kept undecoded, so a document in which nothing gets replaced is written
    // exactly as the template stands.
    m_html.raw = std::move(bytes);
    m_html.dirty = true;
    m_html.changedBy = "CopyHTMLTemplate";
}

bool KeyDocumentWriter::loadHtmlText() {
    if (m_html.textLoaded) {
        return true;
    }
    std::string bytes;
    // Dirty without loaded text can only be the template copy, because the steps that replace text
    // load it first. The disk would still give the old document.
    if (m_html.dirty) {
        bytes = m_html.raw;  // the template copy not yet written
    } else if (WriteResult r = readBytes(*m_context.files, m_htmlPath, bytes); !r) {
        m_failed = true;
        m_context.reportFailure(failures::PathFileAccessError, r.named(m_htmlPath).text(),
                                "ConstructKeyDocument");
        return false;
    }
    m_html.text = PlaceholderText(decodeHtml(bytes));
    m_html.textLoaded = true;
    return true;
}

void KeyDocumentWriter::ConstructKeyDocument(const std::string& token, const std::string& keys,
                                             const std::string& menuName, bool firstInSection) {
    static constexpr const char* kProcedure = "ConstructKeyDocument";
    // Without an HTML document (its template is missing) no document is written at all.
    if (!htmlExists()) {
        return;
    }
    if (!xmlExists()) {
        // Set at once so that the header is written for the first action only and the section and
        // end calls, which test xmlExists(), add their lines.
        m_xml.exists = true;
        appendXmlLine(headerLine(m_context), kProcedure);
    }
    if (firstInSection) {
        openSection(menuName, kProcedure);
    }
    const std::string cleaned = cleanKeys(keys);
    // An action without keys leaves no entry; its placeholder is still cleared below.
    if (!cleaned.empty()) {
        const std::string label = trimBlanks(taskLabel(token, m_context.atLeast(4, 2, 0, 37)));
        appendXmlLine(xmlLine(10, "<Mapping>"), kProcedure);
        appendXmlLine(xmlLine(15, "<Keys>" + xmlText(cleaned) + "</Keys>"), kProcedure);
        appendXmlLine(xmlLine(15, "<Task>" + xmlText(label) + "</Task>"), kProcedure);
        appendXmlLine(xmlLine(10, "</Mapping>"), kProcedure);
    }

    if (!m_context.generateHelp || !loadHtmlText()) {
        return;
    }
    // The conversation name (only "%CONV_NAME%" in capitals) is filled in together with the
    // first placeholder found; a call that finds none leaves the document as it is.
    const std::string placeholder = toUpperAscii("%" + trimBlanks(token) + "%");
    if (m_html.text.containsExact(kConversationNamePlaceholder)) {
        // Filled in on a copy, so that returning below leaves both the text and the dirty flag
        // untouched.
        PlaceholderText updated = m_html.text;
        updated.replaceExact(kConversationNamePlaceholder,
                             conversationDisplayName(m_context.conversation));
        if (!updated.contains(placeholder)) {
            return;
        }
        m_html.text = std::move(updated);
    } else if (!m_html.text.contains(placeholder)) {
        return;
    }
    m_html.text.replaceIgnoreCase(placeholder, htmlText(cleaned));
    m_html.isText = true;
    m_html.raw.clear();
    m_html.dirty = true;
    m_html.changedBy = kProcedure;
}

void KeyDocumentWriter::FinishXMLMappingSection() {
    if (xmlExists()) {
        closeSection("FinishXMLMappingSection");
    }
}

// A menu without actions does not start the document: before the first ConstructKeyDocument of a
// new one, xmlExists() is false and nothing is added.
void KeyDocumentWriter::AddEmptySection(const std::string& menuName) {
    if (xmlExists()) {
        openSection(menuName, "AddEmptySection");
        closeSection("AddEmptySection");
    }
}

void KeyDocumentWriter::FinishXMLDocument() {
    if (xmlExists()) {
        appendXmlLine(xmlLine(0, "</ConversationKeyMap>"), "FinishXMLDocument");
    }
}

void KeyDocumentWriter::FinishHTMLDocument() {
    if (!htmlExists() || !m_context.generateHelp || !loadHtmlText()) {
        return;
    }
    const std::vector<std::string> unfilled =
        m_html.text.placeholders([](std::string_view token) { return isActionToken(token); });
    // With no action placeholder left the document is not touched, not even for a conversation
    // name still to be filled in.
    if (unfilled.empty()) {
        return;
    }
    // As a call that finds its placeholder, the conversation name is filled in with it.
    m_html.text.replaceExact(kConversationNamePlaceholder,
                             conversationDisplayName(m_context.conversation));
    for (const std::string& placeholder : unfilled) {
        m_html.text.replaceIgnoreCase(placeholder, "");
    }
    m_html.isText = true;
    m_html.raw.clear();
    m_html.dirty = true;
    m_html.changedBy = "FinishHTMLDocument";
}

bool KeyDocumentWriter::flushXml(FailureMode mode) {
    if (!m_xml.dirty) {
        if (m_xml.removeOld) {
            if (WriteResult r = deleteFile(*m_context.files, m_context.xmlPath); !r) {
                // Emptied before fail(), which may throw; otherwise the deletion would stay
                // pending and the destructor would try it again.
                m_xml = XmlState{};
                fail(mode, failures::PathFileAccessError, r.named(m_context.xmlPath).text(),
                     "DeleteXMLDocument");
                return false;
            }
            m_xml.removeOld = false;
        }
        return true;
    }
    std::string content;
    // Will point at m_xml.bytes or at `content`, so both must stay alive and unchanged until
    // replaceFile has returned.
    const std::string* bytes = nullptr;
    if (!prepareXml(mode, content, bytes)) {
        return false;
    }
    return finishXml(mode, replaceFile(*m_context.files, m_context.xmlPath, *bytes), content);
}

bool KeyDocumentWriter::prepareXml(FailureMode mode, std::string& content,
                                   const std::string*& bytes) {
    if (m_xml.removeOld) {
        // A forced delete clears a read-only old document out of the way; a failure is of no
        // harm, since the new content is whole and replaces it.
        deleteFile(*m_context.files, m_context.xmlPath);
        m_xml.removeOld = false;
    }
    if (m_xml.whole) {
        bytes = &m_xml.bytes;
        return true;
    }
    if (WriteResult r = readBytes(*m_context.files, m_context.xmlPath, content); !r) {
        return finishXml(mode, r, content);
    }
    // The file is replaced as a whole, so added lines need the old content in front: a file
    // holding A with B pending is written as AB.
    content += m_xml.bytes;
    bytes = &content;
    return true;
}

bool KeyDocumentWriter::finishXml(FailureMode mode, const WriteResult& r, std::string& content) {
    if (!r) {
        // Read before the reset, which sets changedBy back to an empty string.
        const char* procedure = m_xml.changedBy;
        // What is on disk now decides the next call, as it would for single calls.
        m_xml = XmlState{};
        fail(mode, failures::PathFileAccessError, r.named(m_context.xmlPath).text(), procedure);
        return false;
    }
    // Keeps what was just written, so a later flush adds to it in memory instead of reading the
    // file again.
    if (!m_xml.whole) {
        m_xml.bytes = std::move(content);
        m_xml.whole = true;
    }
    m_xml.dirty = false;
    return true;
}

bool KeyDocumentWriter::flushHtml(FailureMode mode) {
    if (!m_html.dirty) {
        if (m_html.removeOld) {
            if (WriteResult r = deleteFile(*m_context.files, m_htmlPath); !r) {
                m_html = HtmlState{};
                fail(mode, failures::PathFileAccessError, r.named(m_htmlPath).text(),
                     "CopyHTMLTemplate");
                return false;
            }
            m_html.removeOld = false;
        }
        return true;
    }
    // Declared here because prepareHtml may return a reference to it, which has to last until the
    // file is written.
    std::string encoded;
    const std::string& bytes = prepareHtml(encoded);
    return finishHtml(mode, replaceFile(*m_context.files, m_htmlPath, bytes));
}

const std::string& KeyDocumentWriter::prepareHtml(std::string& encoded) {
    if (m_html.removeOld) {
        deleteFile(*m_context.files, m_htmlPath);  // as for the XML document
        m_html.removeOld = false;
    }
    if (!m_html.isText) {
        return m_html.raw;
    }
    encoded = utf8ToUtf16LeWithBom(m_html.text.text());
    return encoded;
}

bool KeyDocumentWriter::finishHtml(FailureMode mode, const WriteResult& r) {
    if (!r) {
        const char* procedure = m_html.changedBy;
        m_html = HtmlState{};
        m_htmlWritten = false;
        fail(mode, failures::PathFileAccessError, r.named(m_htmlPath).text(), procedure);
        return false;
    }
    // textLoaded stays as it was: text already decoded serves later steps, while a template not
    // yet decoded is read back from the file when needed.
    m_htmlWritten = true;
    // The decoded text, when loaded, reads back unchanged from what was written.
    m_html.raw.clear();
    m_html.isText = false;
    m_html.dirty = false;
    return true;
}

bool KeyDocumentWriter::flush(FailureMode mode) {
    // Both files are tried even when the first fails; a thrown failure names the first.
    std::exception_ptr first;
    bool ok = true;
    const auto attempt = [&](const auto& step) {
        try {
            // step() stands first so that it runs even when `ok` is already false.
            ok = step() && ok;
        } catch (const Failure&) {
            ok = false;
            // A second failure is not thrown, but fail() has recorded it in m_failed. Exceptions
            // other than Failure are not held back and end the flush at once.
            if (!first) {
                first = std::current_exception();
            }
        }
    };
    if (m_xml.dirty && m_html.dirty) {
        // Written one after the other, each folder flushed once after both.
        std::string xmlContent;
        const std::string* xmlBytes = nullptr;
        bool xmlReady = false;
        // In Throw mode a failure leaves prepareXml before the assignment, so xmlReady stays false
        // and the XML document is not written.
        attempt([&] { return xmlReady = prepareXml(mode, xmlContent, xmlBytes); });
        if (xmlReady) {
            std::string encoded;
            const std::string& htmlBytes = prepareHtml(encoded);
            // Both contents are complete before either file is replaced. The results are taken in
            // the order of this list: 0 for the XML document, 1 for the HTML one.
            const std::vector<WriteResult> results = replaceEachFile(
                *m_context.files, {{m_context.xmlPath, xmlBytes}, {m_htmlPath, &htmlBytes}});
            attempt([&] { return finishXml(mode, results[0], xmlContent); });
            attempt([&] { return finishHtml(mode, results[1]); });
        } else {
            attempt([&] { return flushHtml(mode); });
        }
    } else {
        attempt([&] { return flushXml(mode); });
        attempt([&] { return flushHtml(mode); });
    }
    if (first) {
        std::rethrow_exception(first);
    }
    return ok;
}

void DeleteXMLDocument(const DocumentContext& context) {
    KeyDocumentWriter writer(context);
    writer.DeleteXMLDocument();
    writer.flush(KeyDocumentWriter::FailureMode::Throw);
}

void CopyHTMLTemplate(const DocumentContext& context) {
    KeyDocumentWriter writer(context);
    // A template that cannot be read throws here, before flush(); the writer's destructor then
    // still goes on to remove the old document.
    writer.CopyHTMLTemplate();
    writer.flush(KeyDocumentWriter::FailureMode::Throw);
}

void ConstructKeyDocument(const DocumentContext& context, const std::string& token,
                          const std::string& keys, const std::string& menuName,
                          bool firstInSection) {
    // A new writer knows nothing yet, so it takes existence and content from the disk. Without an
    // HTML file there, neither document is changed.
    KeyDocumentWriter writer(context);
    writer.ConstructKeyDocument(token, keys, menuName, firstInSection);
    writer.flush();
}

void FinishXMLMappingSection(const DocumentContext& context) {
    KeyDocumentWriter writer(context);
    writer.FinishXMLMappingSection();
    writer.flush();
}

void AddEmptySection(const DocumentContext& context, const std::string& menuName) {
    KeyDocumentWriter writer(context);
    writer.AddEmptySection(menuName);
    writer.flush();
}

void FinishXMLDocument(const DocumentContext& context) {
    KeyDocumentWriter writer(context);
    writer.FinishXMLDocument();
    writer.flush();
}

void FinishHTMLDocument(const DocumentContext& context) {
    KeyDocumentWriter writer(context);
    writer.FinishHTMLDocument();
    writer.flush();
}

}  // namespace tessary
