/*
 * Turns an OpenDocument text template and a table of records into one document that holds a
 * filled-in copy of the body for each letter. merge takes content.xml out of the package,
 * mergeContent rewrites it, and the package then goes to the output device. The rewriting parses
 * the XML once into a flat vector of tokens, finds by index the stretch that makes up a letter,
 * plans the page break, and then streams what precedes the letters, the letters and the remainder
 * in that order. LetterWriter replays the stretch and carries the current record along, since one
 * letter may use up several records. Positions are indexes into the token vector, which therefore
 * must not change once it is read.
 */
#include "OdtMailMerge.h"

#include "OdfPackage.h"
#include "Q4Error.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>
#include <vector>

namespace {

// Elements and attributes are matched by namespace URI and local name, so a template that binds
// other prefixes to these URIs is read just the same.
const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kStyleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kFoNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kDrawNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kXmlNs = QStringLiteral("http://www.w3.org/XML/1998/namespace");

// The plain type is the beginning of the template type, so the two can only be told apart by
// comparing the whole text.
const QByteArray kTextMimeType = QByteArrayLiteral("application/vnd.oasis.opendocument.text");
const QByteArray kTextTemplateMimeType = QByteArrayLiteral("application/vnd.oasis.opendocument.text-template");

// Only a starting point: planPageBreak appends a number when the template already has an automatic
// style of this name.
const QString kBreakStyleBase = QStringLiteral("OrvelaMergeBreak");

// ------------------------------------------------------------ tokens

// One item of the XML as the reader gives it. The body is replayed once per
// letter, so the document is held as its items rather than re-read.
struct Token
{
    QXmlStreamReader::TokenType type = QXmlStreamReader::NoToken;
    QString namespaceUri;
    QString name; // local name of an element; target of a processing instruction
    QXmlStreamAttributes attributes;
    // Just the declarations made on this very element; writeStart repeats them in the same place.
    QXmlStreamNamespaceDeclarations namespaces;
    QString text;
    // Kept because CDATA is written back as CDATA and is not searched for placeholders.
    bool cdata = false;
    // Lets a walk jump over a whole subtree. It stays -1 for the other token types.
    qsizetype end = -1; // a start element: the index of its end element

    bool is(const QString& ns, QLatin1String local) const
    {
        return type == QXmlStreamReader::StartElement && namespaceUri == ns && name == local;
    }
    // A missing attribute gives the same empty string as an empty one; the callers treat both as
    // "no name".
    QString attribute(const QString& ns, QLatin1String local) const
    {
        return attributes.value(ns, local).toString();
    }
};

using Tokens = std::vector<Token>;

// Gives every rejected template the same error number; only the wording after the colon differs.
[[noreturn]] void raiseNoTextDocument(const QString& why)
{
    throw Q4Error(errInvalidProcedureCall, QStringLiteral("The template is no OpenDocument text: ") + why);
}

// Flattens the XML into tokens in document order. The caller gets either the complete list or an
// exception, never a partial one.
Tokens readTokens(const QByteArray& xml)
{
    Tokens tokens;
    // Indexes of the start elements still open, innermost last. For <a><b/></a> the tokens are
    // a=0, b=1, end of b=2, end of a=3, so b.end becomes 2 and a.end 3.
    std::vector<qsizetype> open;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        switch (type) {
        case QXmlStreamReader::StartElement: {
            Token token;
            token.type = type;
            token.namespaceUri = reader.namespaceUri().toString();
            token.name = reader.name().toString();
            token.attributes = reader.attributes();
            token.namespaces = reader.namespaceDeclarations();
            open.push_back(qsizetype(tokens.size()));
            tokens.push_back(std::move(token));
            break;
        }
        case QXmlStreamReader::EndElement: {
            Token token;
            token.type = type;
            // The size before the push is the index the end token is about to get, so this has to
            // come before push_back. The stack cannot be empty here, because the reader reports an
            // end element only for one that is open.
            tokens[open.back()].end = qsizetype(tokens.size());
            open.pop_back();
            tokens.push_back(std::move(token));
            break;
        }
        case QXmlStreamReader::Characters: {
            // One run of text is one item, however the reader cut it.
            if (!reader.isCDATA() && !tokens.empty() && tokens.back().type == type && !tokens.back().cdata) {
                // Placeholders are searched for within a single token, so text that arrives as
                // "{Na" and "me}" has to be joined or the name would not be found.
                tokens.back().text += reader.text();
                break;
            }
            Token token;
            token.type = type;
            token.text = reader.text().toString();
            token.cdata = reader.isCDATA();
            tokens.push_back(std::move(token));
            break;
        }
        case QXmlStreamReader::Comment: {
            Token token;
            token.type = type;
            token.text = reader.text().toString();
            tokens.push_back(std::move(token));
            break;
        }
        case QXmlStreamReader::ProcessingInstruction: {
            Token token;
            token.type = type;
            token.name = reader.processingInstructionTarget().toString();
            token.text = reader.processingInstructionData().toString();
            tokens.push_back(std::move(token));
            break;
        }
        default:
            // The declaration is written anew; a package's XML has no DTD.
            break;
        }
    }
    // The loop also ends at the first parse error, so the tokens are complete only once this check
    // has passed.
    if (reader.hasError())
        raiseNoTextDocument(QStringLiteral("content.xml line %1: %2").arg(reader.lineNumber()).arg(reader.errorString()));
    return tokens;
}

