/*
 * Words the wizard's questions, warnings and closing message, and shows them in modal windows. The
 * usual path is that a text function turns a struct into a string, and an ask function puts it in
 * a box on the stack, adds named buttons with 戻る last, runs exec() and maps the clicked button to
 * an answer. Two-way questions share askOrGoBack() and plain warnings share warn(), while the line
 * list and the heading prompt use dialogs of their own. breakBetweenPhrases() must run after a
 * box's texts are set and before exec(), because it rewrites what the box already holds. Nothing
 * here writes a file; an answer is only returned.
 */
#include "ui/questions.h"

#include "document/readmeformat.h"
#include "ui/windowsupport.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

const QString boxTitle = u"TSUZURI"_s;

// The box's text broken between phrases at the width the box gives it: a
// box wraps its text once it is wider than half the screen (500 pixels at
// most, its icon and margins included), and would break Japanese before any
// character, inside ボタン or before the ん of ません.
void breakBetweenPhrases(QMessageBox &box)
{
    // A box that has no screen yet is measured against the primary one. With no screen at all the
    // text stays unwrapped, which costs looks only.
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // On a screen 1920 pixels wide, half is 960, so the 500 limit holds; on one 800 wide, 400 is
    // used. With an icon of 32 pixels the room for text is then 500 - 32 - 64 = 404, or 304 on the
    // narrow screen.
    const int soft = std::min(screen->availableGeometry().width() / 2, 500);
    const int room =
        soft - box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box) - 64;
    // Measured with the box's own font, so the widths match what is drawn only if the font is not
    // changed afterwards.
    const QFontMetrics metrics(box.font());
    const auto width = [&metrics](const QString &line) { return metrics.horizontalAdvance(line); };
    // The breaks put in are line separators: the text's own line ends stay
    // what they are, and a test reads the words as composed.
    box.setText(wrapAtPhrases(box.text(), width, room, QChar::LineSeparator));
    if (!box.informativeText().isEmpty())
        box.setInformativeText(
            wrapAtPhrases(box.informativeText(), width, room, QChar::LineSeparator));
}

// A warning box over @p parent.
void warn(QWidget *parent, const QString &text)
{
    // Returns once the user has closed the box. There is no answer to read, since OK is the only
    // button.
    QMessageBox box(QMessageBox::Warning, boxTitle, text, QMessageBox::Ok, parent);
    breakBetweenPhrases(box);
    box.exec();
}

// A question box whose 戻る is both the default and the escape button, so
// that neither Enter nor Escape does anything the user did not choose.
QPushButton *addBackButton(QMessageBox &box)
{
    // The box owns the button, so the returned pointer is good only as long as the box lives.
    QPushButton *back = box.addButton(u"戻る"_s, QMessageBox::RejectRole);
    back->setObjectName(u"back"_s);
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    return back;
}

// A question with one answer besides 戻る (the default, also Escape): the box
// @p boxName with @p text, the button @p caption named @p buttonName in
// @p role. True when that button was pressed.
bool askOrGoBack(QWidget *parent, const QString &text, const QString &boxName,
                 const QString &caption, const QString &buttonName,
                 QMessageBox::ButtonRole role = QMessageBox::AcceptRole)
{
    // NoButton keeps standard buttons out; the two added below are the only ones, and each carries
    // an object name by which it can be found.
    QMessageBox box(QMessageBox::Question, boxTitle, text, QMessageBox::NoButton, parent);
    box.setObjectName(boxName);
    QPushButton *answer = box.addButton(caption, role);
    answer->setObjectName(buttonName);
    addBackButton(box);
    breakBetweenPhrases(box);
    box.exec();
    // Compared by pointer, not by role or caption, so 戻る, Enter on the default and Escape all come
    // out as false.
    return box.clickedButton() == answer;
}

// One indented line for a place: its name, then which of the two files has the character there. A
// place that is not in the read-me is worded as being in the template only, so at least one of the
// two flags is expected to be set.
QString placeText(const UnmappablePlace &place)
{
    const QString where = unmappablePlaceName(place);
    const QString files = place.readme && place.inTemplate ? u"Read Meとテンプレート"_s
                          : place.readme                   ? u"Read Meだけ"_s
                                                           : u"テンプレートだけ"_s;
    return u"　%1: %2"_s.arg(where, files);
}

