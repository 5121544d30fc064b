// The texts of the questions and messages the program puts to the user, read
// without a window: what each says for each kind of case.

#include "ui/questions.h"
#include "ui/windowsupport.h"

#include <QTest>

// Checks the exact wording of the Japanese questions and messages that the functions under test
// return as strings, so no window has to be opened. Most tests come in pairs: a _data slot fills a
// table of inputs and expected texts, and the slot of the same name without the suffix compares
// one row at a time. Expected texts are put together from shared pieces, so a change of wording or
// of a blank line in one piece moves many rows at once. Paths are given with "/" and expected in
// the system's own form. The last test is about layout instead: where a long message may be broken
// into lines.
Q_DECLARE_METATYPE(tsuzuri::ExistingReadme)
Q_DECLARE_METATYPE(tsuzuri::FinishResult)
Q_DECLARE_METATYPE(tsuzuri::MissingDestination)
Q_DECLARE_METATYPE(tsuzuri::UnmappableCharacter)
Q_DECLARE_METATYPE(tsuzuri::UnmappablePlace)

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

// A path as the user's system writes it.
QString native(const QString &path)
{
#ifdef Q_OS_WIN
    // The parameter is const and replace() edits in place, so a temporary copy is changed and
    // returned.
    return QString(path).replace(u'/', u'\\');
#else
    return path;
#endif
}

// Sets only the five fields that decide which choices are offered and which headings are listed.
// The others (askedFor, changedSinceOpened, the undecodable lists, staysUtf16, adoption,
// headingLike) keep their defaults, and rows that need them set them afterwards on a copy.
ExistingReadme existingReadme(const QString &path, bool updatable, const QString &whyNot,
                              const QStringList &kept, const QStringList &dropped)
{
    ExistingReadme e;
    e.path = path;
    e.updatable = updatable;
    e.whyNot = whyNot;
    e.kept = kept;
    e.dropped = dropped;
    return e;
}

} // namespace

// Qt Test finds the tests through the meta-object, so they must stay private slots. Because the
// class stands in a .cpp file, its moc output has to be included at the end of that file.
class TestQuestions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name alone: it runs X_data first, then X once for
    // each row. Rename both together, or the test runs without its rows.
    void shouldNameEachUnmappableCharacterWithItsCodePoints_data();
    void shouldNameEachUnmappableCharacterWithItsCodePoints();
    void shouldSayWhereEachUnmappableCharacterStandsAndWhatLosesIt_data();
    void shouldSayWhereEachUnmappableCharacterStandsAndWhatLosesIt();
    void shouldSayWhatSavingInUtf8DoesWhereItIsOffered_data();
    void shouldSayWhatSavingInUtf8DoesWhereItIsOffered();
    void shouldOfferUtf8WhereTheReadmeItselfWouldLoseACharacter_data();
    void shouldOfferUtf8WhereTheReadmeItselfWouldLoseACharacter();
    void shouldNameTheFoldersAMissingDestinationNeeds_data();
    void shouldNameTheFoldersAMissingDestinationNeeds();
    void shouldOfferWhatTheExistingReadmeAllows_data();
    void shouldOfferWhatTheExistingReadmeAllows();
    void shouldSayTheOpenedReadmeIsGone();
    void shouldOfferTheGuessedLinesForUnticking();
    void shouldListTheLinesThatCannotBeCarried();
    void shouldSayWhatFinishCouldNotDo_data();
    void shouldSayWhatFinishCouldNotDo();
    void shouldSayWhichReadmeCouldNotBeOpenedAndWhy();
    void shouldNameTheTemplateFileThatCouldNotBeLoaded_data();
    void shouldNameTheTemplateFileThatCouldNotBeLoaded();
    void shouldSayTheCommandLineNamesOneReadmeAtMost();
    void shouldSayWhatLoadingReplaces();
    void shouldBreakLinesOnlyBetweenPhrases_data();
    void shouldBreakLinesOnlyBetweenPhrases();
};