// The start elements directly inside the element at `parent`.
std::vector<qsizetype> childElements(const Tokens& tokens, qsizetype parent)
{
    std::vector<qsizetype> children;
    // The parent must be a start element; with any other token the end is -1 and the result is
    // empty.
    for (qsizetype i = parent + 1; i < tokens[parent].end; ++i) {
        if (tokens[i].type == QXmlStreamReader::StartElement) {
            children.push_back(i);
            // Goes to the child's end element, and the loop's own increment then moves on to its
            // next sibling, so nested elements are not listed.
            i = tokens[i].end;
        }
    }
    return children;
}

// Gives the first match among the direct children. An element of the same name deeper down does
// not count.
std::optional<qsizetype> findChild(const Tokens& tokens, qsizetype parent, const QString& ns, QLatin1String local)
{
    for (qsizetype child : childElements(tokens, parent)) {
        if (tokens[child].is(ns, local))
            return child;
    }
    return std::nullopt;
}

// ------------------------------------------------------------ writing

void writeStart(QXmlStreamWriter& writer, const Token& token, const QXmlStreamAttributes& attributes)
{
    // Declared before the element, the prefixes of the template are found
    // for the element itself and every element below.
    for (const QXmlStreamNamespaceDeclaration& declaration : token.namespaces) {
        if (declaration.prefix().isEmpty())
            writer.writeDefaultNamespace(declaration.namespaceUri().toString());
        else
            writer.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
    }
    // The writer looks up the prefix that is in scope for the URI, which is why a token stores no
    // prefix.
    writer.writeStartElement(token.namespaceUri, token.name);
    // The attributes come from the caller rather than the token, so that a later letter or the
    // break style can pass changed ones while the token stays as it was read.
    writer.writeAttributes(attributes);
}

void writeToken(QXmlStreamWriter& writer, const Token& token)
{
    switch (token.type) {
    case QXmlStreamReader::StartElement:
        writeStart(writer, token, token.attributes);
        break;
    case QXmlStreamReader::EndElement:
        // An end token carries no name: the writer closes its innermost open element, so start and
        // end tokens must be passed in matching order.
        writer.writeEndElement();
        break;
    case QXmlStreamReader::Characters:
        if (token.cdata)
            writer.writeCDATA(token.text);
        else
            writer.writeCharacters(token.text);
        break;
    case QXmlStreamReader::Comment:
        writer.writeComment(token.text);
        break;
    case QXmlStreamReader::ProcessingInstruction:
        writer.writeProcessingInstruction(token.name, token.text);
        break;
    default:
        break;
    }
}

// Copies the half-open range [from, to); equal bounds write nothing. The range need not be
// balanced in itself: the last stretch of mergeContent closes elements that an earlier one opened.
void writeTokens(QXmlStreamWriter& writer, const Tokens& tokens, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        writeToken(writer, tokens[i]);
}