// Beyond this many places of one character the question only counts them,
// so that a character in thousands of headings still fits on the screen.
constexpr qsizetype kPlacesShown = 5;

// At most this many lines of a file are listed in a question, so that the
// box still fits on the screen.
constexpr qsizetype kListedLines = 10;

// The lines with their numbers, cut off at kListedLines: of 12 lines the first 10 are shown,
// followed by ほか2行. The result ends in a line end, so a caller can put its next paragraph straight
// after it.
QString listedLines(const QList<ReadmeLine> &lines)
{
    QStringList shown;
    // The number is filled in first and the file's text last. In the other order, a "%1" inside
    // the text would be taken for the number's place.
    for (qsizetype i = 0; i < lines.size() && i < kListedLines; ++i)
        shown << u"　%1行目: %2"_s.arg(lines.at(i).line).arg(lines.at(i).text);
    if (lines.size() > kListedLines)
        shown << u"　ほか%1行"_s.arg(lines.size() - kListedLines);
    return shown.join(u'\n') + u'\n';
}

} // namespace

// Names the missing folder and then, one to a line, the folders in missing.created, in the order
// given there. Both values go in through a single arg() call, so a percent sign in a path is not
// read as a place marker.
QString missingDestinationText(const MissingDestination &missing)
{
    QStringList folders;
    for (const QString &folder : missing.created)
        folders << u"　"_s + QDir::toNativeSeparators(folder);
    return u"保存先のフォルダ「%1」はありません。\n\n"
           u"作成する: 次のフォルダを作って、そこに書き込みます。\n%2\n"
           u"戻る: 何も書き込みません。\n\nフォルダを作成しますか？"_s.arg(
               QDir::toNativeSeparators(missing.folder), folders.join(u'\n'));
}

// The box gives only yes or no; anything but 作成する becomes Back, the answer that writes nothing.
MissingDestinationAnswer askMissingDestination(QWidget *parent, const MissingDestination &missing)
{
    return askOrGoBack(parent, missingDestinationText(missing), u"missingDestinationQuestion"_s,
                       u"作成する"_s, u"create"_s)
               ? MissingDestinationAnswer::Create
               : MissingDestinationAnswer::Back;
}

// Decides before any box opens whether UTF-8 is offered, so that the text and the buttons follow
// the same flag.
UnmappableCharacters unmappableQuestion(const QList<UnmappableCharacter> &characters,
                                        const QString &combo8)
{
    // One place in the read-me is enough. If each character stands only in the template, this is
    // false and UTF-8 is not offered, whatever the format.
    const bool readmeLoses = std::any_of(characters.begin(), characters.end(), [](const auto &c) {
        return std::any_of(c.places.begin(), c.places.end(),
                           [](const UnmappablePlace &place) { return place.readme; });
    });
    // The offer also needs a format that can lose characters and a lossless counterpart for it;
    // when losslessFormatLike() finds none, there is nothing to switch to.
    const ReadmeFormat &format = readmeFormat(combo8);
    return {characters,
            readmeLoses && format.mayLoseCharacters() && losslessFormatLike(format) != nullptr};
}

// Builds a block for each character, made of the character with its code points and then its
// places. A character with 7 places gets 5 place lines and ほか2か所.
QString unmappableText(const UnmappableCharacters &question)
{
    QStringList shown;
    bool inList1 = false;
    for (const UnmappableCharacter &c : question.characters) {
        shown << u"「%1」(%2)"_s.arg(c.character, codePointsOf(c.character));
        for (qsizetype i = 0; i < c.places.size() && i < kPlacesShown; ++i)
            shown << placeText(c.places.at(i));
        if (c.places.size() > kPlacesShown)
            shown << u"　ほか%1か所"_s.arg(c.places.size() - kPlacesShown);
        // Goes through all the places, including those cut from the list above, so the note on
        // 「追加できる項目」 appears even when the List1 place is the sixth or later.
        for (const UnmappablePlace &place : c.places)
            inList1 = inList1 || place.field == u"List1"_s;
    }
    QString text = u"次の文字はファイルに書けないため、「?」に置き換わります。\n\n"_s +
                   shown.join(u'\n') + u"\n\n"_s;
    if (inList1)
        text += u"「追加できる項目」の見出しはRead Meには書きませんが、"
                u"テンプレートには残ります。\n\n"_s;
    return text + u"このまま書き込みますか？"_s;
}

