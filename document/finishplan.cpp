// What 完了 will write; see finishplan.h.
#include "document/finishplan.h"

#include "document/textlayout.h"
#include "platform/cp932.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

// The texts a template of @p s holds, one to a line. The line ends keep a
// surrogate at the end of one value from pairing with the next value.
QString templateTexts(const settei &s)
{
    QStringList texts;
    for (const auto field : templateSingleValues())
        texts.append(s.*field);
    texts += s.List1;
    texts += s.List2;
    return texts.join(u'\n');
}

// The folders that creating @p folder makes, outermost first; empty when
// what stands in the way is a file, which no creating can get past (the
// writer then fails on it with the system's reason).
QStringList foldersToCreate(const QString &folder)
{
    QStringList created;
    QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo::exists(at)) {
        created.prepend(at);
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            return created; // a drive that is not there
        at = parent;
    }
    if (!QFileInfo(at).isDir())
        return {};
    return created;
}

} // namespace

QList<UnmappableCharacter> unmappablePlaces(const settei &s, const QStringList &readmeLoses,
                                            bool templateWritten)
{
    QList<UnmappableCharacter> result;
    QHash<QString, qsizetype> index;
    for (const QString &c : readmeLoses) {
        index.insert(c, result.size());
        result.append({c, {}});
    }
    const QSet<QString> lostByReadme(readmeLoses.cbegin(), readmeLoses.cend());

    const auto note = [&](const QString &field, const QString &heading, const QString &text,
                          bool inReadme, bool inTemplate) {
        inTemplate = inTemplate && templateWritten;
        if ((!inReadme && !inTemplate) || text.isEmpty())
            return;
        for (const QString &c : platform::unmappableCp932(text)) {
            const bool readme = inReadme && lostByReadme.contains(c);
            if (!readme && !inTemplate)
                continue;
            auto at = index.constFind(c);
            if (at == index.cend()) {
                at = index.insert(c, result.size());
                result.append({c, {}});
            }
            result[*at].places.append({field, heading, readme, inTemplate});
        }
    };
    // The fields the template stores; every other one neither file writes
    // as typed.
    for (const SetteiField &field : setteiFields()) {
        if (!field.inTemplate())
            continue;
        if (field.list) {
            for (const QString &heading : s.*field.list)
                note(field.name, heading, heading, field.inReadme, true);
        } else {
            note(field.name, {}, s.*field.text, field.inReadme, true);
        }
    }

    // What the read-me loses outside the fields: text an update keeps.
    for (UnmappableCharacter &c : result) {
        if (!lostByReadme.contains(c.character))
            continue;
        const bool named = std::any_of(c.places.cbegin(), c.places.cend(),
                                       [](const UnmappablePlace &p) { return p.readme; });
        if (!named)
            c.places.append({QString(), QString(), true, false});
    }
    return result;
}

QString unmappablePlaceName(const UnmappablePlace &place)
{
    const SetteiField *known = setteiField(place.field);
    const QString caption = known ? known->caption : place.field;
    if (place.field.isEmpty())
        return u"Read Meの本文"_s;
    if (place.field == u"List1"_s || place.field == u"List2"_s) {
        // Long headings cut, never inside a surrogate pair.
        constexpr qsizetype longest = 20;
        QString heading = place.heading;
        if (heading.size() > longest) {
            qsizetype cut = longest;
            if (heading.at(cut - 1).isHighSurrogate())
                --cut;
            heading = heading.left(cut) + u"…"_s;
        }
        return u"「%1」の見出し「%2」"_s.arg(caption, heading);
    }
    return u"「%1」欄"_s.arg(caption);
}

QString codePointsOf(const QString &character)
{
    QStringList points;
    for (char32_t c : character.toUcs4())
        points << u"U+%1"_s.arg(uint(c), 4, 16, QChar(u'0')).toUpper();
    return points.join(u' ');
}