// Characters that XML cannot hold at all (control characters, lone
// surrogates, U+FFFE and U+FFFF) are dropped from values.
QString xmlSafe(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The two halves of a proper pair are kept together. The increment consumes the low half,
        // which would be dropped as a lone surrogate if it got a turn of its own.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe.append(c).append(text.at(++i));
            continue;
        }
        const char16_t u = c.unicode();
        // Below 0x20, XML 1.0 allows only tab, line feed and carriage return. "A", U+0001, "B"
        // comes out as "AB".
        const bool allowed = (u >= 0x20 && !c.isSurrogate() && u != 0xFFFE && u != 0xFFFF) || u == '\t'
                             || u == '\n' || u == '\r';
        if (allowed)
            safe.append(c);
    }
    return safe;
}

// A value as the text of a paragraph: the word processor reads a line break
// or a tab in plain text as a blank and a run of blanks as one, so those
// become the elements that keep them.
void writeParagraphText(QXmlStreamWriter& writer, const QString& value)
{
    // Filtering comes first, so that two blanks with a dropped control character between them are
    // counted below as one run.
    const QString text = xmlSafe(value);
    QString run;
    // Ordinary characters gather in the run and must be flushed before an element is written, or
    // the element would land ahead of the text that precedes it.
    const auto flush = [&] {
        if (!run.isEmpty())
            writer.writeCharacters(run);
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A carriage return with its line feed is one break, so the line feed is skipped here.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            flush();
            writer.writeEmptyElement(kTextNs, QStringLiteral("line-break"));
        } else if (c == QLatin1Char('\t')) {
            flush();
            writer.writeEmptyElement(kTextNs, QStringLiteral("tab"));
        } else if (c == QLatin1Char(' ')) {
            qsizetype blanks = 1;
            while (i + blanks < text.size() && text.at(i + blanks) == QLatin1Char(' '))
                ++blanks;
            // The first blank goes out as plain text and only the others are counted: "a", three
            // blanks, "b" becomes "a ", then text:s with c="2", then "b".
            run.append(c);
            if (blanks > 1) {
                flush();
                writer.writeEmptyElement(kTextNs, QStringLiteral("s"));
                writer.writeAttribute(kTextNs, QStringLiteral("c"), QString::number(blanks - 1));
            }
            // The loop's increment accounts for the last blank of the run.
            i += blanks - 1;
        } else {
            run.append(c);
        }
    }
    flush();
}

// Text outside paragraphs (a picture's title, say) takes no elements.
void writePlainText(QXmlStreamWriter& writer, const QString& value)
{
    QString text = xmlSafe(value);
    // The pair has to be replaced before the single characters, or one Windows line break would
    // leave two blanks.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    writer.writeCharacters(text);
}

// ------------------------------------------------------------ the template

// Items of the body that a document holds once: declarations before the
// text and the table and form settings of the document.
bool isBodyDeclaration(const Token& token)
{
    // The suffix covers a whole family, such as text:variable-decls and text:sequence-decls.
    if (token.namespaceUri == kTextNs)
        return token.name.endsWith(QLatin1String("-decls")) || token.name == QLatin1String("tracked-changes")
               || token.name == QLatin1String("alphabetical-index-auto-mark-file");
    if (token.namespaceUri == kTableNs)
        return token.name == QLatin1String("calculation-settings") || token.name == QLatin1String("content-validations")
               || token.name == QLatin1String("label-ranges") || token.name == QLatin1String("named-expressions")
               || token.name == QLatin1String("database-ranges") || token.name == QLatin1String("data-pilot-tables")
               || token.name == QLatin1String("consolidation") || token.name == QLatin1String("dde-links");
    return token.namespaceUri == kOfficeNs && token.name == QLatin1String("forms");
}

// Where things are in the template's content.xml.
struct TemplateLayout
{
    qsizetype officeText = -1;      // the office:text element
    qsizetype automaticStyles = -1; // office:automatic-styles, -1 when there is none
    qsizetype body = -1;            // office:body
    qsizetype letterBegin = -1;     // the items repeated per letter: [letterBegin, letterEnd)
    qsizetype letterEnd = -1;
    qsizetype firstElement = -1;    // the letter's first element, -1 when it has none
};

