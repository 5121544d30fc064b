// The Finish action; see kanryou.h.
#include "document/kanryou.h"

#include "document/composer.h"
#include "platform/cp932.h"
#include "platform/programend.h"

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

// The texts a template of @p s holds, one to a line. The line ends keep a
// surrogate at the end of one value from pairing with the next value.
QString templateTexts(const settei &s)
{
    QStringList texts = {s.title,  s.sakusya, s.ver, s.nitiji, s.Combo1, s.Combo2,
                         s.Combo3, s.Combo4,  s.hp,  s.mail,   s.Combo6, s.hozonsaki};
    texts += s.List1;
    texts += s.List2;
    return texts.join(u'\n');
}

void appendNew(QStringList &to, const QStringList &from)
{
    for (const QString &c : from) {
        if (!to.contains(c))
            to.append(c);
    }
}

} // namespace

QString readmePath(const settei &s)
{
    return s.hozonsaki + s.Combo7 + u".txt"_s;
}

FinishResult kanryou(settei &s, const platform::PathRules &rules, const FinishHooks &hooks)
{
    FinishResult result;
    if (s.hozonsaki.isEmpty())
        return result;
    if (!s.hozonsaki.endsWith(rules.separator))
        s.hozonsaki += rules.separator;
    const QString path = readmePath(s);

    // Everything that could stop the Finish is asked before the first byte
    // is written, so a refusal never leaves a read-me without its template.
    if (s.Check1 && hooks.templateRefusal) {
        const QString refusal = hooks.templateRefusal(s);
        if (!refusal.isEmpty()) {
            result.status = FinishResult::Status::TemplateRefused;
            result.failure = platform::FileResult::failure(s.title + u".tmp"_s, refusal);
            return result;
        }
    }

    const QString text = hooks.compose ? hooks.compose(s) : composeReadme(s);
    QStringList unmappable;
    QByteArray bytes = platform::encodeCp932(text, &unmappable);
    bytes += "\r\n";
    if (s.Check1)
        appendNew(unmappable, platform::unmappableCp932(templateTexts(s)));
    if (!unmappable.isEmpty() && hooks.confirmUnmappable && !hooks.confirmUnmappable(unmappable)) {
        result.status = FinishResult::Status::GoneBack;
        return result;
    }

    const platform::FileResult written = platform::writeWholeFile(path, bytes);
    if (!written) {
        result.status = FinishResult::Status::ReadmeFailed;
        result.failure = written;
        return result;
    }
    result.writtenReadme = path;

    if (s.Check1 && hooks.saveTemplate) {
        const platform::FileResult saved = hooks.saveTemplate(s);
        if (!saved) {
            result.status = FinishResult::Status::TemplateFailed;
            result.failure = saved;
            return result;
        }
    }

    if (hooks.endProgram)
        hooks.endProgram();
    else
        platform::endProgram();
    result.status = FinishResult::Status::Ended;
    return result;
}

} // namespace tsuzuri
