#pragma once

// GitHub Flavored Markdown as the site that shows a README.md reads it:
// cmark-gfm, the reader and renderer GitHub publishes, with the extensions
// the site turns on (autolink, table, strikethrough, tagfilter, tasklist).
// Everything in the program that reads Markdown reads it through here, so
// that the preview, Finish and the tests agree with the site. The page the
// preview shows is read with the site's footnotes too (GfmDocument::Reading).

#include <QByteArrayView>
#include <QString>

struct cmark_node;
struct cmark_parser;

namespace tsuzuri {

/// A Markdown text read by cmark-gfm with GitHub's extensions.
class GfmDocument
{
public:
    /// What the document is read for.
    enum class Reading {
        /// Its blocks where the file holds them: footnote definitions stay
        /// where they stand, as the read-me's sections need them.
        Structure,
        /// The page the site shows: footnotes gathered at the foot with
        /// their back links, and raw HTML passed on whole, the tags the
        /// tagfilter extension would disarm too, for a sanitiser to drop
        /// with their content (the site's sanitiser drops them).
        Page,
    };

    /// Reads @p markdown (UTF-8). Invalid bytes read as U+FFFD, as cmark-gfm
    /// reads them.
    explicit GfmDocument(QByteArrayView markdown, Reading reading = Reading::Structure);
    ~GfmDocument();
    GfmDocument(const GfmDocument &) = delete;
    GfmDocument &operator=(const GfmDocument &) = delete;

    /// The document node; null only when cmark-gfm ran out of memory. Its
    /// nodes stay valid while this object lives.
    cmark_node *root() const { return root_; }
    /// The HTML that cmark-gfm writes for the document, raw HTML passed on
    /// (as the site passes it on to its sanitiser) except, when read for its
    /// structure, what the tagfilter extension disarms.
    QString html() const;

private:
    int options_ = 0;
    cmark_parser *parser_ = nullptr;
    cmark_node *root_ = nullptr;
};

/// The HTML for @p markdown, as GfmDocument::html() writes it.
QString gfmHtml(QByteArrayView markdown,
                GfmDocument::Reading reading = GfmDocument::Reading::Structure);

} // namespace tsuzuri