QString readmePath(const settei &s)
{
    const ReadmeFormat &format = readmeFormat(s.Combo8);
    // The opened read-me's own name (README.TXT, say) while Combo7 is as
    // opening set it and the format still writes its kind of file.
    if (!s.opened.isNull() && s.Combo7 == s.opened.Combo7 &&
        s.opened.name.endsWith(format.extension(), Qt::CaseInsensitive))
        return s.hozonsaki + s.opened.name;
    return s.hozonsaki + s.Combo7 + format.extension();
}

ReadmeReadings::Entry &ReadmeReadings::entry(const QString &path, const ReadmeFormat &format,
                                             const QList<int> &untaken)
{
    // The status-change time moves with every write and with a file renamed
    // into place, which is how editors and this program save, and a file
    // renamed into place has another id: a file with the same size, stamps
    // and id holds the bytes read before, once those stamps are older than
    // the stamps' own resolution. The state is taken before the bytes are
    // read, so that a write in between shows as a change at the next asking.
    const platform::FileState state = platform::fileState(path);
    // Every format of one extension parses alike.
    QString key =
        format.extension().toLower() + u'\n' + QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (int line : untaken)
        key += u'\n' + QString::number(line);
    if (const auto at = entries_.find(key); at != entries_.end() && at->settled &&
                                            at->reading->state == state && state.modified.isValid())
        return *at;

    auto reading = std::make_shared<ReadmeReading>();
    reading->path = path;
    reading->state = state;
    reading->read = platform::readWholeFile(path, reading->bytes);
    if (reading->read)
        reading->parsed = format.parse(path, reading->bytes, untaken);
    if (entries_.size() >= kMaxEntries && !entries_.contains(key))
        entries_.clear();
    // A write stamps the file with the time it is made: once the stamp is
    // older than its resolution, any later write gives another one.
    const bool settled = trust_ == Trust::WholeRun ||
                         (state.modified.isValid() &&
                          state.modified.secsTo(QDateTime::currentDateTimeUtc()) >= settledSeconds);
    return *entries_.insert(key, {std::move(reading), settled, {}});
}

std::shared_ptr<const ReadmeReading>
ReadmeReadings::reading(const QString &path, const ReadmeFormat &format, const QList<int> &untaken)
{
    return entry(path, format, untaken).reading;
}

ReadmeReadings::Reading ReadmeReadings::read(const QString &path, const ReadmeFormat &format,
                                             const QList<int> &untaken)
{
    Entry &at = entry(path, format, untaken);
    const ReadmeReading &reading = *at.reading;
    // The reading may have been taken under another spelling of the path:
    // the result names the file as asked.
    platform::FileResult result = reading.read ? reading.parsed.updatable : reading.read;
    result.path = path;
    // A file that opened but cannot be updated still gives its content, for
    // carrying its author's lines into a read-me of another format.
    if (!reading.read || !reading.parsed.content)
        return {result, nullptr};
    auto content = at.contents.constFind(format.name());
    if (content == at.contents.cend())
        content = at.contents.insert(format.name(), format.contentFor(reading.parsed));
    return {result, *content};
}

platform::FileResult ReadmeReadings::open(const QString &path, const ReadmeFormat &format,
                                          const platform::PathRules &rules, settei &record)
{
    const std::shared_ptr<const ReadmeReading> read = reading(path, format, {});
    platform::FileResult result = read->result();
    result.path = path;
    if (result) {
        // The file as asked for: the reading may have been taken under
        // another spelling of its path.
        ReadmeFacts facts = read->parsed.facts;
        facts.path = path;
        placeOpenedReadme(facts, rules, record);
    }
    return result;
}

const ExistingReadme &FinishPlan::existing() const
{
    if (!merged_ && content_) {
        const ReadmeMergePlan merge = content_->plan(record_.List2);
        existing_.kept = merge.kept;
        existing_.dropped = merge.dropped;
    }
    merged_ = true;
    return existing_;
}

const PlannedFile &FinishPlan::fresh() const
{
    if (!fresh_) {
        PlannedFile file;
        if (carried_) {
            const CarriedText text = carried_->carried();
            file.text = format_->compose(record_, text);
            file.undecodable = text.undecodable;
        } else {
            file.text = format_->compose(record_);
        }
        file.bytes = format_->fileBytes(file.text, &file.lost);
        fresh_ = std::move(file);
    }
    return *fresh_;
}

