// The aligned text layout as two read-me formats. The layout itself, its
// reader and its update live in textlayout.*; this unit only chooses the
// encoding.
#include "document/textreadme.h"

#include "document/readmelines.h"
#include "document/release.h"
#include "document/sectionmerge.h"
#include "document/textlayout.h"
#include "platform/cp932.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

// Whether @p bytes read as code page 932 with no byte left undecoded.
bool cleanCp932(QByteArrayView bytes)
{
    return !platform::decodeCp932(bytes).contains(QChar::ReplacementCharacter);
}

void appendNew(QStringList *to, const QStringList &from)
{
    if (!to)
        return;
    for (const QString &c : from) {
        if (!to->contains(c))
            to->append(c);
    }
}

class TextContent final : public ReadmeContent
{
public:
    TextContent(ReadmeDocument doc, QString fileFormat, QStringList lost,
                QList<ReadmeLine> undecoded, QByteArray fingerprint, QString path)
        : doc_(std::move(doc)), fileFormat_(std::move(fileFormat)), lost_(std::move(lost)),
          undecoded_(std::move(undecoded)), fingerprint_(std::move(fingerprint)),
          path_(std::move(path))
    {
    }

    QString fileFormat() const override { return fileFormat_; }

    ReadmeMergePlan plan(const QStringList &List2) const override
    {
        return planReadmeUpdate(doc_, List2);
    }

    QByteArray update(const settei &s, QStringList *unmappable) const override
    {
        appendNew(unmappable, lost_);
        // The values as opened count only for the file that was opened.
        const bool opened = !s.opened.isNull() && sameReadmePath(s.opened.path, path_);
        return updateReadme(doc_, s, unmappable, opened ? s.opened.values : QStringList());
    }
    QString decode(const QByteArray &bytes) const override
    {
        // After the carrying over, the document is in the encoding the
        // update writes: the chosen one, or UTF-16 as the file was.
        return decodeReadme(bytes, doc_.encoding);
    }
    QByteArray fingerprint() const override { return fingerprint_; }
    /// The document as read (or carried over), for a copy in another encoding.
    const ReadmeDocument &document() const { return doc_; }
    const QString &path() const { return path_; }
    QList<ReadmeLine> undecodable() const override
    {
        // Kept as they are only while the update writes the file's own
        // encoding: carried into another, every line is written from its text.
        return doc_.fromFile ? doc_.undecodable : QList<ReadmeLine>();
    }
    QList<ReadmeLine> undecodableReplaced() const override
    {
        // Into code page 932 a U+FFFD becomes "?", which the question of
        // characters it cannot hold names.
        if (doc_.fromFile || doc_.encoding == ReadmeEncoding::Cp932)
            return {};
        QList<ReadmeLine> lines = doc_.undecodable + undecoded_;
        std::sort(lines.begin(), lines.end(),
                  [](const ReadmeLine &a, const ReadmeLine &b) { return a.line < b.line; });
        return lines;
    }
    QList<ReadmeLine> headingLike() const override { return doc_.headingLike; }
    const ReadmeAdoption &adoption() const override { return adoption_; }
    void setAdoption(ReadmeAdoption adoption) { adoption_ = std::move(adoption); }
    bool utf16() const override
    {
        return doc_.encoding == ReadmeEncoding::Utf16LE || doc_.encoding == ReadmeEncoding::Utf16BE;
    }
    QStringList sectionText(const QString &heading) const override
    {
        QStringList text;
        if (const ReadmeSection *section = findSection(doc_.sections, heading)) {
            for (const QByteArray &line : section->body)
                text.append(decodeReadmeLine(doc_.encoding, line));
        }
        return text;
    }
    std::shared_ptr<const ReadmeContent> withLinesAtTop(const QString &heading,
                                                        const QStringList &lines) const override
    {
        auto copy = std::make_shared<TextContent>(*this);
        QList<QByteArray> encoded;
        for (const QString &line : lines)
            encoded.append(encodeReadmeLine(doc_.encoding, line, &copy->lost_));
        putAtSectionTop(copy->doc_.sections, heading, encodeReadmeLine(doc_.encoding, heading),
                        encoded);
        return copy;
    }