// Requires the path document-content, body, text and raises an error where it breaks off. The
// automatic styles are optional.
TemplateLayout findLayout(const Tokens& tokens)
{
    TemplateLayout layout;
    // The root has to be token 0, because the lookups below use 0 as the parent.
    if (tokens.empty() || !tokens.front().is(kOfficeNs, QLatin1String("document-content")))
        raiseNoTextDocument(QStringLiteral("content.xml has no document content"));
    const std::optional<qsizetype> styles = findChild(tokens, 0, kOfficeNs, QLatin1String("automatic-styles"));
    const std::optional<qsizetype> body = findChild(tokens, 0, kOfficeNs, QLatin1String("body"));
    if (!body)
        raiseNoTextDocument(QStringLiteral("content.xml has no body"));
    const std::optional<qsizetype> text = findChild(tokens, *body, kOfficeNs, QLatin1String("text"));
    if (!text)
        raiseNoTextDocument(QStringLiteral("the body holds no text"));
    layout.automaticStyles = styles.value_or(-1);
    layout.body = *body;
    layout.officeText = *text;

    // The letter runs from the first item that is no declaration to the end
    // of the last one, blanks and comments between them included.
    const std::vector<qsizetype> children = childElements(tokens, *text);
    // With office:text at 10, a declaration at 11 to 14, paragraphs at 15 to 17 and 18 to 20 and
    // the closing token at 21, the letter becomes [15, 21).
    for (qsizetype child : children) {
        if (isBodyDeclaration(tokens[child]))
            continue;
        if (layout.letterBegin < 0) {
            layout.letterBegin = child;
            layout.firstElement = child;
        }
        // Overwritten by each further letter element, so the last one decides. Declarations after
        // it stay outside the range and are written once.
        layout.letterEnd = tokens[child].end + 1;
    }
    // A body with nothing but declarations, or nothing at all, gets an empty range just before the
    // end of office:text, so the copying before and after it still covers every token.
    if (layout.letterBegin < 0) {
        layout.letterBegin = tokens[*text].end;
        layout.letterEnd = tokens[*text].end;
    }
    return layout;
}

// Collects the names of all direct children whatever their family, so that a new name can steer
// clear of every one of them.
QSet<QString> automaticStyleNames(const Tokens& tokens, qsizetype automaticStyles)
{
    QSet<QString> names;
    if (automaticStyles < 0)
        return names;
    for (qsizetype child : childElements(tokens, automaticStyles))
        names.insert(tokens[child].attribute(kStyleNs, QLatin1String("name")));
    return names;
}

// The family is compared too, since styles of different families may share a name. A name that
// belongs to a common style is not found, as those are not kept among the automatic styles.
std::optional<qsizetype> automaticParagraphStyle(const Tokens& tokens, qsizetype automaticStyles, const QString& name)
{
    if (automaticStyles < 0 || name.isEmpty())
        return std::nullopt;
    for (qsizetype child : childElements(tokens, automaticStyles)) {
        const Token& style = tokens[child];
        if (style.is(kStyleNs, QLatin1String("style")) && style.attribute(kStyleNs, QLatin1String("name")) == name
            && style.attribute(kStyleNs, QLatin1String("family")) == QLatin1String("paragraph"))
            return child;
    }
    return std::nullopt;
}

// Replaces the value in place, or appends the attribute when it is absent. Appending blindly could
// put the same attribute on an element twice, which is not well-formed XML.
QXmlStreamAttributes withAttribute(const QXmlStreamAttributes& attributes, const QString& ns, const QString& local,
                                   const QString& value)
{
    QXmlStreamAttributes changed;
    bool replaced = false;
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (attribute.namespaceUri() == ns && attribute.name() == local) {
            changed.append(ns, local, value);
            replaced = true;
        } else {
            changed.append(attribute);
        }
    }
    if (!replaced)
        changed.append(ns, local, value);
    return changed;
}

// How the second and later letters begin on a new page: their first
// paragraph takes a copy of its own style that breaks the page before it
// (formatting unchanged), or, when the letter begins with something other
// than a paragraph (a table, a list), an empty paragraph that breaks the
// page is put in front of it.
struct PageBreak
{
    QString styleName;
    // Also false when the letter has no element; LetterWriter then writes the extra paragraph.
    bool styleOfFirstParagraph = false;
    std::optional<qsizetype> copiedStyle; // automatic style of the first paragraph
    QString parentStyle;                  // its common style otherwise
};