const PlannedFile &FinishPlan::update() const
{
    if (!update_) {
        PlannedFile file;
        if (content_) {
            file.bytes = content_->update(record_, &file.lost);
            file.text = content_->decode(file.bytes);
        }
        update_ = std::move(file);
    }
    return *update_;
}

QStringList FinishPlan::sectionText(const QString &heading) const
{
    return content_ ? content_->sectionText(heading) : QStringList();
}

bool FinishPlan::putAtSectionTop(const QString &heading, const QStringList &lines)
{
    if (!content_)
        return false;
    std::shared_ptr<const ReadmeContent> changed = content_->withLinesAtTop(heading, lines);
    if (!changed)
        return false;
    content_ = std::move(changed);
    update_.reset();
    merged_ = false;
    return true;
}

QString FinishPlan::textOf(const QByteArray &bytes) const
{
    return content_ ? content_->decode(bytes) : QString();
}

bool FinishPlan::templateLoses() const
{
    return record_.Check1 && !platform::unmappableCp932(templateTexts(record_)).isEmpty();
}

QList<UnmappableCharacter> FinishPlan::unmappable(const PlannedFile &file) const
{
    if (file.lost.isEmpty() && !templateLoses())
        return {};
    return unmappablePlaces(record_, file.lost, record_.Check1);
}

FinishPlan planFinish(const settei &s, const platform::PathRules &rules, ReadmeReadings *readings)
{
    FinishPlan plan;
    plan.record_ = s;
    plan.format_ = &readmeFormat(s.Combo8);
    settei &r = plan.record_;
    if (r.hozonsaki.isEmpty())
        return plan;
    if (!r.hozonsaki.endsWith(rules.separator))
        r.hozonsaki += rules.separator;
    plan.path_ = readmePath(r);
    // Finish writes where the read-me opened into the settings was.
    plan.atOpened_ = !r.opened.isNull() && plan.path_ == r.opened.path;
    ReadmeReadings once;
    if (!readings)
        readings = &once;
    // Where nothing stands yet, a read-me of the other format opened into
    // the settings gives the fresh one its text, as choosing another
    // encoding does for the file itself; the opened file stays as it is.
    const auto carryOpened = [&] {
        if (r.opened.isNull() || plan.atOpened_ ||
            r.opened.path.endsWith(plan.format_->extension(), Qt::CaseInsensitive) ||
            !QFileInfo(r.opened.path).isFile())
            return;
        // Read by the format of its extension that holds every character,
        // so that the author's lines reach the carrying whole.
        const ReadmeFormat *own = readmeFormatOfFile(r.opened.path);
        if (own)
            own = losslessFormatLike(*own);
        if (!own)
            return;
        // A file read whole that cannot be updated (a Markdown file ending
        // in a fence left open) still carries its author's lines as they
        // stand: never a fresh read-me without them.
        const ReadmeReadings::Reading reading =
            readings->read(r.opened.path, *own, r.opened.untaken);
        if (reading.content) {
            plan.carriedFrom_ = r.opened.path;
            plan.carried_ = reading.content;
        }
    };

    if (!QFileInfo::exists(r.hozonsaki)) {
        plan.toCreate_ = foldersToCreate(r.hozonsaki);
        // A drive (or share) that is not there: no creating makes one.
        if (!plan.toCreate_.isEmpty() && QDir(plan.toCreate_.constFirst()).isRoot())
            plan.missingDrive_ = plan.toCreate_.constFirst();
        // Nothing stands in a folder that is not there.
        if (plan.atOpened_)
            plan.standing_ = FinishPlan::Standing::OpenedIsGone;
        carryOpened();
        return plan;
    }

    QString askedFor;
    if (!QFileInfo(plan.path_).isFile()) {
        // A read-me that differs only in case is the author's own (README.TXT
        // for "Read Me"): writing a second one beside it would leave both.
        if (const QString other = readings->caseVariant(plan.path_); !other.isEmpty()) {
            askedFor = plan.path_;
            plan.path_ = other;
        }
    }
    if (!QFileInfo(plan.path_).isFile()) {
        // A folder or other non-file in its place is left to the writer,
        // which fails on it with the system's reason.
        if (plan.atOpened_)
            plan.standing_ = FinishPlan::Standing::OpenedIsGone;
        carryOpened();
        return plan;
    }

    // The lines the user unticked belong to the file opened into the
    // settings, and to no other standing there.
    const ReadmeReadings::Reading reading =
        readings->read(plan.path_, *plan.format_, plan.atOpened_ ? r.opened.untaken : QList<int>());
    plan.reading_ = reading.result;
    ExistingReadme &existing = plan.existing_;
    existing.path = plan.path_;
    existing.askedFor = askedFor;
    existing.updatable = bool(reading.result) && reading.content;
    if (existing.updatable) {
        const ReadmeContent &content = *reading.content;
        plan.content_ = reading.content;
        plan.standing_ = FinishPlan::Standing::Readme;
        if (plan.atOpened_)
            existing.changedSinceOpened = content.fingerprint() != r.opened.fingerprint;
        existing.fileFormat = content.fileFormat();
        existing.undecodable = content.undecodable();
        existing.undecodableReplaced = content.undecodableReplaced();
        existing.headingLike = content.headingLike();
        existing.adoption = content.adoption();
        existing.staysUtf16 = content.utf16();
    } else {
        plan.standing_ = FinishPlan::Standing::OtherFile;
        existing.whyNot = reading.result.reason;
    }
    return plan;
}

