// The reports of the commands for scripts; see scriptreport.h.
#include "app/scriptreport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace tsuzuri {

// Prints the same finding records as GitHub annotations or as JSON lines. Both githubReport() and
// jsonReport() take their wording from findingMessage(), so the reports cannot drift apart.
// Escaping is left to the last step of each format, so the records and messages hold plain text.
// Each annotation and each JSON object ends with a line end, so results can be joined or written
// as they are.
QString findingMessage(const ScriptFinding &finding)
{
    QString message;
    if (finding.field.isEmpty()) {
        message = u"ヘッダの欄のほかにも変わる所があります（この行から）"_s;
    } else {
        const QString name = finding.label.isEmpty() ? finding.field : finding.label;
        // The three values go in with one arg() call, so a "%2" inside a read-me's value is not
        // taken for a placeholder.
        message = u"%1: Read Meは「%2」、正しくは「%3」"_s.arg(name, finding.readmeValue,
                                                               finding.expected);
    }
    if (!finding.source.isEmpty())
        message += u"（%1）"_s.arg(finding.source);
    return message;
}

QString githubEscapedMessage(const QString &message)
{
    QString escaped = message;
    // The percent sign first, so that the escapes made after it stay.
    escaped.replace(u'%', u"%25"_s);
    escaped.replace(u'\r', u"%0D"_s);
    escaped.replace(u'\n', u"%0A"_s);
    return escaped;
}

QString githubEscapedProperty(const QString &value)
{
    // The message's escapes come first; the other way round, the "%3A" made from a colon would
    // turn into "%253A".
    QString escaped = githubEscapedMessage(value);
    escaped.replace(u':', u"%3A"_s);
    escaped.replace(u',', u"%2C"_s);
    return escaped;
}

QString githubAnnotation(const QString &file, int line, const QString &message)
{
    QStringList properties;
    if (!file.isEmpty())
        properties << u"file="_s + githubEscapedProperty(file);
    // A line number means nothing without its file, so it needs both.
    if (!file.isEmpty() && line > 0)
        properties << u"line=%1"_s.arg(line);
    properties << u"title=TSUZURI"_s;
    return u"::error "_s + properties.join(u',') + u"::"_s + githubEscapedMessage(message) + u'\n';
}

QString githubReport(const ScriptFileReport &report)
{
    QString text;
    // The runner takes paths with forward slashes on every system.
    if (!report.error.isEmpty())
        text += githubAnnotation(QDir::fromNativeSeparators(report.file), 0, report.error);
    for (const ScriptFinding &finding : report.findings)
        text += githubAnnotation(QDir::fromNativeSeparators(finding.file), finding.line,
                                 findingMessage(finding));
    return text;
}

QString jsonReport(const ScriptFileReport &report)
{
    // QJsonObject sorts its keys, so the order of the inserts does not show in the output.
    QJsonObject object;
    object.insert(u"path"_s, report.file);
    object.insert(u"status"_s, report.status);
    object.insert(u"changed"_s, report.changed);
    object.insert(u"written"_s, report.written);
    if (!report.error.isEmpty())
        object.insert(u"error"_s, report.error);
    QJsonArray findings;
    for (const ScriptFinding &finding : report.findings) {
        QJsonObject one;
        // The key is present either way; a finding without a line gets null, not 0.
        if (finding.line > 0)
            one.insert(u"line"_s, finding.line);
        else
            one.insert(u"line"_s, QJsonValue::Null);
        one.insert(u"field"_s, finding.field);
        one.insert(u"label"_s, finding.label);
        one.insert(u"readme"_s, finding.readmeValue);
        one.insert(u"expected"_s, finding.expected);
        if (!finding.source.isEmpty())
            one.insert(u"source"_s, finding.source);
        one.insert(u"message"_s, findingMessage(finding));
        findings.append(one);
    }
    object.insert(u"findings"_s, findings);
    // Compact output has no line breaks, and those inside strings are escaped, so one report stays
    // one line.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n';
}

// Carries no "path" or "findings", which tells it from a file's report.
QString jsonError(int status, const QString &error)
{
    QJsonObject object;
    object.insert(u"status"_s, status);
    object.insert(u"error"_s, error);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n';
}

} // namespace tsuzuri