// Only decides; writeBreakStyle later writes the style and LetterWriter applies its name.
PageBreak planPageBreak(const Tokens& tokens, const TemplateLayout& layout)
{
    PageBreak plan;
    const QSet<QString> taken = automaticStyleNames(tokens, layout.automaticStyles);
    plan.styleName = kBreakStyleBase;
    // If the base name is taken, the base with 2 appended is tried, then 3, until one is free.
    for (int n = 2; taken.contains(plan.styleName); ++n)
        plan.styleName = kBreakStyleBase + QString::number(n);

    if (layout.firstElement < 0)
        return plan;
    const Token& first = tokens[layout.firstElement];
    plan.styleOfFirstParagraph = first.is(kTextNs, QLatin1String("p")) || first.is(kTextNs, QLatin1String("h"));
    if (!plan.styleOfFirstParagraph)
        return plan;
    const QString style = first.attribute(kTextNs, QLatin1String("style-name"));
    // OpenDocument does not let an automatic style be a parent, so such a style has to be copied.
    // A common style can be inherited from and is merely named. A paragraph without a style name
    // leaves both fields empty.
    plan.copiedStyle = automaticParagraphStyle(tokens, layout.automaticStyles, style);
    if (!plan.copiedStyle)
        plan.parentStyle = style;
    return plan;
}

// Writes into whatever element is open, so the caller must have the automatic styles open at this
// moment.
void writeBreakStyle(QXmlStreamWriter& writer, const Tokens& tokens, const PageBreak& plan)
{
    if (plan.copiedStyle) {
        const Token& style = tokens[*plan.copiedStyle];
        writeStart(writer, style, withAttribute(style.attributes, kStyleNs, QStringLiteral("name"), plan.styleName));
        const std::optional<qsizetype> properties =
            findChild(tokens, *plan.copiedStyle, kStyleNs, QLatin1String("paragraph-properties"));
        // The paragraph's properties come before its text properties.
        if (!properties) {
            writer.writeEmptyElement(kStyleNs, QStringLiteral("paragraph-properties"));
            writer.writeAttribute(kFoNs, QStringLiteral("break-before"), QStringLiteral("page"));
        }
        for (qsizetype i = *plan.copiedStyle + 1; i < style.end; ++i) {
            // Only the start tag is exchanged; the element's children and its end token follow
            // through the loop as usual. A break-before value already present is overwritten.
            if (properties && i == *properties) {
                writeStart(writer, tokens[i],
                           withAttribute(tokens[i].attributes, kFoNs, QStringLiteral("break-before"),
                                         QStringLiteral("page")));
                continue;
            }
            writeToken(writer, tokens[i]);
        }
        // The loop stops short of the style's own end token, so the copy is closed here.
        writer.writeEndElement();
        return;
    }
    // Reached when there is no automatic style to copy. Apart from the page break, the formatting
    // comes from the parent, if there is one.
    writer.writeStartElement(kStyleNs, QStringLiteral("style"));
    writer.writeAttribute(kStyleNs, QStringLiteral("name"), plan.styleName);
    writer.writeAttribute(kStyleNs, QStringLiteral("family"), QStringLiteral("paragraph"));
    if (!plan.parentStyle.isEmpty())
        writer.writeAttribute(kStyleNs, QStringLiteral("parent-style-name"), plan.parentStyle);
    writer.writeEmptyElement(kStyleNs, QStringLiteral("paragraph-properties"));
    writer.writeAttribute(kFoNs, QStringLiteral("break-before"), QStringLiteral("page"));
    writer.writeEndElement();
}

// ------------------------------------------------------------ letters