namespace {

QString captionOf(const char *field)
{
    const SetteiField *known = setteiField(QString::fromLatin1(field));
    return known ? known->caption : QString::fromLatin1(field);
}

// The first character of @p name that no file name may hold under @p rules:
// the separators, and under Windows rules what Windows refuses as well.
QString refusedCharacter(const QString &name, const platform::PathRules &rules)
{
    const bool windows = rules.separator == u"\\"_s;
    for (const QChar c : name) {
        if (c == u'/' || (windows && c == u'\\'))
            return QString(c);
        if (c.unicode() == 0 ||
            (windows && (c.unicode() < 0x20 || QStringView(u"<>:\"|?*").contains(c))))
            return QString(c);
    }
    return {};
}

QString shownCharacter(const QString &c)
{
    if (c.at(0).unicode() < 0x20)
        return u"U+%1"_s.arg(c.at(0).unicode(), 4, 16, QChar(u'0')).toUpper();
    return u"「%1」"_s.arg(c);
}

} // namespace

platform::FileResult finishNameRefusal(const FinishPlan &plan, const platform::PathRules &rules)
{
    const settei &r = plan.record();
    if (plan.emptyDestination())
        return platform::FileResult::success(QString());
    const QString folder = QDir::toNativeSeparators(r.hozonsaki);
    const QString name = plan.path().mid(r.hozonsaki.size());
    const QString extension = plan.format().extension();

    if (name.compare(extension, Qt::CaseInsensitive) == 0)
        return platform::FileResult::failure(
            plan.path(), u"「%1」欄が空です。このままでは名前のない隠しファイル「%2」になります。"
                         u"ファイル名を入れてください。"_s.arg(captionOf("Combo7"), extension));
    if (const QString c = refusedCharacter(name, rules); !c.isEmpty())
        return platform::FileResult::failure(
            plan.path(), u"ファイル名「%1」に、ファイル名には使えない文字%2が入っています。"
                         u"保存先のフォルダは「%3」欄に入れてください。"_s.arg(
                             name, shownCharacter(c), captionOf("hozonsaki")));
    // Windows opens a device for such a name: what Finish wrote would go
    // there, and nothing would be on the disk.
    if (const QString device = rules.deviceName(name); !device.isEmpty())
        return platform::FileResult::failure(
            plan.path(),
            u"「%1」はWindowsでは装置の名前（%2）なので、ファイルにできません。"
            u"「%3」欄で別の名前にしてください。"_s.arg(name, device, captionOf("Combo7")));
    // The same for a folder of the destination that Finish would create.
    QString prefix;
    for (const QString &part : QString(r.hozonsaki).replace(u'\\', u'/').split(u'/')) {
        prefix += part;
        const QString device = rules.deviceName(part);
        if (!device.isEmpty() && !QFileInfo(prefix).isDir())
            return platform::FileResult::failure(
                r.hozonsaki,
                u"保存先「%1」の「%2」はWindowsでは装置の名前（%3）なので、"
                u"フォルダにできません。保存先には別の名前のフォルダを指定してください。"_s.arg(
                    folder, part, device));
        prefix += u'/';
    }

    // What stands at the destination, or at the first of its parents that
    // is there.
    const QString absolute = QDir::cleanPath(QFileInfo(r.hozonsaki).absoluteFilePath());
    QString at = absolute;
    while (!QFileInfo::exists(at)) {
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            break;
        at = parent;
    }
    if (QFileInfo::exists(at) && !QFileInfo(at).isDir()) {
        if (at == absolute)
            return platform::FileResult::failure(
                r.hozonsaki, u"保存先「%1」はフォルダではなくファイルです。"
                             u"保存先にはフォルダを指定してください。"_s.arg(folder));
        return platform::FileResult::failure(
            r.hozonsaki,
            u"保存先「%1」の途中の「%2」はフォルダではなくファイルなので、"
            u"その中にフォルダは作れません。"_s.arg(folder, QDir::toNativeSeparators(at)));
    }
    if (!QFileInfo::exists(absolute)) {
        // "C:\Users\me\Read Me.txt" typed as the destination: a folder of
        // that name is never what was meant.
        const QString last = QFileInfo(absolute).fileName();
        for (const ReadmeFormat *format : readmeFormats()) {
            if (last.size() > format->extension().size() &&
                last.endsWith(format->extension(), Qt::CaseInsensitive))
                return platform::FileResult::failure(
                    r.hozonsaki, u"保存先「%1」はフォルダではなく、Read Meのファイル名のようです"
                                 u"（「%2」で終わっています）。保存先にはフォルダを、"
                                 u"ファイル名は「%3」欄に入れてください。"_s.arg(
                                     folder, format->extension(), captionOf("Combo7")));
        }
    }

    if (r.Check1 && r.title.isEmpty())
        return platform::FileResult::failure(
            r.hozonsaki, u"「%1」欄が空です。テンプレートのファイル名はタイトルから作るので、"
                         u"このままでは保存できません。タイトルを入れるか、"
                         u"「この設定をテンプレートとして保存」のチェックを外してください。"_s.arg(
                             captionOf("title")));
    return platform::FileResult::success(plan.path());
}