QString unmappableUtf8Text(const UnmappableCharacters &question)
{
    // The empty string goes with offerUtf8 being false; askUnmappable() has no UTF-8 button in
    // that case either.
    if (!question.offerUtf8)
        return {};
    return u"「UTF-8で保存」を選ぶと、Read MeをUTF-8のテキストで保存し、"
           u"これらの文字もそのまま残します。"_s;
}

UnmappableAnswer askUnmappable(QWidget *parent, const UnmappableCharacters &question)
{
    QMessageBox box(QMessageBox::Question, boxTitle, unmappableText(question),
                    QMessageBox::NoButton, parent);
    box.setObjectName(u"unmappableQuestion"_s);
    QPushButton *write = box.addButton(u"書き込む"_s, QMessageBox::AcceptRole);
    write->setObjectName(u"write"_s);
    // Stays null when UTF-8 is not offered, and is tested for that before it is compared with the
    // clicked button.
    QPushButton *utf8 = nullptr;
    if (question.offerUtf8) {
        utf8 = box.addButton(u"UTF-8で保存"_s, QMessageBox::AcceptRole);
        utf8->setObjectName(u"utf8"_s);
        // Has to be set before breakBetweenPhrases(), which wraps the informative text along with
        // the main one.
        box.setInformativeText(unmappableUtf8Text(question));
    }
    addBackButton(box);
    breakBetweenPhrases(box);
    box.exec();
    if (box.clickedButton() == write)
        return UnmappableAnswer::Write;
    // Without the null test, a null clickedButton() would equal a null utf8 and be answered as
    // SaveUtf8.
    if (utf8 && box.clickedButton() == utf8)
        return UnmappableAnswer::SaveUtf8;
    // What is left is 戻る, which Enter and Escape also press.
    return UnmappableAnswer::Back;
}

// Facts can be unticked in both kinds of read-me, headings only where the file's headings are not
// kept as written. With two headings and three facts, a text read-me gives five lines and one with
// headingsKeptAsWritten gives three. Lines of other kinds are left out.
QList<AdoptedLine> untickableLines(const ReadmeAdoption &found)
{
    QList<AdoptedLine> out;
    for (const AdoptedLine &line : found.lines) {
        if (line.kind == AdoptedLine::Kind::Fact ||
            (line.kind == AdoptedLine::Kind::Heading && !found.headingsKeptAsWritten))
            out.append(line);
    }
    return out;
}

// A heading is named by the field itself, a fact by the caption of its setting. A field that
// setteiField() does not know is shown by its raw name, so the line still says what it was taken
// as.
QString untickableLineText(const AdoptedLine &line)
{
    QString as;
    if (line.kind == AdoptedLine::Kind::Heading) {
        as = u"見出し「%1」"_s.arg(line.field);
    } else {
        const SetteiField *field = setteiField(line.field);
        as = u"項目「%1」"_s.arg(field ? field->caption : line.field);
    }
    // The line's text and its meaning go in together, after the number, so percent signs in the
    // file's text are left alone.
    return u"%1行目: %2　→ %3"_s.arg(line.line).arg(line.text.trimmed(), as);
}