namespace {

using Characters = QList<UnmappableCharacter>;

// Ends with a blank line, while the closing piece starts with one. A list put between the two must
// therefore neither begin nor end with a line break of its own.
const QString unmappableStart = u"次の文字はファイルに書けないため、「?」に置き換わります。\n\n"_s;
const QString unmappableEnd = u"\n\nこのまま書き込みますか？"_s;
// Explains why a character in a List1 heading is lost by the template but not by the read-me. It
// is expected as a paragraph of its own between the list and the final question.
const QString list1Note =
    u"「追加できる項目」の見出しはRead Meには書きませんが、テンプレートには残ります。"_s;

// A character of the title, which both files lose.
UnmappableCharacter inTitle(const QString &c)
{
    // A place holds the id of an input, the text of the heading if there is one, whether the
    // read-me loses the character there, and whether the template does. The two flags are easy to
    // swap: true, false reads as 「Read Meだけ」.
    return {c, {{u"title"_s, {}, true, true}}};
}

// Starts with the line break, so it can follow directly on the line that names the character. The
// indent is a full-width space, not an ASCII one.
const QString titleLine = u"\n　「ソフトウェアのタイトル」欄: Read Meとテンプレート"_s;

} // namespace

void TestQuestions::shouldNameEachUnmappableCharacterWithItsCodePoints_data()
{
    // The name and type given here must match the QFETCH in the test; Qt Test checks them only at
    // run time, not when compiling.
    QTest::addColumn<Characters>("characters");
    QTest::addColumn<QString>("listed");

    // The value E9 has two hex digits and is padded with zeros to 00E9.
    QTest::newRow("four hex digits at least")
        << Characters{inTitle(u"é"_s)} << u"「é」(U+00E9)"_s + titleLine;
    QTest::newRow("upper-case hex")
        << Characters{inTitle(u"€"_s)} << u"「€」(U+20AC)"_s + titleLine;
    // In UTF-16 this is the two units D83D and DE00. They must be joined before printing: 0x10000
    // + 0xF400 + 0x200 = 0x1F600.
    QTest::newRow("a surrogate pair is one code point")
        << Characters{inTitle(u"😀"_s)} << u"「😀」(U+1F600)"_s + titleLine;
    // One entry holding two code points: the pair is quoted once and both numbers follow, parted
    // by a space. Composing it into a single é first would give U+00E9 and fail here.
    QTest::newRow("a combining sequence names each point")
        << Characters{inTitle(u"e\u0301"_s)} << u"「e\u0301」(U+0065 U+0301)"_s + titleLine;
    // U+20AC comes before U+00E9, so a list sorted by code point would fail.
    QTest::newRow("one block each, in the order given")
        << Characters{inTitle(u"€"_s), inTitle(u"é"_s)}
        << u"「€」(U+20AC)"_s + titleLine + u"\n「é」(U+00E9)"_s + titleLine;
}

void TestQuestions::shouldNameEachUnmappableCharacterWithItsCodePoints()
{
    QFETCH(Characters, characters);
    QFETCH(QString, listed);
    // The whole message is compared, not just the list, so the line breaks between the pieces are
    // checked too.
    QCOMPARE(unmappableText({characters, false}), unmappableStart + listed + unmappableEnd);
}