std::optional<FinishPlan> companionPlan(const FinishPlan &plan, const platform::PathRules &rules,
                                        ReadmeReadings *readings)
{
    if (plan.standing() != FinishPlan::Standing::Readme)
        return std::nullopt;
    const settei &r = plan.record();
    const QString ours = plan.format().extension();
    ReadmeReadings once;
    if (!readings)
        readings = &once;
    QStringList extensionsTried;
    for (const ReadmeFormat *format : readmeFormats()) {
        const QString extension = format->extension();
        // One look per kind of file: the text formats share ".txt".
        if (extension.compare(ours, Qt::CaseInsensitive) == 0 ||
            extensionsTried.contains(extension, Qt::CaseInsensitive))
            continue;
        extensionsTried << extension;
        QString path = r.hozonsaki + format->preferredName() + extension;
        if (!QFileInfo(path).isFile())
            path = readings->caseVariant(path);
        if (path.isEmpty() || !QFileInfo(path).isFile() || path == plan.path())
            continue;
        // Opening tells its format (and so its encoding) and its title.
        settei found;
        if (!readings->open(path, *format, rules, found) || found.title != r.title)
            continue;
        settei other = r;
        other.opened = OpenedReadme();
        other.Combo8 = found.Combo8;
        other.Combo7 = QFileInfo(path).completeBaseName();
        FinishPlan companion = planFinish(other, rules, readings);
        if (companion.standing() == FinishPlan::Standing::Readme && companion.path() == path)
            return companion;
    }
    return std::nullopt;
}

} // namespace tsuzuri