std::optional<QList<int>> askUntaken(QWidget *parent, const ReadmeAdoption &found,
                                     const QList<int> &untaken)
{
    // On the stack, with the widgets below as its children: they are destroyed together when the
    // function returns, which is why nothing is deleted by hand.
    QDialog dialog(parent);
    dialog.setObjectName(u"untakenQuestion"_s);
    dialog.setWindowTitle(u"取り込む行を選ぶ"_s);
    auto *layout = new QVBoxLayout(&dialog);
    auto *said =
        new QLabel(u"見出し・項目として取り込んだ行です。取り込まない行のチェックを外すと、"
                   u"その行は本文としてファイルのその場所に残ります。"_s,
                   &dialog);
    said->setWordWrap(true);
    layout->addWidget(said);
    auto *list = new QListWidget(&dialog);
    list->setObjectName(u"adoptedLines"_s);
    for (const AdoptedLine &line : untickableLines(found)) {
        auto *item = new QListWidgetItem(untickableLineText(line), list);
        // Sets the whole set of flags, which drops the dragging that a list item allows by
        // default. The check box needs both the checkable flag and the check state set next.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(untaken.contains(line.line) ? Qt::Unchecked : Qt::Checked);
        // The line number travels with the item, so the answer is read back without parsing the
        // shown text or relying on the row.
        item->setData(Qt::UserRole, line.line);
    }
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"キャンセル"_s);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(480, 320);
    // Cancel gives nullopt, meaning no answer. OK with everything ticked gives an empty list,
    // meaning every listed line is taken, so the two must be told apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The answer is built from the listed items alone: a number in untaken that matches no listed
    // line is not carried over.
    QList<int> out;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() != Qt::Checked)
            out.append(list->item(i)->data(Qt::UserRole).toInt());
    }
    // Items stand in the order of found.lines; sorting makes the ascending result hold whatever
    // that order is.
    std::sort(out.begin(), out.end());
    return out;
}

// A part of existingText(). The flag headingsKeptAsWritten picks the wording throughout: a list of
// facts where the headings stay the file's own, a header and rewritten headings otherwise.
QString adoptionText(const ReadmeAdoption &adoption)
{
    const bool markdown = adoption.headingsKeptAsWritten;
    QString text = u"\nこのファイルはTSUZURIの形ではないので、取り込みます。更新すると%1に%2を"
                   u"書き足し、ほかの行はすべてそのまま残します。\n"_s.arg(
                       adoption.headerPlace, markdown ? u"事実のリスト"_s : u"ヘッダ"_s);
    // Reduced to number and text so that listedLines() can show them with its usual cut-off.
    QList<ReadmeLine> replaced;
    for (const AdoptedLine &line : adoption.replaced())
        replaced.append({line.line, line.text});
    if (!replaced.isEmpty())
        text +=
            (markdown ? u"次の行は事実として読み、リストに移します:\n"_s
                      : u"次の行は見出しと事実として読み、ヘッダと見出しの形に書き直します:\n"_s) +
            listedLines(replaced);
    return text;
}

// Puts the question together from paragraphs that appear only when their field is set. Each
// paragraph is filled in by arg() before it is appended, so file names and headings already in the
// text are never searched for place markers. Most optional paragraphs open with a line end, which
// leaves a blank line before them.
QString existingText(const ExistingReadme &existing)
{
    // Headings are listed in full, unlike the file's lines, which listedLines() cuts off at
    // kListedLines.
    const auto listed = [](const QStringList &headings) {
        QStringList lines;
        for (const QString &h : headings)
            lines << u"　「%1」"_s.arg(h);
        return lines.join(u'\n');
    };
    QString text = u"「%1」はすでにあります。\n\n"_s.arg(QDir::toNativeSeparators(existing.path));
    if (!existing.askedFor.isEmpty())
        text += u"書こうとした「%1」とは大文字と小文字だけが違うので、これをRead Meとして"
                u"扱います。\n\n"_s.arg(QDir::toNativeSeparators(existing.askedFor));
    if (existing.changedSinceOpened)
        text += u"このファイルは、読み込んだ後でほかのプログラムが置き換えたか書き換えています。"
                u"更新では今のファイルの文章を残します。\n\n"_s;
    if (existing.updatable) {
        text += u"更新する: 書いた文章をそのまま残し、ヘッダと見出しを今の設定にします。\n"
                u"上書きする: 今の設定で作り直します。書いた文章は消えます。\n"_s;
        if (existing.staysUtf16)
            text += u"\nこのファイルはUTF-16のまま更新します。\n"_s;
        if (existing.adoption.adopted)
            text += adoptionText(existing.adoption);
        if (!existing.kept.isEmpty())
            text += u"\n「書き込む項目」にない次の見出しは、文章ごと最後に残します:\n"_s +
                    listed(existing.kept) + u'\n';
        if (!existing.dropped.isEmpty())
            text += u"\n「書き込む項目」になく中身が空の次の見出しは、更新で消えます:\n"_s +
                    listed(existing.dropped) + u'\n';
        if (!existing.headingLike.isEmpty())
            text += u"\n見出しとして読める行がありません。次の行は見出しに見えますが、今の括弧の"
                    u"形と違います。更新すると、ヘッダの後の文章はすべて見出しの前にそのまま残り、"
                    u"見出しは新しく作ります:\n"_s +
                    listedLines(existing.headingLike);
        if (!existing.undecodable.isEmpty())
            text += u"\n次の行には文字として読めないバイトがあります（< > の中はそのバイトの値"
                    u"です）。変えなければ、更新してもそのまま残します:\n"_s +
                    listedLines(existing.undecodable);
        if (!existing.undecodableReplaced.isEmpty())
            text += u"\n次の行には文字として読めないバイトがあります（< > の中はそのバイトの値"
                    u"です）。選んだ形式で更新すると、そこは「\uFFFD」になります。"
                    u"そのまま残すには、「形式」を今のファイルの形式に戻してください:\n"_s +
                    listedLines(existing.undecodableReplaced);
    } else {
        text +=
            u"このファイルは更新できません。%1\n\n"
            u"上書きする: 今の設定で作り直します。今の中身は消えます。\n"_s.arg(existing.whyNot);
    }
    // The same condition adds the button 両方を更新する in askExisting(). The two must change together,
    // or the text would describe a button that is not there.
    if (existing.updatable && !existing.companion.isEmpty())
        text += u"\n同じフォルダに、同じタイトルのRead Me「%1」もあります。\n"
                u"両方を更新する: 同じ設定で両方を、それぞれの形式と文字コードのまま"
                u"更新します。片方を書き込めなければ、どちらも書き込みません。\n"_s.arg(
                    QFileInfo(existing.companion).fileName());
    return text + u"\nどうしますか？"_s;
}

