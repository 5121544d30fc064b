// The read-me's format on the last page: where Combo8 stands and that its
// texts fit, the file name that follows the user's choice, the format an
// opened read-me brings, Finish in the chosen format, and the preview of an
// update of the read-me at the destination.

#include "tst_form1_support.h"

#include "document/markdownreadme.h"
#include "document/readmeformat.h"
#include "fixtures.h"
#include "platform/cp932.h"
#include "template/templatefile.h"
#include "ui/readmeopening.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

namespace {

// These texts are used both to find an entry in Combo8 and to look up its format, so they have to
// match the entries exactly. Their order is also the order of the entries: 0, 1 and 2.
const QString shiftJis = u"Shift_JIS (.txt)"_s;
const QString utf8 = u"UTF-8 (.txt)"_s;
const QString markdown = u"Markdown (.md)"_s;

// Presses the button whose objectName is @p button, noting the names of
// all the box's buttons in @p seen.
std::function<QAbstractButton *(QMessageBox *)> pressNamed(const QString &button, QStringList *seen)
{
    // The name is copied into the returned function, but seen is kept as a pointer, so the
    // caller's list has to live until the box has been answered.
    return [button, seen](QMessageBox *box) -> QAbstractButton * {
        QAbstractButton *pressed = nullptr;
        // The loop does not stop at a match, so seen ends up with the names of all buttons. If no
        // name matches, the null pointer is returned.
        for (QAbstractButton *b : box->buttons()) {
            *seen << b->objectName();
            if (b->objectName() == button)
                pressed = b;
        }
        return pressed;
    };
}

} // namespace

// Each test that needs the wizard calls show() or create() itself, often after placing a read-me
// in homeDir, the default destination. The last page is four clicks on Command1 away. Combo8 is
// set in two ways that must not be mixed up: choose() acts as the user and lets the file name in
// Combo7 follow, while setCurrentIndex() acts as the program and leaves the name alone. Expected
// texts and bytes come from the format objects the wizard works with.
class TestFormatChoice : public WizardTestCase
{
    Q_OBJECT

private slots:
    void shouldDisableBracketsAndRulingWhileMarkdownIsChosen();
    void initTestCase();

    void shouldOfferTheFormatsBesideTheFileName();
    void shouldFitEveryFormatTextInTheCombo_data();
    void shouldFitEveryFormatTextInTheCombo();
    void shouldRenameTheFileForTheChosenFormat_data();
    void shouldRenameTheFileForTheChosenFormat();
    void shouldTakeTheFormatFromAnOpenedReadme_data();
    void shouldTakeTheFormatFromAnOpenedReadme();
    void shouldKeepTheFormatOnATemplateLoad();
    void shouldTakeReadmesOfEveryFormatFromADrag_data();
    void shouldTakeReadmesOfEveryFormatFromADrag();
    void shouldFinishInTheChosenFormat_data();
    void shouldFinishInTheChosenFormat();
    void shouldCarryTheOpenedReadmeIntoTheOtherFormat();
    void shouldOfferToSaveInUtf8WhatCodePage932CannotHold_data();
    void shouldOfferToSaveInUtf8WhatCodePage932CannotHold();
    void shouldPreviewTheUpdateOfTheReadmeAtTheDestination_data();
    void shouldPreviewTheUpdateOfTheReadmeAtTheDestination();
    void shouldPreviewWhatUpdatingThenWrites_data();
    void shouldPreviewWhatUpdatingThenWrites();
    void shouldParseAnOpenedReadmeOncePerFileState_data();
    void shouldParseAnOpenedReadmeOncePerFileState();

private:
    // Builds the object name from the number, so combo(8) finds "Combo8".
    QComboBox *combo(int n) const { return wizard_->child<QComboBox>(u"Combo%1"_s.arg(n)); }
    // Writes @p bytes to @p name in the default destination.
    QString writeFile(const QString &name, const QByteArray &bytes);
    // Makes Combo8 hold @p format as the user would, with the keyboard.
    void choose(const QString &format);
    // Restores the style that a function of the combo's fit changed.
    void tidy() override;

    // Kept as a name and not as a pointer, because QApplication deletes the old style object when
    // another one is set.
    QString defaultStyle_;
};

// Qt Test calls this once before the first test, while the style is still the one the application
// started with.
void TestFormatChoice::initTestCase()
{
    defaultStyle_ = QApplication::style()->name();
}

// Sets the style by name. After a test that did not change it, this puts the same style back.
void TestFormatChoice::tidy()
{
    QApplication::setStyle(defaultStyle_);
}