void TestQuestions::shouldSayWhereEachUnmappableCharacterStandsAndWhatLosesIt_data()
{
    QTest::addColumn<Characters>("characters");
    QTest::addColumn<QString>("text");

    // The flags are false, true, so only the template is named. This is the one row here with a
    // List1 place, and the only one that expects the explaining note, with a blank line before it.
    QTest::newRow("a heading of List1 only: the template, and why")
        << Characters{{u"ü"_s, {{u"List1"_s, u"über"_s, false, true}}}}
        << unmappableStart +
               u"「ü」(U+00FC)\n　「追加できる項目」の見出し「über」: テンプレートだけ\n\n"_s +
               list1Note + unmappableEnd;
    QTest::newRow("the title: both")
        << Characters{inTitle(u"é"_s)}
        << unmappableStart + u"「é」(U+00E9)"_s + titleLine + unmappableEnd;
    // A place with an empty id stands for the body text of the read-me and is shown as such,
    // without a caption in quotes.
    QTest::newRow("where the template holds nothing: the read-me only")
        << Characters{{u"ü"_s,
                       {{u"List2"_s, u"über"_s, true, false}, {QString(), {}, true, false}}}}
        << unmappableStart +
               u"「ü」(U+00FC)\n"
               u"　「書き込む項目」の見出し「über」: Read Meだけ\n"
               u"　Read Meの本文: Read Meだけ"_s +
               unmappableEnd;
    // Ties each internal id to the caption the user sees, such as sakusya to 「作成者」 and hozonsaki
    // to 「保存先」. It also covers all three endings: both files, the read-me only, the template only.
    QTest::newRow("each field by its caption")
        << Characters{{u"€"_s,
                       {{u"sakusya"_s, {}, true, true},
                        {u"Combo1"_s, {}, true, true},
                        {u"Combo6"_s, {}, true, false},
                        {u"hozonsaki"_s, {}, false, true}}}}
        << unmappableStart +
               u"「€」(U+20AC)\n"
               u"　「作成者」欄: Read Meとテンプレート\n"
               u"　「動作確認環境」欄: Read Meとテンプレート\n"
               u"　「線の種類」欄: Read Meだけ\n"
               u"　「保存先」欄: テンプレートだけ"_s +
               unmappableEnd;

    // A long heading is cut, never between the halves of a surrogate pair.
    const QString longHeading = QString(19, u'x') + u"😀yyyy"_s;
    // The heading is 19 + 2 + 4 = 25 UTF-16 units long, and the emoji takes units 20 and 21. A cut
    // after 20 units would leave half of it, so the text stops after the 19 letters and adds the
    // ellipsis.
    QTest::newRow("a long heading cut whole")
        << Characters{{u"😀"_s, {{u"List2"_s, longHeading, true, true}}}}
        << unmappableStart + u"「😀」(U+1F600)\n　「書き込む項目」の見出し「"_s + QString(19, u'x') +
               u"…」: Read Meとテンプレート"_s + unmappableEnd;

    // Seven places for one character: the first five are written out, and the remaining 7 - 5 = 2
    // become the line 「ほか2か所」.
    UnmappableCharacter many{u"€"_s, {}};
    for (int i = 1; i <= 7; ++i)
        many.places.append({u"List2"_s, u"€%1"_s.arg(i), true, true});
    QString fiveShown;
    for (int i = 1; i <= 5; ++i)
        fiveShown += u"\n　「書き込む項目」の見出し「€%1」: Read Meとテンプレート"_s.arg(i);
    QTest::newRow("past five places, only counted")
        << Characters{many}
        << unmappableStart + u"「€」(U+20AC)"_s + fiveShown + u"\n　ほか2か所"_s + unmappableEnd;
}

void TestQuestions::shouldSayWhereEachUnmappableCharacterStandsAndWhatLosesIt()
{
    QFETCH(Characters, characters);
    QFETCH(QString, text);
    QCOMPARE(unmappableText({characters, false}), text);
}

void TestQuestions::shouldSayWhatSavingInUtf8DoesWhereItIsOffered_data()
{
    QTest::addColumn<bool>("offerUtf8");
    QTest::addColumn<QString>("note"); // the line under the question

    QTest::newRow("offered") << true
                             << u"「UTF-8で保存」を選ぶと、Read MeをUTF-8のテキストで保存し、"
                                u"これらの文字もそのまま残します。"_s;
    // The text is empty rather than a sentence saying that the choice is missing. QCOMPARE treats
    // a null and an empty QString as equal, so either result passes.
    QTest::newRow("not offered: nothing") << false << QString();
}

void TestQuestions::shouldSayWhatSavingInUtf8DoesWhereItIsOffered()
{
    QFETCH(bool, offerUtf8);
    QFETCH(QString, note);
    const UnmappableCharacters question{{inTitle(u"é"_s)}, offerUtf8};
    // The explanation comes from a function of its own and is not part of the question's text, so
    // the two can be shown apart.
    QCOMPARE(unmappableUtf8Text(question), note);
    // The question itself reads the same either way.
    QCOMPARE(unmappableText(question),
             unmappableStart + u"「é」(U+00E9)"_s + titleLine + unmappableEnd);
}