// The buttons vary with the file: one that cannot be updated gets only 上書きする and 戻る, an updatable
// one also 更新する, and one with a companion 両方を更新する as well.
ExistingAnswer askExisting(QWidget *parent, const ExistingReadme &existing)
{
    QMessageBox box(QMessageBox::Question, boxTitle, existingText(existing), QMessageBox::NoButton,
                    parent);
    box.setObjectName(u"existingQuestion"_s);
    // Null means that the button was not added; the comparisons after exec() test for it first.
    QPushButton *update = nullptr;
    if (existing.updatable) {
        update = box.addButton(u"更新する"_s, QMessageBox::AcceptRole);
        update->setObjectName(u"update"_s);
    }
    QPushButton *both = nullptr;
    if (existing.updatable && !existing.companion.isEmpty()) {
        both = box.addButton(u"両方を更新する"_s, QMessageBox::AcceptRole);
        both->setObjectName(u"updateBoth"_s);
    }
    QPushButton *replace = box.addButton(u"上書きする"_s, QMessageBox::DestructiveRole);
    replace->setObjectName(u"replace"_s);
    addBackButton(box);
    breakBetweenPhrases(box);
    box.exec();
    if (update && box.clickedButton() == update)
        return ExistingAnswer::Update;
    if (both && box.clickedButton() == both)
        return ExistingAnswer::UpdateBoth;
    if (box.clickedButton() == replace)
        return ExistingAnswer::Replace;
    // Also the answer for Enter and Escape, so a file is never replaced without a click on a
    // button that says so.
    return ExistingAnswer::Back;
}

QString headingPromptText()
{
    return u"追加したい項目を入力してください。"_s;
}

std::optional<QString> askHeading(QWidget *parent)
{
    // On the heap and guarded: closing the parent while the prompt is open
    // takes the prompt with it.
    QPointer<QInputDialog> dialog = new QInputDialog(parent);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(boxTitle);
    dialog->setLabelText(headingPromptText());
    dialog->setTextValue(QString());
    dialog->setOkButtonText(u"OK"_s);
    dialog->setCancelButtonText(u"キャンセル"_s);
    // The result is kept in a local because the dialog may be gone once exec() returns; the
    // guarded pointer is then null and must not be used.
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return std::nullopt;
    // Read before the delete, which takes the text with it. OK on an empty box returns an empty
    // string, which is not the same as the nullopt of a cancelled prompt.
    const QString answer = dialog->textValue();
    delete dialog;
    if (!accepted)
        return std::nullopt;
    return answer;
}