// Returns an empty string when the file cannot be opened or not all the bytes were taken, so a
// caller can test the path itself. The file is closed on return, before the wizard reads it.
QString TestFormatChoice::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = wizard_->homeDir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void TestFormatChoice::choose(const QString &format)
{
    QComboBox *combo8 = combo(8);
    const int target = combo8->findText(format);
    // A text that is not in the list gives -1, an index the arrow keys below would never reach, so
    // the loop must not be entered with it.
    QVERIFY(target >= 0);
    // Step by step onto the entry with the arrow keys, each step a choice
    // of the user's, as from the keyboard; an entry already shown is chosen
    // again from the list.
    combo8->setFocus();
    // No key can move the combo onto the entry it already shows, and without a move QComboBox
    // would not emit activated. The signal is therefore sent by hand.
    if (combo8->currentIndex() == target)
        emit combo8->activated(target);
    // From Shift_JIS at 0 to Markdown at 2 takes two presses of Down, and the way back two of Up.
    // Each step sends activated, so the formats in between count as choices as well.
    while (combo8->currentIndex() != target)
        QTest::keyClick(combo8, combo8->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(combo8->currentText(), format);
}

void TestFormatChoice::shouldOfferTheFormatsBesideTheFileName()
{
    // Creating the wizard is enough here, because places, texts and fonts can be read without a
    // visible window.
    QVERIFY(wizard_->create());
    QWidget *page = wizard_->child(u"Picture2_4"_s);
    auto *label34 = wizard_->child<QLabel>(u"Label34"_s);
    QComboBox *combo8 = combo(8);
    QVERIFY(label34 && combo8);
    QCOMPARE(label34->parentWidget(), page);
    QCOMPARE(combo8->parentWidget(), page);
    QCOMPARE(label34->text(), u"形式"_s);
    // The caption and the combo share the left edge 152 and the parent checked above, so their
    // coordinates are measured from the same corner.
    QCOMPARE(label34->geometry(), QRect(152, 80, 57, 17));
    QCOMPARE(combo8->geometry(), QRect(152, 96, 121, 20));
    QVERIFY(!combo8->isEditable());
    QStringList texts;
    for (int i = 0; i < combo8->count(); ++i)
        texts << combo8->itemText(i);
    // The order is part of the check: other tests here choose Markdown by index 2 and Shift_JIS by
    // index 0.
    QCOMPARE(texts, QStringList({shiftJis, utf8, markdown}));
    QCOMPARE(combo8->currentText(), shiftJis);
    // The settings carry the entry's text and not its index.
    QCOMPARE(wizard_->form1->gather().Combo8, shiftJis);
    // Its caption looks as the other captions of the page do.
    auto *label28 = wizard_->child<QLabel>(u"Label28"_s);
    QCOMPARE(label34->font(), label28->font());
    QCOMPARE(label34->alignment(), label28->alignment());
    // README has to be in the list of names too, as it is the name that the choice of Markdown
    // brings.
    QVERIFY(combo(7)->findText(u"README"_s) >= 0);
}

void TestFormatChoice::shouldFitEveryFormatTextInTheCombo_data()
{
    QTest::addColumn<QString>("style");
    // One row for each style, named after it, so a failure tells which style leaves too little
    // room.
    for (const QString &style : stylesToTry())
        QTest::newRow(qPrintable(style)) << style;
}

void TestFormatChoice::shouldFitEveryFormatTextInTheCombo()
{
    QFETCH(QString, style);
    // setStyle() returns null for a name it does not know, which fails the test here. It comes
    // before show(), so the wizard is shown in the style under test.
    QVERIFY(QApplication::setStyle(style));
    QVERIFY(wizard_->show());
    QComboBox *combo8 = combo(8);
    const QFontMetrics metrics(combo8->font());
    // Makes sure that the font has Japanese glyphs before any width measured with it is relied on.
    QVERIFY(metrics.inFont(u'形'));
    for (int i = 0; i < combo8->count(); ++i) {
        combo8->setCurrentIndex(i);
        // QComboBox keeps its own way of filling this option protected, so the parts that matter
        // for the layout are set by hand after initFrom().
        QStyleOptionComboBox option;
        option.initFrom(combo8);
        option.editable = false;
        option.currentText = combo8->currentText();
        option.rect = combo8->rect();
        // Asks the style for the part that holds the text, which is what is left of the combo
        // beside its arrow and frame.
        const QRect field = combo8->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, combo8);
        // The label is drawn one pixel in from each side of that field.
        const int room = field.width() - 2;
        const int needed = metrics.horizontalAdvance(combo8->currentText());
        // With a field 100 pixels wide there is room for 98: a text of 98 still fits and one of 99
        // fails.
        QVERIFY2(needed <= room, qPrintable(u"%1 needs %2 pixels, the combo has %3 in %4"_s
                                                .arg(combo8->currentText())
                                                .arg(needed)
                                                .arg(room)
                                                .arg(style)));
    }
}