// Attributes whose values must be unique in a document, or that refer to
// such a value, by the element that carries them.
bool isUniqueName(const Token& element, const QXmlStreamAttribute& attribute)
{
    const QStringView ns = attribute.namespaceUri();
    const QStringView local = attribute.name();
    if (ns == kXmlNs && local == QLatin1String("id"))
        return true;
    if (ns == kDrawNs && local == QLatin1String("name"))
        return true;
    // table:name also occurs on elements other than tables, and those keep their value.
    if (ns == kTableNs && local == QLatin1String("name"))
        return element.namespaceUri == kTableNs && element.name == QLatin1String("table");
    if (ns != kTextNs)
        return false;
    // References must change along with their targets: in the second letter a bookmark "b1" and a
    // reference to it both become "b1_2", so the reference stays within its own letter.
    if (local == QLatin1String("ref-name") || local == QLatin1String("continue-list"))
        return true;
    if (local == QLatin1String("id"))
        return element.namespaceUri == kTextNs && element.name == QLatin1String("note");
    // On other text elements, such as variable fields, text:name refers to a declaration that is
    // written once for all letters, so it must stay as it is.
    if (local == QLatin1String("name") && element.namespaceUri == kTextNs) {
        static const QSet<QString> named = {
            QStringLiteral("section"),          QStringLiteral("bookmark"),
            QStringLiteral("bookmark-start"),   QStringLiteral("bookmark-end"),
            QStringLiteral("reference-mark"),   QStringLiteral("reference-mark-start"),
            QStringLiteral("reference-mark-end"),
        };
        return named.contains(element.name);
    }
    return false;
}

// Replays the letter's tokens, filling in values on the way. One object serves all letters of a
// document; it holds references, so the writer, the tokens and the records must outlive it.
class LetterWriter
{
public:
    LetterWriter(QXmlStreamWriter& writer, const Tokens& tokens, const OdtMailMerge::Records& records)
        : m_writer(writer), m_tokens(tokens), m_records(records)
    {
        // Trimmed and case-folded just as columnOf does with the name it looks up, so a column "
        // NAME " is found by {name}. The two must be changed together.
        for (int i = 0; i < records.columns.size(); ++i)
            m_columnIndex.insert(records.columns.at(i).trimmed().toCaseFolded(), i);
    }

    // Writes one letter from the record `row` on; returns the record after
    // the last one it used.
    qsizetype write(qsizetype letter, qsizetype row, const TemplateLayout& layout, const PageBreak& pageBreak)
    {
        m_letter = letter;
        m_row = row;
        m_parents.clear();
        // The first letter needs no break. When the letter starts with a paragraph or heading, the
        // break comes from that element's style instead.
        if (letter > 0 && !pageBreak.styleOfFirstParagraph) {
            m_writer.writeEmptyElement(kTextNs, QStringLiteral("p"));
            m_writer.writeAttribute(kTextNs, QStringLiteral("style-name"), pageBreak.styleName);
        }
        for (qsizetype i = layout.letterBegin; i < layout.letterEnd; ++i) {
            const Token& token = m_tokens[i];
            switch (token.type) {
            case QXmlStreamReader::StartElement:
                // writeElement may handle a whole subtree and then returns its end index, from
                // which the loop goes on. The break style is passed only for the first element of
                // a later letter.
                i = writeElement(i, letter > 0 && i == layout.firstElement && pageBreak.styleOfFirstParagraph
                                        ? pageBreak.styleName
                                        : QString());
                break;
            case QXmlStreamReader::EndElement:
                // Matches the push in writeElement. Fields that were replaced whole have neither
                // pushed nor let their end token reach this point.
                m_parents.pop_back();
                m_writer.writeEndElement();
                break;
            case QXmlStreamReader::Characters:
                if (token.cdata)
                    m_writer.writeCDATA(token.text);
                else
                    writeWithPlaceholders(token.text);
                break;
            default:
                writeToken(m_writer, token);
                break;
            }
        }
        // m_row may have moved during the letter. With five records and one "next record" field
        // the letters start at rows 0, 2 and 4, and the last call returns 6, which ends the
        // caller's loop.
        return m_row + 1;
    }

private:
    // Writes the start of the element, or the whole field that stands in for
    // it; returns the index of the last item handled.
    qsizetype writeElement(qsizetype index, const QString& breakStyle)
    {
        const Token& token = m_tokens[index];
        if (token.namespaceUri == kTextNs) {
            if (token.name == QLatin1String("database-display")) {
                const int column = columnOf(token.attribute(kTextNs, QLatin1String("column-name")));
                // For an unknown column the code falls through and copies the field as the
                // template has it, content included.
                if (column >= 0) {
                    writeValue(value(column));
                    return token.end;
                }
            } else if (token.name == QLatin1String("database-next")) {
                // Takes effect at once: fields later in the same letter read the next record. The
                // index may run past the last row, which value allows for.
                ++m_row;
                return token.end;
            } else if (token.name == QLatin1String("database-row-select")) {
                // Record choice by condition is the query's business.
                return token.end;
            } else if (token.name == QLatin1String("database-row-number")) {
                // Rows count from 0 and the number shown from 1. It follows any "next record"
                // field earlier in the letter.
                writeValue(QString::number(m_row + 1));
                return token.end;
            }
        }
        // The first letter keeps the template's names, so a merge with a single letter leaves them
        // unchanged.
        QXmlStreamAttributes attributes = m_letter > 0 ? renamed(token) : token.attributes;
        if (!breakStyle.isEmpty())
            attributes = withAttribute(attributes, kTextNs, QStringLiteral("style-name"), breakStyle);
        writeStart(m_writer, token, attributes);
        // Only elements really written are recorded, so for a replaced field the innermost parent
        // is still the element around it.
        m_parents.push_back(index);
        return index;
    }