QString openedGoneText(const QString &path)
{
    return u"読み込んだRead Me「%1」がなくなっています。ほかのプログラムが移したか"
           u"消したようです。\n\n新しく作る: 今の設定で新しいRead Meをそこに作ります。\n\n"
           u"どうしますか？"_s.arg(QDir::toNativeSeparators(path));
}

// Uses the button name "write" for 新しく作る; askUnmappable() and askUndecodable() use it too, so the
// box's own name tells the questions apart.
bool askOpenedGone(QWidget *parent, const QString &path)
{
    return askOrGoBack(parent, openedGoneText(path), u"openedGoneQuestion"_s, u"新しく作る"_s,
                       u"write"_s);
}

// The path is filled in before the lines are appended, so a "%1" in one of them stays as it is.
QString undecodableText(const QString &from, const QList<ReadmeLine> &lines)
{
    return u"読み込んだRead Me「%1」の文章を新しいRead Meに移します。次の行には文字として"
           u"読めないバイトがあり（< > の中はそのバイトの値です）、そこは「\uFFFD」になります。"
           u"元のファイルはそのまま残ります:\n"_s.arg(QDir::toNativeSeparators(from)) +
           listedLines(lines) + u"\nこのまま書き込みますか？"_s;
}

bool askUndecodable(QWidget *parent, const QString &from, const QList<ReadmeLine> &lines)
{
    return askOrGoBack(parent, undecodableText(from, lines), u"undecodableQuestion"_s,
                       u"書き込む"_s, u"write"_s);
}

QString discardText()
{
    return u"入力した内容を破棄して終了しますか？"_s;
}

// The destructive role affects how the platform styles and places the button; the answer still
// depends only on which button was clicked.
bool askDiscard(QWidget *parent)
{
    return askOrGoBack(parent, discardText(), u"discardQuestion"_s, u"終了する"_s, u"discard"_s,
                       QMessageBox::DestructiveRole);
}

QString replaceInputText()
{
    return u"入力した内容は、読み込む内容で置き換わります。"_s;
}

bool askReplaceInput(QWidget *parent)
{
    return askOrGoBack(parent, replaceInputText(), u"replaceInputQuestion"_s, u"読み込む"_s,
                       u"load"_s);
}

// The folder as an absolute path; a relative report.readme is resolved against the current
// directory. finishedText() shows the same folder.
QString finishedFolder(const FinishedReport &report)
{
    return QFileInfo(report.readme).absolutePath();
}

// The read-me comes with its folder and the template with its full path, while the companion is
// given by file name alone. A file whose path is empty is not mentioned.
QString finishedText(const FinishedReport &report)
{
    const QFileInfo readme(report.readme);
    QString text =
        (report.updated ? u"Read Meを更新しました。\n\n"_s : u"Read Meを書き込みました。\n\n"_s) +
        u"ファイル名: %1\n保存先: %2"_s.arg(readme.fileName(),
                                            QDir::toNativeSeparators(readme.absolutePath()));
    if (!report.companion.isEmpty())
        text += u"\n\nもう一つのRead Meも更新しました。\nファイル名: %1"_s.arg(
            QFileInfo(report.companion).fileName());
    if (!report.templateFile.isEmpty())
        text += u"\n\nテンプレートも保存しました。\nテンプレート: %1"_s.arg(
            QDir::toNativeSeparators(report.templateFile));
    return text;
}

QString openFolderFailureText(const QString &folder)
{
    return u"フォルダ「%1」を開けませんでした。\n\n"
           u"このシステムでは、フォルダを表示するファイルマネージャーが見つかりません。"_s.arg(
               QDir::toNativeSeparators(folder));
}

