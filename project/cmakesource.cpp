// CMakeLists.txt: CMake's own argument syntax (quoted, bracket and unquoted
// arguments, line and bracket comments, escapes), as far as it takes to find
// the first project() call and read its arguments. Nothing is evaluated: an
// argument that refers to a variable says so and keeps its text.
#include "project/projectsources.h"

using namespace Qt::StringLiterals;

namespace tsuzuri::project {

namespace {

struct Argument
{
    QString text;
    int line = 0;
    bool variable = false; ///< holds ${...}, $ENV{...} or $CACHE{...}
};

struct Command
{
    QString name; ///< in lower case: command names are case-insensitive
    int line = 0;
    QList<Argument> arguments;
};

bool isIdentifierStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isIdentifierChar(QChar c)
{
    return isIdentifierStart(c) || (c >= u'0' && c <= u'9');
}

class Tokenizer
{
public:
    explicit Tokenizer(const QString &text) : s_(text) {}

    /// The next command, none at the end of the file or at an error
    /// (error() then says which).
    std::optional<Command> next()
    {
        while (pos_ < s_.size()) {
            const QChar c = s_.at(pos_);
            if (c == u'\n') {
                ++line_;
                ++pos_;
            } else if (c == u' ' || c == u'\t' || c == u'\r') {
                ++pos_;
            } else if (c == u'#') {
                if (!skipComment())
                    return std::nullopt;
            } else if (isIdentifierStart(c)) {
                return command();
            } else {
                fail(u"コマンドのあるべき所に「%1」があります"_s.arg(c), line_);
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    const QString &error() const { return error_; }
    int errorLine() const { return errorLine_; }

private:
    /// Stops at an error, which names the line where the broken construct
    /// started.
    void fail(const QString &what, int line)
    {
        if (error_.isEmpty()) {
            error_ = what;
            errorLine_ = line;
        }
        pos_ = s_.size();
    }

    bool at(QChar c, qsizetype offset = 0) const
    {
        return pos_ + offset < s_.size() && s_.at(pos_ + offset) == c;
    }

    /// The length of "[" "="* "[" at the position: the number of "=" plus
    /// one; 0 where no bracket opens there.
    int bracketOpen() const
    {
        if (!at(u'['))
            return 0;
        qsizetype p = pos_ + 1;
        while (p < s_.size() && s_.at(p) == u'=')
            ++p;
        if (p < s_.size() && s_.at(p) == u'[')
            return int(p - pos_);
        return 0;
    }

    /// Reads a bracket argument or comment from its opening; its content,
    /// or none where it never closes.
    std::optional<QString> bracket(int open)
    {
        const int equals = open - 1;
        const int line = line_;
        pos_ += open + 1;
        const QString close = u']' + QString(equals, u'=') + u']';
        const qsizetype end = s_.indexOf(close, pos_);
        if (end < 0) {
            fail(u"角括弧 [%1[ が閉じていません"_s.arg(QString(equals, u'=')), line);
            return std::nullopt;
        }
        QString content = s_.mid(pos_, end - pos_);
        line_ += int(content.count(u'\n'));
        pos_ = end + close.size();
        // A line end right after the opening bracket is not part of it.
        if (content.startsWith(u"\r\n"))
            content.remove(0, 2);
        else if (content.startsWith(u'\n'))
            content.remove(0, 1);
        return content;
    }

    bool skipComment()
    {
        ++pos_; // '#'
        if (const int open = bracketOpen())
            return bracket(open).has_value();
        while (pos_ < s_.size() && s_.at(pos_) != u'\n')
            ++pos_;
        return true;
    }

    std::optional<Command> command()
    {
        Command c;
        c.line = line_;
        const qsizetype start = pos_;
        while (pos_ < s_.size() && isIdentifierChar(s_.at(pos_)))
            ++pos_;
        c.name = s_.mid(start, pos_ - start).toLower();
        while (at(u' ') || at(u'\t'))
            ++pos_;
        if (!at(u'(')) {
            fail(u"コマンド %1 の後に ( がありません"_s.arg(s_.mid(start, pos_ - start).trimmed()),
                 c.line);
            return std::nullopt;
        }
        ++pos_;
        int depth = 1;
        while (pos_ < s_.size()) {
            const QChar ch = s_.at(pos_);
            if (ch == u'\n') {
                ++line_;
                ++pos_;
            } else if (ch == u' ' || ch == u'\t' || ch == u'\r') {
                ++pos_;
            } else if (ch == u'#') {
                if (!skipComment())
                    return std::nullopt;
            } else if (ch == u'(') {
                // Nested parentheses are arguments of their own, as if()
                // takes them.
                c.arguments.append({u"("_s, line_, false});
                ++depth;
                ++pos_;
            } else if (ch == u')') {
                ++pos_;
                if (--depth == 0)
                    return c;
                c.arguments.append({u")"_s, line_, false});
            } else if (ch == u'"') {
                std::optional<Argument> a = quoted();
                if (!a)
                    return std::nullopt;
                c.arguments.append(*a);
            } else if (const int open = bracketOpen()) {
                const int line = line_;
                std::optional<QString> content = bracket(open);
                if (!content)
                    return std::nullopt;
                // Nothing inside brackets is evaluated.
                c.arguments.append({*content, line, false});
            } else {
                unquoted(c.arguments);
            }
        }
        fail(u"コマンド %1 の ( が閉じていません"_s.arg(c.name), c.line);
        return std::nullopt;
    }

    /// At a "$": whether a variable reference starts there.
    bool variableAt(qsizetype p) const
    {
        const QStringView rest = QStringView(s_).mid(p);
        return rest.startsWith(u"${") || rest.startsWith(u"$ENV{") || rest.startsWith(u"$CACHE{");
    }

    /// Decodes the escape sequence at the position (the "\" included) into
    /// @p out. An escaped semicolon stays as written, as CMake keeps it.
    void escape(QString &out)
    {
        ++pos_; // '\'
        if (pos_ >= s_.size()) {
            out += u'\\';
            return;
        }
        const QChar e = s_.at(pos_++);
        if (e == u't')
            out += u'\t';
        else if (e == u'r')
            out += u'\r';
        else if (e == u'n')
            out += u'\n';
        else if (e == u';')
            out += u"\\;"_s;
        else {
            if (e == u'\n')
                ++line_;
            out += e;
        }
    }

    std::optional<Argument> quoted()
    {
        Argument a;
        a.line = line_;
        ++pos_; // '"'
        while (pos_ < s_.size()) {
            const QChar ch = s_.at(pos_);
            if (ch == u'"') {
                ++pos_;
                return a;
            }
            if (ch == u'\\') {
                // A backslash at a line's end continues the line.
                if (at(u'\n', 1)) {
                    pos_ += 2;
                    ++line_;
                } else if (at(u'\r', 1) && at(u'\n', 2)) {
                    pos_ += 3;
                    ++line_;
                } else {
                    escape(a.text);
                }
                continue;
            }
            if (ch == u'$' && variableAt(pos_))
                a.variable = true;
            if (ch == u'\n')
                ++line_;
            a.text += ch;
            ++pos_;
        }
        fail(u"引用符が閉じていません"_s, a.line);
        return std::nullopt;
    }

    /// An unquoted argument: a list, split at its unescaped semicolons into
    /// its elements, empty ones dropped, as CMake passes them.
    void unquoted(QList<Argument> &out)
    {
        Argument a;
        a.line = line_;
        auto flush = [&] {
            if (!a.text.isEmpty())
                out.append(a);
            a = Argument{{}, line_, false};
        };
        while (pos_ < s_.size()) {
            const QChar ch = s_.at(pos_);
            if (ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'(' ||
                ch == u')' || ch == u'#' || ch == u'"')
                break;
            if (ch == u'\\') {
                if (at(u';', 1)) {
                    a.text += u';';
                    pos_ += 2;
                } else {
                    escape(a.text);
                }
                continue;
            }
            if (ch == u';') {
                flush();
                ++pos_;
                continue;
            }
            if (ch == u'$' && variableAt(pos_))
                a.variable = true;
            a.text += ch;
            ++pos_;
        }
        flush();
    }

    const QString &s_;
    qsizetype pos_ = 0;
    int line_ = 1;
    QString error_;
    int errorLine_ = 0;
};

bool isProjectKeyword(const QString &a)
{
    // The keywords of project() are case-sensitive, as CMake reads them.
    return a == u"VERSION" || a == u"DESCRIPTION" || a == u"HOMEPAGE_URL" || a == u"LANGUAGES";
}

} // namespace

SourceReading readCMakeLists(const SourceFile &file)
{
    SourceReading r;
    r.kind = SourceKind::CMake;
    r.present = true;
    r.file = file.path;

    QByteArrayView bytes = file.bytes;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const QString text = QString::fromUtf8(bytes);
    Tokenizer tokens(text);
    int definitions = 0; // inside function() or macro(): not run where it stands
    std::optional<Command> project;
    while (std::optional<Command> c = tokens.next()) {
        if (c->name == u"function" || c->name == u"macro")
            ++definitions;
        else if ((c->name == u"endfunction" || c->name == u"endmacro") && definitions > 0)
            --definitions;
        else if (c->name == u"project" && definitions == 0) {
            project = std::move(c);
            break;
        }
    }
    if (!project) {
        if (!tokens.error().isEmpty())
            r.problem = u"CMakeLists.txt の %1 行目を読めません: %2"_s.arg(tokens.errorLine())
                            .arg(tokens.error());
        else
            r.problem = u"CMakeLists.txt に project() がありません"_s;
        return r;
    }

    const QList<Argument> &args = project->arguments;
    auto add = [&](const QString &field, const Argument &a, const QString &item) {
        const QString value = factValue(a.text);
        if (value.isEmpty())
            return;
        r.facts.append({field, value, SourceKind::CMake, file.path, a.line, !a.variable, item});
    };
    std::optional<Argument> name, version, homepage;
    if (!args.isEmpty())
        name = args.first();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        const QString &key = args.at(i).text;
        if (key == u"VERSION" || key == u"HOMEPAGE_URL") {
            const Argument &value = args.at(i + 1);
            if (isProjectKeyword(value.text))
                continue;
            (key == u"VERSION" ? version : homepage) = value;
            ++i;
        }
    }
    // In the order of projectFields().
    if (name)
        add(u"title"_s, *name, u"project()"_s);
    if (version)
        add(u"ver"_s, *version, u"VERSION"_s);
    if (homepage)
        add(u"hp"_s, *homepage, u"HOMEPAGE_URL"_s);
    return r;
}

} // namespace tsuzuri::project