void TestFormatChoice::shouldRenameTheFileForTheChosenFormat_data()
{
    QTest::addColumn<QString>("before"); // Combo8 before the choice
    QTest::addColumn<QString>("name");   // Combo7 before it
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("after"); // Combo7 after it

    // The name changes when it is the usual one of the other kind: "Read Me" gives way to "README"
    // for Markdown, and the reverse happens for both text formats. A name that already suits the
    // format stays.
    QTest::newRow("Markdown for Read Me") << shiftJis << u"Read Me"_s << markdown << u"README"_s;
    QTest::newRow("Shift_JIS for README") << markdown << u"README"_s << shiftJis << u"Read Me"_s;
    QTest::newRow("UTF-8 for README") << markdown << u"README"_s << utf8 << u"Read Me"_s;
    QTest::newRow("UTF-8 for Read Me") << shiftJis << u"Read Me"_s << utf8 << u"Read Me"_s;
    QTest::newRow("Markdown for README") << utf8 << u"README"_s << markdown << u"README"_s;
    QTest::newRow("a name of one's own")
        << shiftJis << u"リードミー"_s << markdown << u"リードミー"_s;
    // The comparison minds upper and lower case: "readme" is not the usual "README", so it counts
    // as the user's own name and is kept.
    QTest::newRow("a typed name") << markdown << u"readme"_s << shiftJis << u"readme"_s;
}

void TestFormatChoice::shouldRenameTheFileForTheChosenFormat()
{
    QFETCH(QString, before);
    QFETCH(QString, name);
    QFETCH(QString, chosen);
    QFETCH(QString, after);
    QVERIFY(wizard_->show());
    // The keyboard is used on Combo8 below, so its page has to be the one in view.
    for (int i = 0; i < 4; ++i)
        wizard_->click(u"Command1"_s);
    // Set before the name, and by the program, so that each row starts from exactly the pair it
    // lists, even where the two do not belong together.
    combo(8)->setCurrentIndex(combo(8)->findText(before));
    combo(7)->setEditText(name);
    QCOMPARE(combo(7)->currentText(), name); // set by the program: no renaming

    choose(chosen);
    QCOMPARE(combo(7)->currentText(), after);
    // The settings have to agree with what the page shows, since Finish takes its path and format
    // from them.
    const settei s = wizard_->form1->gather();
    QCOMPARE(s.Combo8, chosen);
    QCOMPARE(s.Combo7, after);
}

void TestFormatChoice::shouldTakeTheFormatFromAnOpenedReadme_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("name");

    QTest::newRow("Shift_JIS") << u"Read Me.txt"_s << u"readme-example.txt"_s << shiftJis
                               << u"Read Me"_s;
    // "utf8" is not the name of a fixture but a mark for the test, which makes these bytes itself
    // from the Shift_JIS example.
    QTest::newRow("UTF-8") << u"Read Me.txt"_s << u"utf8"_s << utf8 << u"Read Me"_s;
    QTest::newRow("Markdown") << u"README.md"_s << u"readme-example.md"_s << markdown
                              << u"README"_s;
    // The name comes from the file that was opened. Markdown alone would have suggested README,
    // and the last row shows the same for a text file.
    QTest::newRow("Markdown named Read Me")
        << u"Read Me.md"_s << u"readme-example.md"_s << markdown << u"Read Me"_s;
    QTest::newRow("Shift_JIS named README")
        << u"README.TXT"_s << u"readme-example.txt"_s << shiftJis << u"README"_s;
}

void TestFormatChoice::shouldTakeTheFormatFromAnOpenedReadme()
{
    QFETCH(QString, file);
    QFETCH(QString, fixture);
    QFETCH(QString, format);
    QFETCH(QString, name);
    QByteArray bytes;
    if (fixture == u"utf8") {
        // The three bytes EF BB BF are the UTF-8 byte order mark. With it in front, the same text
        // as in the Shift_JIS row has to be recognised as UTF-8.
        bytes = "\xEF\xBB\xBF" +
                platform::decodeCp932(examples::fixture(u"readme-example.txt"_s)).toUtf8();
    } else {
        bytes = examples::fixture(fixture);
    }
    // Opening an empty file would prove nothing about the format, so the input is checked first.
    QVERIFY(!bytes.isEmpty());
    const QString path = writeFile(file, bytes);
    QVERIFY(wizard_->show());
    // Start from another format, so that the opening has something to change.
    combo(8)->setCurrentIndex(format == markdown ? 0 : 2);

    wizard_->form1->loadReadmeOrWarn(path);
    QCOMPARE(combo(8)->currentText(), format);
    QCOMPARE(combo(7)->currentText(), name);
    const settei s = wizard_->form1->gather();
    QCOMPARE(s.title, u"SampleApp"_s);
    QCOMPARE(s.List2, QStringList({u"はじめに"_s, u"注意事項"_s}));
    // Folder, name and format put together have to lead back to the file that was opened, even for
    // README.TXT with its extension in capitals. Otherwise Finish would write beside it.
    QCOMPARE(readmePath(s), path);
}

void TestFormatChoice::shouldKeepTheFormatOnATemplateLoad()
{
    QVERIFY(wizard_->create());
    Form1 *form1 = wizard_->form1.get();
    // Index 2 is Markdown, which differs from the Shift_JIS put into the template below, so a load
    // that took over the format would show.
    combo(8)->setCurrentIndex(2);
    settei t = examples::templateRecord();
    t.Combo8 = shiftJis;
    // The template is first written to programDir, where loadTemplate() then finds it by its
    // title.
    QVERIFY(tmpsaku(t, wizard_->programDir.path()).ok);
    QVERIFY(form1->loadTemplate(t.title).ok);
    // Shows that the load really filled in the settings, so the unchanged format is not simply the
    // sign of a load that did nothing.
    QCOMPARE(form1->gather().title, t.title);
    QCOMPARE(combo(8)->currentText(), markdown);
    // The same record applied directly, without a file, has to leave the format alone too.
    form1->apply(t);
    QCOMPARE(combo(8)->currentText(), markdown);
}