    CarriedText carried() const override
    {
        CarriedText carried;
        carried.undecodable = undecoded_;
        const bool utf8 =
            doc_.encoding == ReadmeEncoding::Utf8 || doc_.encoding == ReadmeEncoding::Utf8WithBom;
        const auto text = [&](const QByteArray &line, int number) {
            if (utf8 && isUtf8(line))
                return utf8Exactly(line);
            // A line pasted from a code page 932 file into a UTF-8 one is
            // read as it was written, as an update into code page 932 keeps it.
            if (utf8 && cleanCp932(line))
                return platform::decodeCp932(line);
            QString shown;
            QString t = readmeLineText(line, doc_.encoding, &shown);
            if (!shown.isEmpty())
                carried.undecodable.append({number, shown});
            return t;
        };
        for (qsizetype i = 0; i < doc_.preamble.size(); ++i)
            carried.preamble.append(text(doc_.preamble.at(i), headerLineCount + 1 + int(i)));
        for (const ReadmeSection &section : doc_.sections) {
            CarriedText::Section to{section.heading, {}};
            for (qsizetype i = 0; i < section.body.size(); ++i)
                to.lines.append(text(section.body.at(i), section.line + 1 + int(i)));
            carried.sections.append(std::move(to));
        }
        std::sort(carried.undecodable.begin(), carried.undecodable.end(),
                  [](const ReadmeLine &a, const ReadmeLine &b) { return a.line < b.line; });
        return carried;
    }

private:
    ReadmeDocument doc_;
    QString fileFormat_;
    QStringList lost_; // characters of the author's lines that the new encoding cannot hold
    // Lines of the author's whose bytes did not decode when they were carried
    // over into this encoding.
    QList<ReadmeLine> undecoded_;
    QByteArray fingerprint_;
    QString path_;            ///< the file read, to tell whether it is the one opened
    ReadmeAdoption adoption_; ///< how a file not in the layout was taken up
};

class TextFormat final : public ReadmeFormat
{
public:
    TextFormat(QString name, ReadmeEncoding encoding) : name_(std::move(name)), encoding_(encoding)
    {
    }

    QString name() const override { return name_; }
    QString extension() const override { return u".txt"_s; }
    QString preferredName() const override { return u"Read Me"_s; }
    bool mayLoseCharacters() const override { return encoding_ == ReadmeEncoding::Cp932; }
    ReadmeMarkup markup() const override { return ReadmeMarkup::PlainText; }
    bool drawsBracketsAndRuling() const override { return true; }
    QStringList historyEntryLines(const ChangelogEntry &entry, const QString &date) const override
    {
        return textHistoryEntryLines(entry, date);
    }
    QString compose(const settei &s) const override { return composeReadme(s); }

    QString compose(const settei &s, const CarriedText &carried) const override
    {
        // The carried lines as the sections of a file read back, updated
        // to the record: the text layout's own update places them. Plain
        // text and any markup alike are kept as written: a plain text file
        // has nothing to close or escape.
        ReadmeDocument doc;
        doc.encoding = ReadmeEncoding::Utf8;
        for (const QString &line : carried.preamble)
            doc.preamble.append(line.toUtf8());
        for (const CarriedText::Section &from : carried.sections) {
            ReadmeSection section;
            section.heading = from.heading;
            for (const QString &line : from.lines)
                section.body.append(line.toUtf8());
            doc.sections.append(std::move(section));
        }
        QString text = decodeReadme(updateReadme(doc, s), ReadmeEncoding::Utf8);
        // The update ends in the line end that fileBytes() adds.
        text.chop(2);
        return text;
    }

    QByteArray fileBytes(const QString &text, QStringList *unmappable) const override
    {
        QByteArray bytes;
        if (encoding_ == ReadmeEncoding::Cp932) {
            bytes = platform::encodeCp932(text, unmappable);
        } else {
            bytes = utf8Bom.toByteArray();
            bytes += text.toUtf8();
        }
        // Finish ends the file with one more line end than the text has.
        bytes += "\r\n";
        return bytes;
    }

    QString decode(const QByteArray &bytes) const override
    {
        if (encoding_ == ReadmeEncoding::Cp932)
            return platform::decodeCp932(bytes);
        return utf8Text(bytes);
    }