void TestQuestions::shouldOfferUtf8WhereTheReadmeItselfWouldLoseACharacter_data()
{
    QTest::addColumn<QString>("format"); // Combo8
    QTest::addColumn<Characters>("characters");
    QTest::addColumn<bool>("offered");

    // The format is passed as the text of the choice, file extension included, so these strings
    // have to match the ones the program uses.
    const QString shiftJis = u"Shift_JIS (.txt)"_s;
    const UnmappablePlace both{u"title"_s, {}, true, true};
    const UnmappablePlace readmeOnly{u"List2"_s, u"é"_s, true, false};
    const UnmappablePlace body{QString(), {}, true, false};
    const UnmappablePlace templateOnly{u"hozonsaki"_s, {}, false, true};
    // Wraps the given places into a list with a single character, so that the rows differ only in
    // where it is lost.
    const auto one = [](const QList<UnmappablePlace> &places) {
        return Characters{{u"é"_s, places}};
    };
    QTest::newRow("Shift_JIS, the read-me and the template lose it")
        << shiftJis << one({both}) << true;
    QTest::newRow("Shift_JIS, the read-me only") << shiftJis << one({readmeOnly}) << true;
    QTest::newRow("Shift_JIS, the text an update keeps") << shiftJis << one({body}) << true;
    // The destination is lost only by the template. Saving the read-me in another encoding would
    // not bring it back, so no offer is made.
    QTest::newRow("Shift_JIS, the template only: UTF-8 would not help")
        << shiftJis << one({templateOnly}) << false;
    // One place is enough, whichever character it belongs to. Here é is lost only by the template,
    // but € also stands in the body of the read-me, and that makes the offer true.
    QTest::newRow("Shift_JIS, one character of several in the read-me")
        << shiftJis << Characters{{u"é"_s, {templateOnly}}, {u"€"_s, {templateOnly, body}}} << true;
    // Uses the same place as the first row, flagged as lost by the read-me, and still expects
    // false. The flags alone do not decide; the format has to be one that UTF-8 text would improve
    // on.
    QTest::newRow("UTF-8 text loses nothing itself") << u"UTF-8 (.txt)"_s << one({both}) << false;
    QTest::newRow("Markdown: another kind of file") << u"Markdown (.md)"_s << one({both}) << false;
}

void TestQuestions::shouldOfferUtf8WhereTheReadmeItselfWouldLoseACharacter()
{
    QFETCH(QString, format);
    QFETCH(Characters, characters);
    QFETCH(bool, offered);
    const UnmappableCharacters question = unmappableQuestion(characters, format);
    QCOMPARE(question.offerUtf8, offered);
    // The question must not depend on the offer, so it is compared with the text built for the
    // same characters with the flag off.
    QCOMPARE(unmappableText(question), unmappableText({characters, false}));
}

void TestQuestions::shouldNameTheFoldersAMissingDestinationNeeds_data()
{
    QTest::addColumn<MissingDestination>("missing");
    QTest::addColumn<QString>("folders");

    // The folder is given with a closing slash and the folders to create without one. Both are
    // shown as given, apart from the system's separators.
    QTest::newRow("the destination alone")
        << MissingDestination{u"/home/you/SampleApp/"_s, {u"/home/you/SampleApp"_s}}
        << u"　"_s + native(u"/home/you/SampleApp"_s);
    // The parent is listed before its child, which is also the order in which they can be created.
    QTest::newRow("with its missing parents, outermost first")
        << MissingDestination{u"/home/you/a/b/"_s, {u"/home/you/a"_s, u"/home/you/a/b"_s}}
        << u"　"_s + native(u"/home/you/a"_s) + u"\n　"_s + native(u"/home/you/a/b"_s);
}

void TestQuestions::shouldNameTheFoldersAMissingDestinationNeeds()
{
    QFETCH(MissingDestination, missing);
    QFETCH(QString, folders);
    QCOMPARE(missingDestinationText(missing),
             u"保存先のフォルダ「"_s + native(missing.folder) +
                 u"」はありません。\n\n"
                 u"作成する: 次のフォルダを作って、そこに書き込みます。\n"_s +
                 folders + u"\n戻る: 何も書き込みません。\n\nフォルダを作成しますか？"_s);
}