void TestFormatChoice::shouldTakeReadmesOfEveryFormatFromADrag_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("taken");
    QTest::newRow("text") << u"Read Me.txt"_s << true;
    QTest::newRow("Markdown") << u"README.md"_s << true;
    QTest::newRow("Markdown in capitals") << u"README.MD"_s << true;
    QTest::newRow("another extension") << u"README.markdown"_s << false;
    // A bare README is not taken although the wizard knows the name: the extension decides.
    QTest::newRow("no extension") << u"README"_s << false;
}

void TestFormatChoice::shouldTakeReadmesOfEveryFormatFromADrag()
{
    QFETCH(QString, file);
    QFETCH(bool, taken);
    QMimeData data;
    // No file is created at this path, so the decision has to come from the dragged name alone.
    const QString path = wizard_->homeDir.filePath(file);
    data.setUrls({QUrl::fromLocalFile(path)});
    // An empty result means that the drag is not taken; otherwise the local path comes back
    // unchanged.
    QCOMPARE(droppedReadme(&data), taken ? path : QString());
}

void TestFormatChoice::shouldFinishInTheChosenFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("file");
    QTest::newRow("Shift_JIS") << shiftJis << u"Read Me.txt"_s;
    QTest::newRow("UTF-8") << utf8 << u"Read Me.txt"_s;
    QTest::newRow("Markdown") << markdown << u"README.md"_s;
}

void TestFormatChoice::shouldFinishInTheChosenFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, file);
    QVERIFY(wizard_->show());
    Form1 *form1 = wizard_->form1.get();
    settei s = form1->gather();
    s.title = u"SampleApp"_s;
    s.sakusya = u"sample"_s;
    s.List2 = {u"はじめに"_s};
    // Fills in the settings in one step. The format is chosen afterwards on its own page, so the
    // file name can follow it.
    form1->apply(s);
    for (int i = 0; i < 4; ++i)
        wizard_->click(u"Command1"_s);
    // Shift_JIS is what a fresh wizard shows, so that row tests the default without any choice
    // being made.
    if (format != shiftJis)
        choose(format);
    wizard_->click(u"Command4"_s);
    // Gathered once, with nothing changed before Finish, so the preview and the file are both
    // compared with the same settings.
    const settei shown = form1->gather();
    const ReadmeFormat &chosen = readmeFormat(format);
    QCOMPARE(form1->form3()->text1()->toPlainText(), asShown(chosen.compose(shown)));

    wizard_->click(u"Command1"_s);
    QCOMPARE(ends_->count(), 1);
    const QString path = wizard_->homeDir.filePath(file);
    // The name in the path shows that the rename had its effect as well: the Markdown row has to
    // find README.md.
    QCOMPARE(examples::readAll(path), chosen.fileBytes(chosen.compose(shown), nullptr));
}

void TestFormatChoice::shouldCarryTheOpenedReadmeIntoTheOtherFormat()
{
    // A filled read-me with a byte that is no character in code page 932.
    QByteArray old = examples::fixture(u"readme-filled.txt"_s);
    const QByteArray memo = platform::encodeCp932(u"一つ目のメモ。"_s);
    // replace() does nothing when it finds no match, and the test would then run without the
    // broken byte. This check rules that out.
    QVERIFY(old.contains(memo));
    old.replace(memo, memo + "\x80");
    const QString opened = writeFile(u"Read Me.txt"_s, old);
    QVERIFY(wizard_->show());
    Form1 *form1 = wizard_->form1.get();
    form1->loadReadmeOrWarn(opened);
    for (int i = 0; i < 4; ++i)
        wizard_->click(u"Command1"_s);
    // Choosing Markdown also turns the name into README, so Finish writes a new file and has no
    // read-me to ask about replacing.
    choose(markdown);
    wizard_->click(u"Command4"_s);
    const QString preview = form1->form3()->text1()->toPlainText();
    // A line the author wrote in the old read-me, which no setting holds. Seeing it here shows
    // that the content was carried over and not composed afresh.
    QVERIFY2(preview.contains(u"　ソースはありません。"_s), qPrintable(preview));

    QStringList buttons;
    // Bound to the question about undecodable bytes, so that another box would not be answered by
    // mistake.
    answerMessageBox(pressNamed(u"write"_s, &buttons), nullptr, u"undecodableQuestion"_s);
    wizard_->click(u"Command1"_s);
    QCOMPARE(buttons, (QStringList{u"write"_s, u"back"_s}));
    QCOMPARE(ends_->count(), 1);
    // The read-me that was opened stays as it was, broken byte included; only the new file is
    // written.
    QCOMPARE(examples::readAll(opened), old);
    const QString written =
        QString::fromUtf8(examples::readAll(wizard_->homeDir.filePath(u"README.md"_s)));
    QCOMPARE(asShown(written), preview);
    // The byte 80 comes out as one U+FFFD at the place where it stood, right behind the memo text.
    QVERIFY(written.contains(u"一つ目のメモ。\uFFFD\n"_s));
}

