#pragma once

// GitHub Flavored Markdown as the site that shows a README.md reads it:
// cmark-gfm, the reader and renderer GitHub publishes, with the extensions
// the site turns on (autolink, table, strikethrough, tagfilter, tasklist).
// Everything in the program that reads Markdown reads it through here, so
// that the preview, Finish and the tests agree with the site.

#include <QByteArrayView>
#include <QString>

struct cmark_node;
struct cmark_parser;

namespace tsuzuri {

/// A Markdown text read by cmark-gfm with GitHub's extensions.
class GfmDocument
{
public:
    /// Reads @p markdown (UTF-8). Invalid bytes read as U+FFFD, as cmark-gfm
    /// reads them.
    explicit GfmDocument(QByteArrayView markdown);
    ~GfmDocument();
    GfmDocument(const GfmDocument &) = delete;
    GfmDocument &operator=(const GfmDocument &) = delete;

    /// The document node; null only when cmark-gfm ran out of memory. Its
    /// nodes stay valid while this object lives.
    cmark_node *root() const { return root_; }
    /// The HTML that cmark-gfm writes for the document, raw HTML passed on
    /// (as the site passes it on to its sanitiser) except what the tagfilter
    /// extension disarms.
    QString html() const;

private:
    cmark_parser *parser_ = nullptr;
    cmark_node *root_ = nullptr;
};

/// The HTML for @p markdown, as GfmDocument::html() writes it.
QString gfmHtml(QByteArrayView markdown);

} // namespace tsuzuri
