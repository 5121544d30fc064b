#pragma once

// The page that the code hosting site shows for a README.md, as HTML that
// Qt's rich text (QTextBrowser) draws: cmark-gfm's HTML with the site's
// footnotes, the raw HTML passed through the site's allow-list, and the
// site's look (ruled tables, tinted code, quote bars, alerts, task boxes)
// written in the HTML forms Qt draws rather than in CSS it ignores.

#include <QByteArrayView>
#include <QString>
#include <QUrl>

namespace tsuzuri {

/// The page for @p markdown (UTF-8), for a QTextBrowser given
/// sitePageStyleSheet(). Raw HTML keeps only the tags and attributes the
/// site keeps; what the site strips (link, meta, style, script, iframe and
/// their kind, event handlers, style attributes) is dropped, the elements
/// whose content is code or hidden with their content, so that no tag can
/// take the rest of the page with it. A link keeps its target only for
/// http, https, mailto and addresses within the page or the read-me's
/// folder; a picture from anywhere but the read-me's folder (an address
/// with a scheme, or starting "//") is its alternative text, so that
/// showing the page never fetches anything.
QString sitePageHtml(QByteArrayView markdown);

/// The style sheet that the page is drawn with
/// (QTextDocument::setDefaultStyleSheet()): the fixed-pitch faces of code
/// and the site's colours.
QString sitePageStyleSheet();

/// Whether a click on a link to @p address (as the page holds it) may hand
/// it to the user's browser or mail program: http, https and mailto only.
bool opensOutside(const QUrl &address);

} // namespace tsuzuri