void TestFormatChoice::shouldOfferToSaveInUtf8WhatCodePage932CannotHold_data()
{
    QTest::addColumn<QString>("format");  // Combo8 at Finish
    QTest::addColumn<bool>("existing");   // a filled read-me stands there and is updated
    QTest::addColumn<QString>("field");   // where the character stands
    QTest::addColumn<QString>("answer");  // the button pressed
    QTest::addColumn<bool>("offered");    // "utf8" among the buttons
    QTest::addColumn<QString>("written"); // Combo8 of the file written; empty: none

    const QString title = u"title"_s;
    QTest::newRow("Shift_JIS, UTF-8") << shiftJis << false << title << u"utf8"_s << true << utf8;
    QTest::newRow("Shift_JIS, update, UTF-8")
        << shiftJis << true << title << u"utf8"_s << true << utf8;
    QTest::newRow("Shift_JIS, write")
        << shiftJis << false << title << u"write"_s << true << shiftJis;
    QTest::newRow("Shift_JIS, back")
        << shiftJis << false << title << u"back"_s << true << QString();
    // Only the template, ticked, would lose it: UTF-8 text would not help.
    QTest::newRow("Shift_JIS, the template only")
        << shiftJis << false << u"List1"_s << u"write"_s << false << shiftJis;
    // The read-me holds it; the template, ticked, is what asks.
    QTest::newRow("UTF-8, the template") << utf8 << false << title << u"write"_s << false << utf8;
    QTest::newRow("Markdown, the template")
        << markdown << false << title << u"back"_s << false << QString();
}

void TestFormatChoice::shouldOfferToSaveInUtf8WhatCodePage932CannotHold()
{
    QFETCH(QString, format);
    QFETCH(bool, existing);
    QFETCH(QString, answer);
    QFETCH(bool, offered);
    QFETCH(QString, written);
    QFETCH(QString, field);
    // For Shift_JIS and UTF-8 this gives "Read Me.txt" and for Markdown "README.md". Since the two
    // text formats share the name, the path still holds when the answer switches from one to the
    // other.
    const QString file = readmeFormat(format).preferredName() + readmeFormat(format).extension();
    const QString path = wizard_->homeDir.filePath(file);
    const QByteArray old = examples::fixture(u"readme-filled.txt"_s);
    QVERIFY(wizard_->show());
    Form1 *form1 = wizard_->form1.get();
    if (existing) {
        // Written and opened before the title is set, because the opening fills in the title from
        // the file.
        QVERIFY(!writeFile(file, old).isEmpty());
        form1->loadReadmeOrWarn(path);
    }
    // A character code page 932 has no place for, in the title or in a
    // heading not written (which only the template holds).
    const QString sushi = u"\U0001F363"_s;
    // A title goes into both the read-me and the template, while a heading left in List1 reaches
    // the template alone. That difference decides whether UTF-8 can help.
    if (field == u"title") {
        wizard_->child<QLineEdit>(u"title"_s)->setText(u"Sample"_s + sushi);
    } else {
        wizard_->child<QListWidget>(u"List1"_s)->addItem(sushi);
        // The template's name: an empty title cannot name one.
        wizard_->child<QLineEdit>(u"title"_s)->setText(u"Plain"_s);
    }
    for (int i = 0; i < 4; ++i)
        wizard_->click(u"Command1"_s);
    combo(8)->setCurrentIndex(combo(8)->findText(format));
    // The format was set by the program, which does not rename, so the matching name has to be put
    // in by hand.
    combo(7)->setEditText(readmeFormat(format).preferredName());
    // Traced through the table, the first four rows leave the template unticked and the last three
    // tick it. With it ticked in the first four, the character would be lost in a second place and
    // UTF-8 would not cure both.
    if (format != shiftJis || field != u"title")
        wizard_->child<QCheckBox>(u"Check1"_s)->setChecked(true);
    const settei before = form1->gather();

    QStringList existingButtons;
    QStringList buttons;
    // In the update row two boxes open one after the other. Both answers are set up at once, and
    // the object name says which box each belongs to.
    if (existing)
        answerMessageBox(pressNamed(u"update"_s, &existingButtons), nullptr, u"existingQuestion"_s);
    answerMessageBox(pressNamed(answer, &buttons), nullptr, u"unmappableQuestion"_s);
    wizard_->click(u"Command1"_s);

    // Without a read-me at the destination the list stays empty, so this also proves that the
    // question about replacing was not asked needlessly.
    QCOMPARE(existingButtons.contains(u"update"_s), existing);
    QCOMPARE(buttons.contains(u"utf8"_s), offered);
    QVERIFY(buttons.contains(u"write"_s) && buttons.contains(u"back"_s));
    if (written.isEmpty()) {
        QCOMPARE(ends_->count(), 0);
        QCOMPARE(form1->gather(), before);
        // The rows that go back start without a file, so there must be none afterwards.
        QVERIFY(!QFile::exists(path));
        return;
    }
    QCOMPARE(ends_->count(), 1);
    // The answer "utf8" changes the choice on the page as well, so the format shown is the one
    // that was written.
    QCOMPARE(combo(8)->currentText(), written);
    const QByteArray bytes = examples::readAll(path);
    if (written == shiftJis) {
        if (field == u"title") {
            // The sushi character takes two UTF-16 units but leaves a single question mark.
            QVERIFY(bytes.contains(" Sample?\r\n"));
        } else {
            // The read-me lost nothing; the template has its "?".
            const ReadmeFormat &text = readmeFormat(shiftJis);
            // The read-me has to be the same as without the heading in List1, since it does not
            // hold that heading at all.
            QCOMPARE(bytes, text.fileBytes(text.compose(before), nullptr));
            const QByteArray saved =
                examples::readAll(templatePath(wizard_->programDir.path(), before.title));
            QVERIFY(saved.contains("\"?\""));
        }
        return;
    }
    // A byte order mark takes three bytes and is not part of the text, so it is cut off when
    // present.
    const QString text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    QVERIFY2(text.contains(u"Sample\U0001F363"_s), qPrintable(text));
    if (existing) {
        QVERIFY(text.contains(u"　ソースはありません。"_s)); // the author's line, kept
    } else {
        // The settings from before Finish with just the format exchanged: apart from the encoding,
        // the answer must not change anything.
        settei s = before;
        s.Combo8 = written;
        const ReadmeFormat &chosen = readmeFormat(written);
        QCOMPARE(bytes, chosen.fileBytes(chosen.compose(s), nullptr));
    }
}