void showFinished(QWidget *parent, const FinishedReport &report,
                  const std::function<bool(const QString &)> &openFolder)
{
    QMessageBox box(QMessageBox::Information, boxTitle, finishedText(report), QMessageBox::NoButton,
                    parent);
    box.setObjectName(u"finishedMessage"_s);
    QPushButton *open = box.addButton(u"フォルダを開く"_s, QMessageBox::ActionRole);
    open->setObjectName(u"openFolder"_s);
    QPushButton *ok = box.addButton(u"OK"_s, QMessageBox::AcceptRole);
    ok->setObjectName(u"ok"_s);
    // Enter ends the program as quickly as before this word was said.
    box.setDefaultButton(ok);
    // Set explicitly so that Escape counts as OK and does not open the folder.
    box.setEscapeButton(ok);
    breakBetweenPhrases(box);
    box.exec();
    if (box.clickedButton() != open)
        return;
    // Reached only after the message has closed, so a warning about the folder does not stack on
    // top of it.
    const QString folder = finishedFolder(report);
    // An empty std::function tests false, and the system's file manager is used instead. Both ways
    // report success as a bool, so the failure is handled once.
    const bool opened =
        openFolder ? openFolder(folder) : QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    if (!opened)
        warn(parent, openFolderFailureText(folder));
}

// Picks the wording from the status and takes the path and reason from result.failure. The failure
// texts also say what was not written, so a status added here needs wording that matches what had
// been done by then.
QString finishFailureText(const FinishResult &result)
{
    const platform::FileResult &f = result.failure;
    switch (result.status) {
    case FinishResult::Status::ReadmeFailed:
        return u"Read Meを書き込めませんでした。どのファイルも書き込んでいません。\n\n"
               u"ファイル: %1\n理由: %2"_s.arg(QDir::toNativeSeparators(f.path), f.reason);
    case FinishResult::Status::TemplateFailed:
        return u"テンプレートを書き込めないため、Read Meも書き込んでいません。\n\n"
               u"ファイル: %1\n理由: %2"_s.arg(QDir::toNativeSeparators(f.path), f.reason);
    case FinishResult::Status::TemplateRefused:
        return u"このタイトルではテンプレートを保存できません。何も書き込んでいません。\n\n"
               u"ファイル: %1\n理由: %2"_s.arg(f.path, f.reason);
    // The reason stands as a sentence of its own here, with no file line after it.
    case FinishResult::Status::NameRefused:
        return f.reason + u"\n\n何も書き込んでいません。"_s;
    case FinishResult::Status::DestinationFailed:
        return u"保存先のフォルダを作成できませんでした。何も書き込んでいません。\n\n"
               u"フォルダ: %1\n理由: %2"_s.arg(QDir::toNativeSeparators(f.path), f.reason);
    // Listed by name, without a default, so a compiler that checks switches over enums can point
    // out a status not handled here. These lead to the empty string, for which showFinishFailure()
    // opens no box.
    case FinishResult::Status::EmptyDestination:
    case FinishResult::Status::GoneBack:
    case FinishResult::Status::Ended:
    case FinishResult::Status::Written:
        break;
    }
    return {};
}

void showFinishFailure(QWidget *parent, const FinishResult &result)
{
    const QString text = finishFailureText(result);
    if (!text.isEmpty())
        warn(parent, text);
}

QString readmeOpenFailureText(const platform::FileResult &result)
{
    return u"Read Meを読み込めませんでした。何も変えていません。\n\n"
           u"ファイル: %1\n理由: %2"_s.arg(QDir::toNativeSeparators(result.path), result.reason);
}

void showReadmeOpenFailure(QWidget *parent, const platform::FileResult &result)
{
    warn(parent, readmeOpenFailureText(result));
}

QString commandLineErrorText(qsizetype readmeCount)
{
    return u"読み込むRead Meは一つだけ指定できます（%1個指定されました）。"_s.arg(readmeCount);
}

void showCommandLineError(QWidget *parent, qsizetype readmeCount)
{
    warn(parent, commandLineErrorText(readmeCount));
}

// When the failure carries no path, the file is named after the template: the name "abc" is shown
// as "abc.tmp".
QString templateLoadFailureText(const QString &name, const platform::FileResult &result)
{
    const QString file =
        result.path.isEmpty() ? name + u".tmp"_s : QDir::toNativeSeparators(result.path);
    return u"テンプレート「%1」を読み込めませんでした。\n\nファイル: %2\n理由: %3"_s.arg(
        name, file, result.reason);
}

void showTemplateLoadFailure(QWidget *parent, const QString &name,
                             const platform::FileResult &result)
{
    warn(parent, templateLoadFailureText(name, result));
}

} // namespace tsuzuri