void TestQuestions::shouldOfferWhatTheExistingReadmeAllows_data()
{
    QTest::addColumn<ExistingReadme>("existing");
    QTest::addColumn<QString>("text");

    const QString path = u"/home/you/SampleApp/Read Me.txt"_s;
    const QString exists = u"「"_s + native(path) + u"」はすでにあります。\n\n"_s;
    const QString choices =
        u"更新する: 書いた文章をそのまま残し、ヘッダと見出しを今の設定にします。\n"
        u"上書きする: 今の設定で作り直します。書いた文章は消えます。\n"_s;
    // Begins with a line break. Each section before it ends its own last line, so together they
    // leave one blank line above the final question.
    const QString ask = u"\nどうしますか？"_s;

    // The base for many rows below: they copy it and set one more field, so a difference in the
    // text comes from that field.
    ExistingReadme plain = existingReadme(path, true, {}, {}, {});
    QTest::newRow("updatable, every old heading still named") << plain << exists + choices + ask;

    // Kept and dropped headings get separate paragraphs, the kept ones first, because the outcome
    // is opposite: one group survives with its text, the other disappears.
    ExistingReadme both =
        existingReadme(path, true, {}, {u"ソフト紹介"_s, u"謝辞"_s}, {u"VerUp履歴"_s});
    QTest::newRow("updatable, headings kept and dropped")
        << both
        << exists + choices +
               u"\n「書き込む項目」にない次の見出しは、文章ごと最後に残します:\n"
               u"　「ソフト紹介」\n　「謝辞」\n"
               u"\n「書き込む項目」になく中身が空の次の見出しは、更新で消えます:\n"
               u"　「VerUp履歴」\n"_s +
               ask;

    // With nothing kept, the paragraph on kept headings is left out altogether, not shown with an
    // empty list.
    ExistingReadme dropped = existingReadme(path, true, {}, {}, {u"謝辞"_s});
    QTest::newRow("updatable, a heading dropped only")
        << dropped
        << exists + choices +
               u"\n「書き込む項目」になく中身が空の次の見出しは、更新で消えます:\n"
               u"　「謝辞」\n"_s +
               ask;

    // Updating is not among the choices here. The reason follows straight after the sentence that
    // refuses it, and overwriting is described as losing the present contents, not the text the
    // user wrote.
    ExistingReadme foreign =
        existingReadme(path, false, u"3行目でヘッダが終わっていません。"_s, {}, {});
    QTest::newRow("not updatable, with the reason")
        << foreign
        << exists +
               u"このファイルは更新できません。3行目でヘッダが終わっていません。\n\n"
               u"上書きする: 今の設定で作り直します。今の中身は消えます。\n"_s +
               ask;

    // Here path is the file that exists and askedFor the name the program meant to write. The
    // shared opening names the other path, so this row builds its own.
    ExistingReadme otherCase = plain;
    otherCase.path = u"/home/you/SampleApp/README.TXT"_s;
    otherCase.askedFor = path;
    QTest::newRow("a name that differs only in case")
        << otherCase
        << u"「"_s + native(otherCase.path) + u"」はすでにあります。\n\n"_s + u"書こうとした「"_s +
               native(path) +
               u"」とは大文字と小文字だけが違うので、これをRead Meとして扱います。\n\n"_s +
               choices + ask;

    // This notice stands before the choices, unlike the lists of lines, which come after them.
    ExistingReadme changed = plain;
    changed.changedSinceOpened = true;
    QTest::newRow("replaced since it was opened")
        << changed
        << exists +
               u"このファイルは、読み込んだ後でほかのプログラムが置き換えたか書き換えています。"
               u"更新では今のファイルの文章を残します。\n\n"_s +
               choices + ask;

    ExistingReadme undecodable = plain;
    undecodable.undecodable = {{3, u" 【   作成者   】 <82 B3 82 F1>"_s}, {20, u" 【<83 81>】 "_s}};
    QTest::newRow("bytes that do not decode, with their lines")
        << undecodable
        << exists + choices +
               u"\n次の行には文字として読めないバイトがあります（< > の中はそのバイトの値です）。"
               u"変えなければ、更新してもそのまま残します:\n"
               u"　3行目:  【   作成者   】 <82 B3 82 F1>\n"
               u"　20行目:  【<83 81>】 \n"_s +
               ask;

    // Uses a different list from the row above, with the opposite outcome: these bytes turn into
    // U+FFFD on updating, so the text also says how to avoid that, by setting the format back.
    ExistingReadme replaced = plain;
    replaced.undecodableReplaced = {{3, u" 【   作成者   】 <82 B3 82 F1>"_s},
                                    {21, u"一つ目のメモ。<80>"_s}};
    QTest::newRow("bytes that do not decode, replaced by an update into another encoding")
        << replaced
        << exists + choices +
               u"\n次の行には文字として読めないバイトがあります（< > の中はそのバイトの値です）。"
               u"選んだ形式で更新すると、そこは「\uFFFD」になります。"
               u"そのまま残すには、「形式」を今のファイルの形式に戻してください:\n"
               u"　3行目:  【   作成者   】 <82 B3 82 F1>\n"
               u"　21行目: 一つ目のメモ。<80>\n"_s +
               ask;

    ExistingReadme utf16 = plain;
    utf16.staysUtf16 = true;
    QTest::newRow("a UTF-16 file stays UTF-16")
        << utf16 << exists + choices + u"\nこのファイルはUTF-16のまま更新します。\n"_s + ask;

    // A read-me not in the layout: taken up, where the header goes and the
    // lines replaced (for Markdown the facts only; its title and headings
    // stay as written).
    ExistingReadme takenText = plain;
    // Each entry holds the line number, the line as written, its kind, and the field or heading it
    // was read as. The message lists the lines as written, and headerPlace is set into the middle
    // of its sentence.
    takenText.adoption.adopted = true;
    takenText.adoption.headerPlace = u"ファイルの先頭"_s;
    takenText.adoption.lines = {{1, u"【作者】山田"_s, AdoptedLine::Kind::Fact, u"sakusya"_s},
                                {3, u"■ 概要"_s, AdoptedLine::Kind::Heading, u"概要"_s}};
    QTest::newRow("a text read-me taken up")
        << takenText
        << exists + choices +
               u"\nこのファイルはTSUZURIの形ではないので、取り込みます。更新するとファイルの先頭に"
               u"ヘッダを書き足し、ほかの行はすべてそのまま残します。\n"
               u"次の行は見出しと事実として読み、ヘッダと見出しの形に書き直します:\n"
               u"　1行目: 【作者】山田\n"
               u"　3行目: ■ 概要\n"_s +
               ask;
    ExistingReadme takenMarkdown = takenText;
    takenMarkdown.adoption.headingsKeptAsWritten = true;
    takenMarkdown.adoption.headerPlace = u"タイトルのすぐ下"_s;
    takenMarkdown.adoption.lines = {{1, u"# Tool"_s, AdoptedLine::Kind::Title, u"title"_s},
                                    {3, u"v1.2"_s, AdoptedLine::Kind::Fact, u"ver"_s},
                                    {5, u"## Usage"_s, AdoptedLine::Kind::Heading, u"Usage"_s}};
    QTest::newRow("a Markdown read-me taken up")
        << takenMarkdown
        << exists + choices +
               u"\nこのファイルはTSUZURIの形ではないので、取り込みます。更新するとタイトルの"
               u"すぐ下に事実のリストを書き足し、ほかの行はすべてそのまま残します。\n"
               u"次の行は事実として読み、リストに移します:\n"
               u"　3行目: v1.2\n"_s +
               ask;

    ExistingReadme noHeading = plain;
    for (int line = 13; line < 25; ++line)
        noHeading.headingLike.append({line, u"【見出し】"_s});
    const QString eachLine = u"　%1行目: 【見出し】\n"_s;
    QString ten;
    for (int line = 13; line < 23; ++line)
        ten += eachLine.arg(line);
    QTest::newRow("lines that look like headings, ten listed")
        << noHeading
        << exists + choices +
               u"\n見出しとして読める行がありません。次の行は見出しに見えますが、今の括弧の形と"
               u"違います。更新すると、ヘッダの後の文章はすべて見出しの前にそのまま残り、"
               u"見出しは新しく作ります:\n"_s +
               ten + u"　ほか2行\n"_s + ask;
}