void TestFormatChoice::shouldPreviewTheUpdateOfTheReadmeAtTheDestination_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("authorLine"); // a line the author wrote
    QTest::addColumn<bool>("opened");        // opened, or only standing there

    const QString badge = u"[![build](https://example.com/badge.svg)](https://example.com/ci)"_s;
    QTest::newRow("Shift_JIS") << u"Read Me.txt"_s << u"readme-filled.txt"_s
                               << u"　ソースはありません。"_s << true;
    QTest::newRow("Markdown") << u"README.md"_s << u"readme-filled.md"_s << badge << true;
#ifndef Q_OS_WIN
    // Where names differ by case, Finish takes README.MD for "README" all
    // the same, and so must the preview.
    QTest::newRow("Markdown, an unopened README.MD")
        << u"README.MD"_s << u"readme-filled.md"_s << badge << false;
#endif
}

void TestFormatChoice::shouldPreviewTheUpdateOfTheReadmeAtTheDestination()
{
    QFETCH(QString, file);
    QFETCH(QString, fixture);
    QFETCH(QString, authorLine);
    QFETCH(bool, opened);
    const QByteArray bytes = examples::fixture(fixture);
    const QString path = writeFile(file, bytes);
    QVERIFY(!path.isEmpty());
    QVERIFY(wizard_->show());
    Form1 *form1 = wizard_->form1.get();
    // An opened read-me brings its format and name along. In the other row the file merely stands
    // there, and choosing Markdown makes the name point to it.
    if (opened) {
        form1->loadReadmeOrWarn(path);
        QCOMPARE(form1->gather().title, u"SampleApp"_s);
    } else {
        choose(markdown);
        QCOMPARE(combo(7)->currentText(), u"README"_s);
    }
    wizard_->click(u"Command4"_s);
    Form3 *form3 = form1->form3();
    // The window has to be on screen before the test relies on its text following the edits.
    QVERIFY(form3 && QTest::qWaitForWindowExposed(form3));

    // What 更新する would write, the author's lines and all.
    const auto update = [&] {
        // Gathered anew at each call, so the expected text moves along with the edits made further
        // down.
        const settei s = form1->gather();
        const ReadmeFormat &format = readmeFormat(s.Combo8);
        std::shared_ptr<const ReadmeContent> old;
        // When the file cannot be read for an update the result is empty, which the check after
        // this function turns into a failure.
        if (!format.readForUpdate(path, old))
            return QString();
        return asShown(format.decode(old->update(s, nullptr)));
    };
    QPlainTextEdit *text1 = form3->text1();
    // Without this, an empty preview and a failed update would count as equal.
    QVERIFY(!update().isEmpty());
    QCOMPARE(text1->toPlainText(), update());
    QVERIFY(text1->toPlainText().contains(authorLine + u'\n'));
    // The title names the file as it is on disk, so in the last row it has to say README.MD
    // although the box holds README.
    QVERIFY(form3->windowTitle().contains(file));
    QVERIFY(form3->windowTitle().contains(u"更新"_s));

    // As the user types, the update follows.
    auto *ver = wizard_->child<QLineEdit>(u"ver"_s);
    ver->setText(u"2.00"_s);
    // The preview follows with a short delay, so the comparison is repeated until it holds or the
    // time runs out. update() is called again each time.
    QTRY_COMPARE(text1->toPlainText(), update());
    QVERIFY(text1->toPlainText().contains(u"2.00"_s));
    QVERIFY(text1->toPlainText().contains(authorLine + u'\n'));

    // Another file name: nothing stands there, so a fresh read-me.
    combo(7)->setEditText(u"別の名前"_s);
    const auto fresh = [&] {
        const settei s = form1->gather();
        return asShown(readmeFormat(s.Combo8).compose(s));
    };
    QTRY_COMPARE(text1->toPlainText(), fresh());
    // With nothing to update the title goes back to its plain form, without a file name.
    QCOMPARE(form3->windowTitle(), u"Read Me ぷれびゅう"_s);
    // The author's line belonged to the other file and must not stay behind in the fresh text.
    QVERIFY(!text1->toPlainText().contains(authorLine));

    // And back: the update again, also through Preview itself.
    combo(7)->setEditText(QFileInfo(file).completeBaseName());
    QTRY_COMPARE(text1->toPlainText(), update());
    wizard_->click(u"Command4"_s);
    // Compared without waiting, because a click on Preview brings the text up to date at once and
    // not after the delay.
    QCOMPARE(text1->toPlainText(), update());
    QVERIFY(form3->windowTitle().contains(u"更新"_s));
    // The file itself is only read.
    QCOMPARE(examples::readAll(path), bytes);
}