    std::shared_ptr<const ReadmeContent> contentFor(const ParsedReadme &parsed) const override
    {
        const auto *read = dynamic_cast<const TextContent *>(parsed.content.get());
        if (!read || !converts(read->document().encoding))
            return parsed.content;
        ReadmeDocument doc = read->document();
        QStringList lost;
        QList<ReadmeLine> undecoded;
        convert(doc, lost, undecoded);
        auto copy =
            std::make_shared<TextContent>(std::move(doc), read->fileFormat(), std::move(lost),
                                          std::move(undecoded), read->fingerprint(), read->path());
        copy->setAdoption(read->adoption());
        return copy;
    }

protected:
    ParsedReadme parseBytes(const QString &path, const QByteArray &bytes,
                            const QList<int> &untaken) const override
    {
        ParsedReadme parsed;
        ReadmeDocument doc;
        parsed.opened = parseReadmeFile(path, bytes, doc);
        if (!parsed.opened) {
            // Not this program's layout: taken up when its lines read as
            // text, the layout's header and headings written by the first
            // update around them.
            ReadmeAdoption adoption;
            if (!adoptReadme(bytes, QFileInfo(path).absoluteDir().dirName(), doc, adoption, nullptr,
                             untaken)) {
                parsed.updatable = parsed.opened;
                return parsed;
            }
            adoption.notOwn = parsed.opened.reason;
            parsed.adoption = std::move(adoption);
            parsed.opened = platform::FileResult::success(path);
        }
        parsed.updatable = parsed.opened;
        parsed.facts = textReadmeFacts(doc, path, extension(), bytes);
        if (parsed.adoption.adopted) {
            // The ruling is the one Combo6 draws: the file had none of its own.
            parsed.facts.ruling.reset();
            parsed.facts.combo6.reset();
        }
        // The encoding decides which of the two text formats the file is.
        const QString was = formatOf(doc.encoding);
        parsed.facts.combo8 = was;
        auto content =
            std::make_shared<TextContent>(std::move(doc), was, QStringList(), QList<ReadmeLine>(),
                                          parsed.facts.fingerprint, path);
        content->setAdoption(parsed.adoption);
        parsed.content = std::move(content);
        return parsed;
    }

private:
    static QString formatOf(ReadmeEncoding encoding)
    {
        return encoding == ReadmeEncoding::Cp932 ? shiftJisTextFormat().name()
                                                 : utf8TextFormat().name();
    }

    // Whether a file read in @p from has its lines carried over into this
    // format's encoding for an update. An encoding this unit does not know
    // is left as the file has it.
    bool converts(ReadmeEncoding from) const
    {
        if (from == encoding_)
            return false;
        const bool fromUtf8 = from == ReadmeEncoding::Utf8 || from == ReadmeEncoding::Utf8WithBom;
        const bool toUtf8 =
            encoding_ == ReadmeEncoding::Utf8 || encoding_ == ReadmeEncoding::Utf8WithBom;
        if (!fromUtf8 && from != ReadmeEncoding::Cp932)
            return false;
        // UTF-8 with or without a byte-order mark is the same format: the
        // update keeps the file as its editor saved it.
        return !(fromUtf8 && toUtf8);
    }

    // An update writes in the chosen format, so a file read in the other
    // encoding has the author's lines carried over into this one: the same
    // characters, and for code page 932 the ones it cannot hold listed in
    // @p lost. Lines of code page 932 whose bytes do not decode are listed
    // in @p undecoded.
    void convert(ReadmeDocument &doc, QStringList &lost, QList<ReadmeLine> &undecoded) const
    {
        if (!converts(doc.encoding))
            return;
        const bool fromUtf8 =
            doc.encoding == ReadmeEncoding::Utf8 || doc.encoding == ReadmeEncoding::Utf8WithBom;
        // The file's own bytes of the ruling, the values and the headings are
        // in the old encoding: from here on they are written from their text.
        doc.fromFile = false;
        const auto convertLine = [&](QByteArray &line, int number) {
            if (fromUtf8) {
                // A line pasted from a code page 932 file is not UTF-8 at
                // all: it already holds the bytes this encoding writes.
                if (!isUtf8(line) && cleanCp932(line))
                    return;
                QStringList found;
                line = platform::encodeCp932(utf8Exactly(line), &found);
                appendNew(&lost, found);
            } else {
                const QString text = platform::decodeCp932(line);
                // Code page 932 holds no U+FFFD: one is a byte that did not decode.
                if (text.contains(QChar::ReplacementCharacter)) {
                    QString shown;
                    readmeLineText(line, ReadmeEncoding::Cp932, &shown);
                    undecoded.append({number, shown});
                }
                line = text.toUtf8();
            }
        };
        for (qsizetype i = 0; i < doc.preamble.size(); ++i)
            convertLine(doc.preamble[i], headerLineCount + 1 + int(i));
        for (ReadmeSection &section : doc.sections) {
            for (qsizetype i = 0; i < section.body.size(); ++i)
                convertLine(section.body[i], section.line + 1 + int(i));
        }
        doc.encoding = encoding_;
    }

    QString name_;
    ReadmeEncoding encoding_;
};

} // namespace

const ReadmeFormat &shiftJisTextFormat()
{
    // The first Combo8 entry: the format a record starts with.
    static const TextFormat format(choiceList(8).at(0), ReadmeEncoding::Cp932);
    return format;
}

const ReadmeFormat &utf8TextFormat()
{
    static const TextFormat format(choiceList(8).at(1), ReadmeEncoding::Utf8WithBom);
    return format;
}

} // namespace tsuzuri
