// GitHub Flavored Markdown through cmark-gfm; see gfm.h.
#include "document/gfm.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <cstdlib>
#include <cstring>

namespace tsuzuri {

namespace {

// The extensions that GitHub turns on for a README.md.
constexpr const char *kExtensions[] = {"autolink", "table", "strikethrough", "tagfilter",
                                       "tasklist"};

constexpr int kOptions = CMARK_OPT_DEFAULT;
// Footnote definitions are moved to the document's end as it is read, so
// only the page is read with them.
constexpr int kPageOptions = CMARK_OPT_DEFAULT | CMARK_OPT_FOOTNOTES;

void registerExtensions()
{
    // Registration fills a list shared by the whole process: once, from
    // whichever thread reads Markdown first.
    static const bool registered = [] {
        cmark_gfm_core_extensions_ensure_registered();
        return true;
    }();
    (void)registered;
}

} // namespace

GfmDocument::GfmDocument(QByteArrayView markdown, Reading reading)
    : options_(reading == Reading::Page ? kPageOptions : kOptions)
{
    registerExtensions();
    parser_ = cmark_parser_new(options_);
    if (!parser_)
        return;
    for (const char *name : kExtensions) {
        // The page's sanitiser drops what tagfilter would show as text.
        if (reading == Reading::Page && std::strcmp(name, "tagfilter") == 0)
            continue;
        if (cmark_syntax_extension *extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser_, extension);
    }
    cmark_parser_feed(parser_, markdown.data(), size_t(markdown.size()));
    root_ = cmark_parser_finish(parser_);
}

GfmDocument::~GfmDocument()
{
    if (root_)
        cmark_node_free(root_);
    if (parser_)
        cmark_parser_free(parser_);
}

QString GfmDocument::html() const
{
    if (!root_)
        return {};
    char *html = cmark_render_html(root_, options_ | CMARK_OPT_UNSAFE,
                                   cmark_parser_get_syntax_extensions(parser_));
    const QString text = QString::fromUtf8(html);
    std::free(html);
    return text;
}

QString gfmHtml(QByteArrayView markdown, GfmDocument::Reading reading)
{
    return GfmDocument(markdown, reading).html();
}

} // namespace tsuzuri