void TestFormatChoice::shouldPreviewWhatUpdatingThenWrites_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    // How the file's bytes are decoded here, whatever the program does.
    QTest::addColumn<QString>("encoding");

    const QByteArray filled = examples::fixture(u"readme-filled.txt"_s);
    QTest::newRow("code page 932") << u"Read Me.txt"_s << filled << u"cp932"_s;
    // The same text as in the row above behind a UTF-8 byte order mark, so the two differ in their
    // encoding alone.
    QTest::newRow("UTF-8") << u"Read Me.txt"_s
                           << QByteArray("\xEF\xBB\xBF" + platform::decodeCp932(filled).toUtf8())
                           << u"UTF-8"_s;
    QTest::newRow("UTF-16 LE") << u"Read Me.txt"_s << examples::fixture(u"readme-utf16le.txt"_s)
                               << u"UTF-16LE"_s;
    QTest::newRow("UTF-16 BE") << u"Read Me.txt"_s << examples::fixture(u"readme-utf16be.txt"_s)
                               << u"UTF-16BE"_s;
    QTest::newRow("Markdown") << u"README.md"_s << examples::fixture(u"readme-filled.md"_s)
                              << u"UTF-8"_s;
}

void TestFormatChoice::shouldPreviewWhatUpdatingThenWrites()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    const QString path = writeFile(file, bytes);
    QVERIFY(examples::makeOld(path)); // last release's read-me
    QVERIFY(wizard_->show());
    Form1 *form1 = wizard_->form1.get();
    // The file is read and parsed once, for the opening, the preview, its
    // following the user's typing and Finish.
    const quint64 readsBefore = platform::wholeFileReads();
    const quint64 parsesBefore = readmeParses();
    QVERIFY(form1->loadReadme(path));
    wizard_->click(u"Command4"_s);
    Form3 *form3 = form1->form3();
    QVERIFY(form3 && QTest::qWaitForWindowExposed(form3));
    // Holds a Japanese character, so a file written in the wrong encoding would differ from the
    // preview and not just in its ASCII part.
    wizard_->child<QLineEdit>(u"ver"_s)->setText(u"9.99 改"_s);
    QTRY_VERIFY(form3->text1()->toPlainText().contains(u"9.99 改"_s));
    // Kept now, as the last state the user saw before answering the question.
    const QString shown = form3->text1()->toPlainText();
    QVERIFY(form3->windowTitle().contains(u"更新"_s));

    for (int i = 0; i < 4; ++i)
        wizard_->click(u"Command1"_s);
    QStringList buttons;
    answerMessageBox(pressNamed(u"update"_s, &buttons));
    wizard_->click(u"Command1"_s);
    QCOMPARE(ends_->count(), 1);
    // One read and one parse have to serve the opening, the preview and Finish. This is checked
    // before the test reads the file back itself.
    QCOMPARE(platform::wholeFileReads() - readsBefore, quint64(1));
    QCOMPARE(readmeParses() - parsesBefore, quint64(1));

    // What the preview showed is what 更新する wrote, decoded as the file's
    // own encoding decodes it.
    QByteArray written = examples::readAll(path);
    // The version was changed, so equal bytes would mean that nothing was written.
    QVERIFY(written != bytes);
    QString text;
    if (encoding == u"cp932") {
        text = platform::decodeCp932(written);
    } else {
        // Decoded by Qt and not by the program's own reading code, so a mistake made on both sides
        // of the program cannot hide itself.
        QStringDecoder decoder(encoding.toLatin1().constData());
        QVERIFY(decoder.isValid());
        text = decoder(written);
        // A byte order mark may come through as U+FEFF. It belongs to the file and not to the
        // text, so it is taken off before the comparison.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    }
    // A replacement character would mean that the update no longer fits the encoding the file had.
    QVERIFY(!text.contains(QChar::ReplacementCharacter));
    QCOMPARE(shown, asShown(text));
}