void TestQuestions::shouldOfferWhatTheExistingReadmeAllows()
{
    QFETCH(ExistingReadme, existing);
    QFETCH(QString, text);
    QCOMPARE(existingText(existing), text);
}

// A text read-me's headings and facts are guesses and may be unticked; a
// Markdown file's title and headings are its own, only its facts are.
void TestQuestions::shouldOfferTheGuessedLinesForUnticking()
{
    ReadmeAdoption text;
    text.adopted = true;
    text.lines = {{1, u"【作　者】　山田"_s, AdoptedLine::Kind::Fact, u"sakusya"_s},
                  {2, u"----"_s, AdoptedLine::Kind::Ruling, QString()},
                  {3, u"概要"_s, AdoptedLine::Kind::Heading, u"概要"_s},
                  {4, u"===="_s, AdoptedLine::Kind::Underline, u"概要"_s}};
    const QList<AdoptedLine> offered = untickableLines(text);
    // QCOMPARE leaves the function when it fails, so the at() calls below are not reached with too
    // short a list.
    QCOMPARE(offered.size(), 2);
    // A fact shows the caption of the field it would fill, 「作成者」 for sakusya, after 「項目」. A
    // heading shows its own text after 「見出し」.
    QCOMPARE(untickableLineText(offered.at(0)), u"1行目: 【作　者】　山田　→ 項目「作成者」"_s);
    QCOMPARE(untickableLineText(offered.at(1)), u"3行目: 概要　→ 見出し「概要」"_s);

    // The copy keeps adopted set; the flag below is what makes the title and the heading drop out
    // of the offer, leaving one line of three.
    ReadmeAdoption markdown = text;
    markdown.headingsKeptAsWritten = true;
    markdown.lines = {{1, u"# Tool"_s, AdoptedLine::Kind::Title, u"title"_s},
                      {3, u"Version 1.2"_s, AdoptedLine::Kind::Fact, u"ver"_s},
                      {5, u"## Usage"_s, AdoptedLine::Kind::Heading, u"Usage"_s}};
    const QList<AdoptedLine> facts = untickableLines(markdown);
    QCOMPARE(facts.size(), 1);
    QCOMPARE(untickableLineText(facts.at(0)), u"3行目: Version 1.2　→ 項目「バージョン」"_s);
}