    QXmlStreamAttributes renamed(const Token& token) const
    {
        QXmlStreamAttributes attributes;
        // The second letter has index 1 and gets "_2", the third gets "_3".
        const QString suffix = QLatin1Char('_') + QString::number(m_letter + 1);
        for (const QXmlStreamAttribute& attribute : token.attributes) {
            if (isUniqueName(token, attribute) && !attribute.value().isEmpty()) {
                attributes.append(attribute.namespaceUri().toString(), attribute.name().toString(),
                                  attribute.value().toString() + suffix);
            } else {
                attributes.append(attribute);
            }
        }
        return attributes;
    }

    void writeWithPlaceholders(const QString& text)
    {
        // A name has 1 to 64 characters and holds no line break and none of its own kind of
        // delimiter. In "{a {b}" it is therefore {b} that matches.
        static const QRegularExpression placeholder(
            QStringLiteral("\u00AB([^\u00AB\u00BB\\r\\n]{1,64})\u00BB|\\{([^{}\\r\\n]{1,64})\\}"));
        // End of the text already written. With a column Name, "Dear {Name}, {x}!" writes "Dear ",
        // then the value, and sets this to 11; {x} is no column, so ", {x}!" follows as the tail.
        qsizetype written = 0;
        QRegularExpressionMatchIterator matches = placeholder.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            // Group 1 belongs to the guillemets and group 2 to the braces; just one of them takes
            // part in a match.
            const QString name = match.capturedLength(1) > 0 ? match.captured(1) : match.captured(2);
            const int column = columnOf(name);
            // Leaving the position alone is what keeps an unknown name in the text: it goes out
            // with the next piece or the tail.
            if (column < 0)
                continue;
            if (match.capturedStart() > written)
                m_writer.writeCharacters(text.mid(written, match.capturedStart() - written));
            // The value goes straight to the writer and is not searched again, so braces inside a
            // value stay as they are.
            writeValue(value(column));
            written = match.capturedEnd();
        }
        if (written < text.size())
            m_writer.writeCharacters(text.mid(written));
    }

    void writeValue(const QString& text)
    {
        if (inParagraphText())
            writeParagraphText(m_writer, text);
        else
            writePlainText(m_writer, text);
    }

    // Looks at the innermost open element only. Inside text:span this is true; inside a picture's
    // svg:title it is false, and the value then has to do without child elements.
    bool inParagraphText() const
    {
        return !m_parents.empty() && m_tokens[m_parents.back()].namespaceUri == kTextNs;
    }

    // Gives -1 for a name that is no column, which the callers take as "leave the template's
    // text".
    int columnOf(const QString& name) const
    {
        return m_columnIndex.value(name.trimmed().toCaseFolded(), -1);
    }

    // A "next record" past the last record leaves the fields empty.
    QString value(int column) const
    {
        if (m_row < 0 || m_row >= m_records.rows.size())
            return QString();
        // A row shorter than the list of columns gives an empty text for the cells it lacks.
        return m_records.rows.at(m_row).value(column);
    }

    QXmlStreamWriter& m_writer;
    const Tokens& m_tokens;
    const OdtMailMerge::Records& m_records;
    QHash<QString, int> m_columnIndex; // first column of each name
    // Token indexes of the elements open within the current letter, innermost last.
    std::vector<qsizetype> m_parents;
    qsizetype m_letter = 0;
    // The current record, counted from 0; write sets it at the start of a letter and "next record"
    // fields advance it.
    qsizetype m_row = 0;
};

} // namespace