void TestFormatChoice::shouldParseAnOpenedReadmeOncePerFileState_data()
{
    // The same files serve here. The column "encoding" comes along too and is simply not fetched.
    shouldPreviewWhatUpdatingThenWrites_data();
}

// Opening, the preview at each pause and the plan Finish makes take one
// parse of the file; the file touched is another state, parsed once more.
void TestFormatChoice::shouldParseAnOpenedReadmeOncePerFileState()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    const QString path = writeFile(file, bytes);
    QVERIFY(examples::makeOld(path));
    QVERIFY(wizard_->show());
    Form1 *form1 = wizard_->form1.get();
    const quint64 start = readmeParses();
    // Counts from the start of this test, so earlier tests do not matter.
    const auto parses = [&] { return readmeParses() - start; };
    QVERIFY(form1->loadReadme(path));
    QCOMPARE(parses(), quint64(1));

    wizard_->click(u"Command4"_s);
    Form3 *form3 = form1->form3();
    QVERIFY(form3 && QTest::qWaitForWindowExposed(form3));
    QVERIFY(form3->windowTitle().contains(u"更新"_s));
    auto *ver = wizard_->child<QLineEdit>(u"ver"_s);
    // Each text extends the one before, so waiting for it proves that this very edit has arrived.
    // Three edits give three previews, none of which may parse the file again.
    for (const QString &typed : {u"9.9"_s, u"9.99"_s, u"9.99 改"_s}) {
        ver->setText(typed);
        QTRY_VERIFY(form3->text1()->toPlainText().contains(typed));
    }
    // Finish plans, asks about the file and is told 戻る: nothing written.
    for (int i = 0; i < 4; ++i)
        wizard_->click(u"Command1"_s);
    // Finish is told to go back, so the wizard stays on its last page and the same steps can be
    // used again after the file has been touched.
    const auto finishAndGoBack = [&] {
        QStringList buttons;
        answerMessageBox(pressNamed(u"back"_s, &buttons), nullptr, u"existingQuestion"_s);
        wizard_->click(u"Command1"_s);
        QVERIFY(buttons.contains(u"update"_s));
    };
    finishAndGoBack();
    QCOMPARE(ends_->count(), 0);
    QCOMPARE(examples::readAll(path), bytes);
    // The opening, the three previews and the plan of Finish have together needed the one parse.
    QCOMPARE(parses(), quint64(1));

    // Touched by another program: its stamps change, and so does its state.
    QFile touched(path);
    QVERIFY(touched.open(QIODevice::ReadWrite));
    // Sets the time of the last change to 7200 seconds, or two hours, before now. The content
    // stays the same, so it is the stamp alone that makes this another state.
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(-7200),
                                QFileDevice::FileModificationTime));
    touched.close();
    ver->setText(u"10.0"_s);
    QTRY_VERIFY(form3->text1()->toPlainText().contains(u"10.0"_s));
    // A second edit after the touch: the first may parse the file again, but this one has to use
    // that result.
    ver->setText(u"10.01"_s);
    QTRY_VERIFY(form3->text1()->toPlainText().contains(u"10.01"_s));
    finishAndGoBack();
    // One parse for each of the two states, although the file was previewed and planned several
    // times in both.
    QCOMPARE(parses(), quint64(2));
    QCOMPARE(examples::readAll(path), bytes);
}

// A Markdown read-me has no brackets and no ruling line: their choices are
// disabled while it is chosen, and templates still keep them.
void TestFormatChoice::shouldDisableBracketsAndRulingWhileMarkdownIsChosen()
{
    QVERIFY(wizard_->show());
    for (int i = 0; i < 4; ++i)
        wizard_->click(u"Command1"_s);
    QVERIFY(combo(5)->isEnabled() && combo(6)->isEnabled());
    // Kept so that the test can show that disabling the box does not clear what was chosen in it.
    const QString ruling = combo(6)->currentText();
    // The program sets the format here, and no activated signal is sent, so the boxes have to
    // follow every change of the entry and not just a choice by the user.
    combo(8)->setCurrentIndex(combo(8)->findText(u"Markdown (.md)"_s));
    QVERIFY(!combo(5)->isEnabled());
    QVERIFY(!combo(6)->isEnabled());
    // A disabled box still gives its value to the settings, and from there to a template.
    QCOMPARE(wizard_->form1->gather().Combo6, ruling);
    // Index 0 is Shift_JIS, which uses brackets and a ruling line again.
    combo(8)->setCurrentIndex(0);
    QVERIFY(combo(5)->isEnabled() && combo(6)->isEnabled());
}

// Supplies main() with a QApplication, which the widgets and the change of style need.
QTEST_MAIN(TestFormatChoice)
#include "tst_form1_format.moc"