void TestQuestions::shouldSayTheOpenedReadmeIsGone()
{
    const QString path = u"/home/you/SampleApp/README.TXT"_s;
    QCOMPARE(openedGoneText(path),
             u"読み込んだRead Me「"_s + native(path) +
                 u"」がなくなっています。ほかのプログラムが移したか消したようです。\n\n"
                 u"新しく作る: 今の設定で新しいRead Meをそこに作ります。\n\nどうしますか？"_s);
}

void TestQuestions::shouldListTheLinesThatCannotBeCarried()
{
    const QString path = u"/home/you/SampleApp/Read Me.txt"_s;
    // This is for text carried over into a new read-me, so the message also promises that the old
    // file stays as it is. Undecodable bytes appear as hex between < and >.
    QCOMPARE(undecodableText(path, {{21, u"一つ目のメモ。<80>"_s}, {30, u"<FF>"_s}}),
             u"読み込んだRead Me「"_s + native(path) +
                 u"」の文章を新しいRead Meに移します。次の行には文字として読めないバイトがあり"
                 u"（< > の中はそのバイトの値です）、そこは「\uFFFD」になります。"
                 u"元のファイルはそのまま残ります:\n"
                 u"　21行目: 一つ目のメモ。<80>\n　30行目: <FF>\n\nこのまま書き込みますか？"_s);
}

void TestQuestions::shouldSayWhatFinishCouldNotDo_data()
{
    QTest::addColumn<FinishResult>("result");
    QTest::addColumn<QString>("text");

    // The paths as Finish builds them, with "/" (a template's always).
    const QString file = u"/home/you/p/tmp/F.tmp"_s;
    // Each result gets a failure with a path and a reason, even those that expect an empty text.
    // Those rows thus show that the status alone keeps the message silent.
    const auto result = [](FinishResult::Status status, const QString &path = u"F"_s,
                           const QString &writtenReadme = u"W"_s) {
        FinishResult r;
        r.status = status;
        r.failure = platform::FileResult::failure(path, u"R"_s);
        r.writtenReadme = writtenReadme;
        return r;
    };
    using Status = FinishResult::Status;
    // Nothing is written when one file fails, the template included.
    QTest::newRow("read-me failed")
        << result(Status::ReadmeFailed, file)
        << u"Read Meを書き込めませんでした。どのファイルも書き込んでいません。\n\nファイル: "_s +
               native(file) + u"\n理由: R"_s;
    // The writtenReadme is empty here, and the message says that the read-me was not written
    // either, so the user does not go looking for half a result.
    QTest::newRow("template failed")
        << result(Status::TemplateFailed, file, QString())
        << u"テンプレートを書き込めないため、Read Meも書き込んでいません。\n\nファイル: "_s +
               native(file) + u"\n理由: R"_s;
    QTest::newRow("template refused")
        << result(Status::TemplateRefused)
        << u"このタイトルではテンプレートを保存できません。何も書き込んでいません。\n\n"
           u"ファイル: F\n理由: R"_s;
    // The path is that of a folder, so its label changes from 「ファイル」 to 「フォルダ」.
    QTest::newRow("destination not created")
        << result(Status::DestinationFailed)
        << u"保存先のフォルダを作成できませんでした。何も書き込んでいません。\n\n"
           u"フォルダ: F\n理由: R"_s;
    // An empty text means that there is no message to show. The same holds for going back and for
    // ending, which are not errors.
    QTest::newRow("empty destination: nothing to say")
        << result(Status::EmptyDestination) << QString();
    QTest::newRow("gone back: nothing to say") << result(Status::GoneBack) << QString();
    QTest::newRow("ended: nothing to say") << result(Status::Ended) << QString();
}

void TestQuestions::shouldSayWhatFinishCouldNotDo()
{
    QFETCH(FinishResult, result);
    QFETCH(QString, text);
    QCOMPARE(finishFailureText(result), text);
}