QByteArray OdtMailMerge::mergeContent(const QByteArray& contentXml, const Records& records)
{
    // Without a row the letter loop below would not run once, and the result would be a document
    // without a letter.
    if (records.rows.isEmpty())
        throw Q4Error(errInvalidProcedureCall, QStringLiteral("A mail merge needs at least one record"));
    // Template errors are raised in these steps, before any output is produced.
    const Tokens tokens = readTokens(contentXml);
    const TemplateLayout layout = findLayout(tokens);
    const PageBreak pageBreak = planPageBreak(tokens, layout);
    // Counts records rather than letters, because how many letters there will be shows only as the
    // "next record" fields are replayed, after the styles have been written.
    const bool severalLetters = records.rows.size() > 1;

    QByteArray merged;
    QXmlStreamWriter writer(&merged);
    // Indentation would add blanks and line breaks to the text of the document.
    writer.setAutoFormatting(false);
    writer.writeStartDocument();

    // At -1 the comparison in the loop never holds. Otherwise the new style is written just before
    // the end token of the automatic styles and so becomes their last child.
    const qsizetype stylesEnd = layout.automaticStyles >= 0 ? tokens[layout.automaticStyles].end : -1;
    for (qsizetype i = 0; i <= layout.officeText; ++i) {
        if (severalLetters && i == stylesEnd)
            writeBreakStyle(writer, tokens, pageBreak);
        // Without automatic styles the element is made here, right before office:body, because the
        // format wants the styles ahead of the body.
        if (severalLetters && layout.automaticStyles < 0 && i == layout.body) {
            writer.writeStartElement(kOfficeNs, QStringLiteral("automatic-styles"));
            writeBreakStyle(writer, tokens, pageBreak);
            writer.writeEndElement();
        }
        writeToken(writer, tokens[i]);
    }

    // The office:text element is open by now; these are the declarations ahead of the letter,
    // written once.
    writeTokens(writer, tokens, layout.officeText + 1, layout.letterBegin);
    LetterWriter letters(writer, tokens, records);
    qsizetype row = 0;
    // Each call returns at least one row further on, so the loop ends.
    for (qsizetype letter = 0; row < records.rows.size(); ++letter)
        row = letters.write(letter, row, layout, pageBreak);
    // Starts with whatever follows the letter inside office:text and goes on through the closing
    // tokens of the elements opened above.
    writeTokens(writer, tokens, layout.letterEnd, qsizetype(tokens.size()));
    writer.writeEndDocument();
    return merged;
}

// The device is touched only by the last step, so a template that is rejected or fails to merge
// leaves it as it was.
void OdtMailMerge::merge(const QString& templatePath, const Records& records, QIODevice& output)
{
    OdfPackage package = OdfPackage::read(templatePath);
    // Trimmed so that a line break at the end does not spoil the comparison. A package without
    // this entry gives an empty text and is let through, to be judged by its content.xml.
    const QByteArray mimeType = package.file(QStringLiteral("mimetype")).trimmed();
    if (!mimeType.isEmpty() && mimeType != kTextMimeType && mimeType != kTextTemplateMimeType)
        raiseNoTextDocument(QString::fromLatin1(mimeType));
    if (!package.contains(QStringLiteral("content.xml")))
        raiseNoTextDocument(QStringLiteral("the package has no content.xml"));

    package.setFile(QStringLiteral("content.xml"),
                    mergeContent(package.file(QStringLiteral("content.xml")), records));
    // A template's letters are a document of their own, not a template.
    if (mimeType == kTextTemplateMimeType) {
        package.setFile(QStringLiteral("mimetype"), kTextMimeType);
        QByteArray manifest = package.file(QStringLiteral("META-INF/manifest.xml"));
        // The manifest states the document's media type as well, and it has to agree with the
        // mimetype entry.
        manifest.replace(kTextTemplateMimeType, kTextMimeType);
        package.setFile(QStringLiteral("META-INF/manifest.xml"), manifest);
    }
    package.write(output);
}