void TestQuestions::shouldSayWhichReadmeCouldNotBeOpenedAndWhy()
{
    const auto failure =
        platform::FileResult::failure(u"/home/you/Read Me.txt"_s, u"ファイルがありません。"_s);
    QCOMPARE(readmeOpenFailureText(failure),
             u"Read Meを読み込めませんでした。何も変えていません。\n\nファイル: "_s +
                 native(u"/home/you/Read Me.txt"_s) + u"\n理由: ファイルがありません。"_s);
}

void TestQuestions::shouldNameTheTemplateFileThatCouldNotBeLoaded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("file");

    QTest::newRow("the reader's path")
        << u"SampleApp"_s << u"/t/tmp/SampleApp.tmp"_s << native(u"/t/tmp/SampleApp.tmp"_s);
    // Without a path in the failure, the file is named from the entry itself by adding ".tmp", so
    // the line 「ファイル」 is not left blank.
    QTest::newRow("no path: the entry's file name")
        << u"SampleApp"_s << QString() << u"SampleApp.tmp"_s;
}

void TestQuestions::shouldNameTheTemplateFileThatCouldNotBeLoaded()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, file);
    QCOMPARE(templateLoadFailureText(name, platform::FileResult::failure(path, u"R"_s)),
             u"テンプレート「"_s + name + u"」を読み込めませんでした。\n\nファイル: "_s + file +
                 u"\n理由: R"_s);
}

void TestQuestions::shouldSayTheCommandLineNamesOneReadmeAtMost()
{
    // The argument is the number of read-mes given, not the number of arguments too many: 3 is
    // shown as 「3個」.
    QCOMPARE(commandLineErrorText(3),
             u"読み込むRead Meは一つだけ指定できます（3個指定されました）。"_s);
}

void TestQuestions::shouldSayWhatLoadingReplaces()
{
    QCOMPARE(replaceInputText(), u"入力した内容は、読み込む内容で置き換わります。"_s);
}

void TestQuestions::shouldBreakLinesOnlyBetweenPhrases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room"); // in characters, each one wide
    QTest::addColumn<QString>("wrapped");
    // The text is exactly 8 characters long, so a line that just fills the room is not broken.
    QTest::newRow("fits: kept") << u"見つかりません。"_s << 8 << u"見つかりません。"_s;
    // The first 22 characters would end inside 「見つかりません」. The break goes back to the end of the
    // phrase, after 「が」, at 20 characters.
    QTest::newRow("after the comma, ません whole")
        << u"このシステムでは、ファイルマネージャーが見つかりません。"_s << 22
        << u"このシステムでは、ファイルマネージャーが\n見つかりません。"_s;
    // The first part, up to 「下の」, takes exactly 18 characters. 「ボタン」 moves down whole instead of
    // being split.
    QTest::newRow("ボタン whole")
        << u"それでは『次へ』ボタンを押すか、下のボタンをクリックしてください。"_s << 18
        << u"それでは『次へ』ボタンを押すか、下の\nボタンをクリックしてください。"_s;
    QTest::newRow("a particle before a word")
        << u"フォルダを表示するファイル"_s << 9 << u"フォルダを表示する\nファイル"_s;
    // The text has 26 characters for a room of 10 and still comes back unchanged: neither the
    // spaces in the path nor the one after the colon may be used for a break. A line can thus be
    // wider than the room.
    QTest::newRow("a path stays whole")
        << u"ファイル: /tmp/a b/Read Me.txt"_s << 10 << u"ファイル: /tmp/a b/Read Me.txt"_s;
    // Line breaks already in the text stay, and the count starts again after each. The second line
    // is broken after the comma, at exactly 10 characters, and the short first line is not joined
    // to it.
    QTest::newRow("each line on its own") << u"短い行\nとても長いこの行は、ここで切れます。"_s << 10
                                          << u"短い行\nとても長いこの行は、\nここで切れます。"_s;
}

void TestQuestions::shouldBreakLinesOnlyBetweenPhrases()
{
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(QString, wrapped);
    // The width comes from a function the caller passes in. Counting characters here keeps the
    // results independent of fonts and of the machine.
    QCOMPARE(wrapAtPhrases(
                 text, [](const QString &line) { return int(line.size()); }, room),
             wrapped);
}

// Creates no application object, so the functions under test must work without one; a test that
// needs widgets or fonts would need another main macro.
QTEST_APPLESS_MAIN(TestQuestions)
#include "tst_questions.moc"
