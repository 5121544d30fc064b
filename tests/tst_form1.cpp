// The main window as it opens: its controls, their places and texts, the
// load step, the settings the controls hold, what the keyboard does and the
// windows that the label buttons open.

#include "tst_form1_support.h"

#include "document/settei.h"
#include "template/templatefile.h"
#include "ui/windowsupport.h"
#include "ui/wizardpages.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

class TestForm1 : public WizardTestCase
{
    Q_OBJECT

private slots:
    void shouldOpenAsAFixedCentredWindowWithOnlyACloseBox();
    void shouldOpenOnTheWelcomePageWithBackDisabled();
    void shouldHoldTheStartupSettings();
    void shouldShowTheFirstPageBeforeBuildingTheOthers_data();
    void shouldShowTheFirstPageBeforeBuildingTheOthers();
    void shouldDrawTheSectionListsFramesWhole();
    void shouldBreakTheWelcomeTextBetweenPhrases();
    void shouldPlaceEveryControl_data();
    void shouldPlaceEveryControl();
    void shouldKeepTheReadmeButtonClearOfTheWelcomePage();
    void shouldCaptionEveryControl_data();
    void shouldCaptionEveryControl();
    void shouldHaveAControlForEveryFieldOfTheTable();
    void shouldCarryEveryFieldThroughItsControl_data();
    void shouldCarryEveryFieldThroughItsControl();
    void shouldUseTheNamedFontsAndAlignments_data();
    void shouldUseTheNamedFontsAndAlignments();
    void shouldFitEveryOneLineCaptionInItsLabel();
    void shouldShrinkOnlyACaptionThatWouldBeCut();
    void shouldPaintPagesAndLabelsInTheSystemColours();
    void shouldFillEachComboInListOrder_data();
    void shouldFillEachComboInListOrder();
    void shouldKeepTypedComboTextAsTyped_data();
    void shouldKeepTypedComboTextAsTyped();
    void shouldPasteTextAsOneLine_data();
    void shouldPasteTextAsOneLine();
    void shouldPressNextOnEnterInATextBox_data();
    void shouldPressNextOnEnterInATextBox();
    void shouldGatherWhatTheControlsHoldNow();
    void shouldApplyOnlyTheFieldsATemplateCarries();
    void shouldKeepTextsLongerThanQtsDefaultLimit();
    void shouldLoadATemplateAllOrNothing();
    void shouldOpenItsWindowOnceFromALabelButton_data();
    void shouldOpenItsWindowOnceFromALabelButton();
};

void TestForm1::shouldOpenAsAFixedCentredWindowWithOnlyACloseBox()
{
    Form1 *form1 = wizard_->show();
    QVERIFY(form1);
    QCOMPARE(form1->windowTitle(), u"TSUZURI(Read Me作れ！このボケナス！！)"_s);
    QCOMPARE(form1->size(), QSize(408, 240));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(form1->minimumSize(), QSize(408, 240));
    QCOMPARE(form1->maximumSize(), QSize(408, 240));
    const Qt::WindowFlags flags = form1->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // This flag switches off the title bar buttons that Qt would add by default, so that only the
    // ones asked for remain.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    const QRect screen = form1->screen()->availableGeometry();
    // Centres are whole pixels, so one pixel of rounding is allowed. On a screen 1920 wide the
    // centre is 959; a window 408 wide at x 756 has its centre at 959 too, and 755 or 757 would
    // still pass.
    QVERIFY2(qAbs(form1->geometry().center().x() - screen.center().x()) <= 1,
             qPrintable(u"%1 on %2"_s.arg(form1->geometry().x()).arg(screen.width())));
    QVERIFY(qAbs(form1->geometry().center().y() - screen.center().y()) <= 1);
    QVERIFY(!form1->windowIcon().isNull());
    QVERIFY(form1->windowIcon().availableSizes().contains(QSize(32, 32)));
}

void TestForm1::shouldOpenOnTheWelcomePageWithBackDisabled()
{
    QVERIFY(wizard_->show());
    // A child counts as visible only when its window is shown, so this loop needs the show()
    // above. Only Picture2_0 may be visible, as the five pages lie on top of each other.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(wizard_->child(u"Picture2_%1"_s.arg(i))->isVisible(), i == 0);
    QCOMPARE(wizard_->form1->page(), qint16(0));
    auto *back = wizard_->child<QPushButton>(u"Command2"_s);
    auto *next = wizard_->child<QPushButton>(u"Command1"_s);
    QVERIFY(!back->isEnabled());
    QCOMPARE(next->text(), u"次へ"_s);
    QVERIFY(next->isEnabled());
    QVERIFY(wizard_->child(u"Picture1"_s)->isVisible());
    QVERIFY(wizard_->child(u"Frame1"_s)->isVisible());
    QVERIFY(!wizard_->child(u"List3"_s)->isVisible());
    QVERIFY(!wizard_->child<QCheckBox>(u"Check1"_s)->isChecked());
    // List3 is the layout's hidden list box, which nothing fills.
    for (const QString &name : {u"List2"_s, u"List3"_s})
        QCOMPARE(wizard_->child<QListWidget>(name)->count(), 0);
}

void TestForm1::shouldHoldTheStartupSettings()
{
    Form1 *form1 = wizard_->show();
    QVERIFY(form1);
    // Computed from the same path rules that the window was given, so that both sides start from
    // the same home folder.
    const settei expected = startupSettei(wizard_->options().rules);
    QCOMPARE(form1->gather(), expected);
    // The save folder is the home folder with a closing slash, so a home of /tmp/x shows as
    // /tmp/x/.
    QCOMPARE(wizard_->child<QLineEdit>(u"hozonsaki"_s)->text(),
             QDir(wizard_->homeDir.path()).path() + u'/');
    // The load step selects no heading.
    auto *list1 = wizard_->child<QListWidget>(u"List1"_s);
    // Qt keeps the current row apart from the selection, so one can be set without the other and
    // both are checked.
    QCOMPARE(list1->currentRow(), -1);
    QVERIFY(list1->selectedItems().isEmpty());
}

// The program shows the first page as soon as it can and builds the other
// four once it has been painted; whatever the user does first finds them.
void TestForm1::shouldShowTheFirstPageBeforeBuildingTheOthers_data()
{
    QTest::addColumn<QString>("first"); // what comes before the first paint
    for (const QString &first : {u"nothing"_s, u"次へ"_s, u"キャンセル"_s, u"template loaded"_s})
        QTest::newRow(qPrintable(first)) << first;
}

void TestForm1::shouldShowTheFirstPageBeforeBuildingTheOthers()
{
    QFETCH(QString, first);
    settei saved = startupSettei(wizard_->options().rules);
    saved.title = u"Saved"_s;
    QVERIFY(tmpsaku(saved, wizard_->programDir.path()));

    Form1Options options = wizard_->options();
    options.buildPagesLater = true;
    wizard_->form1 = std::make_unique<Form1>(options);
    Form1 *form1 = wizard_->form1.get();
    form1->show(); // no event has run: nothing is painted yet
    QVERIFY(!form1->pagesBuilt());
    QVERIFY(wizard_->child<QLabel>(u"Label1"_s));
    QVERIFY(wizard_->child<QWidget>(u"Label24"_s));
    QVERIFY(wizard_->child<QPushButton>(u"Command1"_s));
    for (const QString &later : {u"sakusya"_s, u"Combo1"_s, u"List1"_s, u"hozonsaki"_s})
        QVERIFY2(!wizard_->child<QWidget>(later), qPrintable(later));

    if (first == u"次へ"_s) {
        wizard_->click(u"Command1"_s);
        QCOMPARE(form1->page(), 1);
        QVERIFY(wizard_->child<QLineEdit>(u"sakusya"_s)->isVisible());
    } else if (first == u"キャンセル"_s) {
        // Nothing can have been typed: it goes without a question.
        wizard_->click(u"Command3"_s);
        QCOMPARE(ends_->count(), 1);
        QVERIFY(!form1->pagesBuilt());
        return;
    } else if (first == u"template loaded"_s) {
        QVERIFY(form1->loadTemplate(u"Saved"_s));
        QCOMPARE(wizard_->child<QLineEdit>(u"title"_s)->text(), u"Saved"_s);
    }

    QVERIFY(QTest::qWaitForWindowExposed(form1));
    // The icon follows the first paint; the pages wait until something
    // needs them, as 次へ and a load did.
    QTRY_VERIFY(!QGuiApplication::windowIcon().isNull());
    if (first == u"nothing"_s) {
        QTest::qWait(100);
        QVERIFY(!form1->pagesBuilt());
        // Leaving from the first page, nothing typed, asks nothing.
        wizard_->click(u"Command3"_s);
        QCOMPARE(ends_->count(), 1);
        return;
    }
    QVERIFY(form1->pagesBuilt());
    settei expected = startupSettei(wizard_->options().rules);
    if (first == u"template loaded"_s)
        expected.title = u"Saved"_s;
    QCOMPARE(form1->gather(), expected);
    // What the pages hold once built is what leaving compares with.
    wizard_->click(u"Command3"_s);
    QCOMPARE(ends_->count(), 1);
}

// Every control at its place, in the container that holds it.
void TestForm1::shouldPlaceEveryControl_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");
    const auto row = [](const QString &name, const QString &container, int x, int y, int w, int h) {
        QTest::newRow(qPrintable(name)) << name << container << QRect(x, y, w, h);
    };
    const QString window = u"Form1"_s;
    row(u"Picture1"_s, window, 0, 0, 113, 201);
    for (int i = 0; i < 5; ++i)
        row(u"Picture2_%1"_s.arg(i), window, 112, 0, 297, 201);
    row(u"Frame1"_s, window, -16, 208, 425, 2);
    row(u"Command4"_s, window, 0, 216, 73, 17);
    row(u"Command2"_s, window, 168, 216, 73, 17);
    row(u"Command1"_s, window, 248, 216, 73, 17);
    row(u"Command3"_s, window, 328, 216, 73, 17);
    row(u"List3"_s, window, 136, 240, 73, 16);

    const QString p0 = u"Picture2_0"_s;
    row(u"Label1"_s, p0, 8, 8, 281, 25);
    row(u"Label2"_s, p0, 48, 40, 169, 17);
    row(u"Label3"_s, p0, 48, 56, 113, 17);
    row(u"Label4"_s, p0, 48, 80, 185, 17);
    row(u"Label5"_s, p0, 48, 96, 169, 17);
    row(u"Label6"_s, p0, 48, 120, 177, 33);
    row(u"Label24"_s, p0, 8, 152, 137, 17);
    row(u"Label36"_s, p0, 152, 152, 137, 17);
    row(u"Label37"_s, p0, 232, 120, 65, 17);
    row(u"Label7"_s, p0, 168, 176, 121, 17);
    row(u"Label33"_s, p0, 8, 176, 137, 17);

    const QString p1 = u"Picture2_1"_s;
    row(u"Label14"_s, p1, 8, 8, 281, 25);
    row(u"Label8"_s, p1, 32, 32, 49, 17);
    row(u"sakusya"_s, p1, 32, 48, 153, 18);
    row(u"Label13"_s, p1, 48, 72, 113, 17);
    row(u"title"_s, p1, 48, 88, 153, 18);
    row(u"Label9"_s, p1, 64, 112, 65, 17);
    row(u"ver"_s, p1, 72, 128, 153, 18);
    row(u"Label10"_s, p1, 88, 152, 49, 17);
    row(u"nitiji"_s, p1, 88, 168, 153, 18);

    const QString p2 = u"Picture2_2"_s;
    row(u"Label16"_s, p2, 8, 8, 281, 25);
    row(u"Label15"_s, p2, 32, 32, 73, 17);
    row(u"Combo1"_s, p2, 32, 48, 97, 20);
    row(u"Label17"_s, p2, 152, 32, 57, 17);
    row(u"Combo2"_s, p2, 152, 48, 105, 20);
    row(u"Label12"_s, p2, 32, 72, 33, 17);
    row(u"Combo3"_s, p2, 32, 88, 97, 20);
    row(u"Label11"_s, p2, 152, 72, 33, 17);
    row(u"Combo4"_s, p2, 152, 88, 105, 20);
    row(u"Label22"_s, p2, 32, 112, 121, 17);
    row(u"hp"_s, p2, 32, 128, 217, 18);
    row(u"Label23"_s, p2, 32, 152, 73, 17);
    row(u"mail"_s, p2, 32, 168, 217, 18);

    const QString p3 = u"Picture2_3"_s;
    row(u"Label19"_s, p3, 8, 8, 281, 25);
    row(u"Label20"_s, p3, 32, 32, 81, 17);
    row(u"List1"_s, p3, 8, 48, 113, 134);
    row(u"Label18"_s, p3, 184, 32, 81, 17);
    row(u"List2"_s, p3, 168, 48, 113, 134);
    row(u"migi"_s, p3, 128, 56, 33, 17);
    row(u"hidari"_s, p3, 128, 80, 33, 17);
    row(u"migimigi"_s, p3, 128, 104, 33, 17);
    row(u"hidahida"_s, p3, 128, 128, 33, 17);
    row(u"tuika"_s, p3, 128, 152, 33, 17);
    row(u"Label21"_s, p3, 32, 184, 233, 17);

    const QString p4 = u"Picture2_4"_s;
    row(u"Label27"_s, p4, 8, 8, 281, 25);
    row(u"Label28"_s, p4, 16, 32, 73, 17);
    row(u"Combo5"_s, p4, 16, 48, 121, 20);
    row(u"Label26"_s, p4, 152, 32, 57, 17);
    row(u"Combo6"_s, p4, 152, 48, 121, 20);
    row(u"Label32"_s, p4, 16, 80, 73, 17);
    row(u"Combo7"_s, p4, 16, 96, 121, 20);
    row(u"Label29"_s, p4, 16, 120, 41, 17);
    row(u"hozonsaki"_s, p4, 16, 136, 153, 18);
    row(u"Label30"_s, p4, 176, 136, 17, 17);
    row(u"Check1"_s, p4, 16, 160, 193, 17);
    row(u"Label31"_s, p4, 64, 184, 233, 17);
}

void TestForm1::shouldPlaceEveryControl()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, geometry);
    QVERIFY(wizard_->show());
    QWidget *w = wizard_->child(name);
    QVERIFY2(w, qPrintable(name));
    // A geometry is relative to the parent, so the place means something only once the parent is
    // known to be the right one.
    QCOMPARE(w->parentWidget()->objectName(), container);
    QCOMPARE(w->geometry(), geometry);
}

void TestForm1::shouldKeepTheReadmeButtonClearOfTheWelcomePage()
{
    // The one control the window's design does not place sits where it
    // covers none that it does.
    QVERIFY(wizard_->create());
    QWidget *button = wizard_->child(u"Label33"_s);
    QVERIFY(button);
    // The page's own rectangle starts at 0, 0, which is the coordinate system that its children's
    // geometries use.
    const QRect page = wizard_->child(u"Picture2_0"_s)->rect();
    QVERIFY(page.contains(button->geometry()));
    // Only direct children are compared: a widget deeper down has its geometry relative to another
    // parent, and the rectangles could not be set against each other.
    for (QWidget *other : wizard_->child(u"Picture2_0"_s)
                              ->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other != button)
            QVERIFY2(!other->geometry().intersects(button->geometry()),
                     qPrintable(other->objectName()));
    }
}

void TestForm1::shouldCaptionEveryControl_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const auto row = [](const QString &name, const QString &text) {
        QTest::newRow(qPrintable(name)) << name << text;
    };
    row(u"Label1"_s, u"ようこそRead Me Maker 『TSUZURI』へ"_s);
    row(u"Label2"_s, u"このソフトウェアはSetUpWizerd風"_s);
    row(u"Label3"_s, u"Read Me Makerです。"_s);
    row(u"Label4"_s, u"指示に従ってお好みのRead Meが"_s);
    row(u"Label5"_s, u"作成できます。"_s);
    row(u"Label6"_s, u"それでは『次へ』ボタンを押すか、下のボタンをクリックしてください。"_s);
    row(u"Label24"_s, u"テンプレートをロードする"_s);
    row(u"Label33"_s, u"Read Meを読み込む"_s);
    row(u"Label36"_s, u"プロジェクトから読み込む"_s);
    row(u"Label37"_s, u"行を選ぶ…"_s);
    row(u"Label14"_s, u"タイトル設定１"_s);
    row(u"Label8"_s, u"作成者"_s);
    row(u"Label13"_s, u"ソフトウェアのタイトル"_s);
    row(u"Label9"_s, u"バージョン"_s);
    row(u"Label10"_s, u"作成日時"_s);
    row(u"sakusya"_s, QString());
    row(u"title"_s, QString());
    row(u"ver"_s, QString());
    row(u"nitiji"_s, QString());
    row(u"Label16"_s, u"タイトル設定２"_s);
    row(u"Label15"_s, u"動作確認環境"_s);
    row(u"Label17"_s, u"必須環境"_s);
    row(u"Label12"_s, u"種類"_s);
    row(u"Label11"_s, u"転載"_s);
    row(u"Label22"_s, u"HOMEPAGHEアドレス"_s);
    row(u"hp"_s, u"http://"_s);
    row(u"Label23"_s, u"Mailアドレス"_s);
    row(u"mail"_s, QString());
    row(u"Label19"_s, u"項目の追加"_s);
    row(u"Label20"_s, u"追加できる項目"_s);
    row(u"Label18"_s, u"書き込む項目"_s);
    row(u"migi"_s, u"→"_s);
    row(u"hidari"_s, u"←"_s);
    row(u"migimigi"_s, u"→→"_s);
    row(u"hidahida"_s, u"←←"_s);
    row(u"tuika"_s, u"追加"_s);
    row(u"Label21"_s, u"注：並べたい順番に上から並べてください。"_s);
    row(u"Label27"_s, u"その他"_s);
    row(u"Label28"_s, u"カッコの種類"_s);
    row(u"Label26"_s, u"線の種類"_s);
    row(u"Label32"_s, u"ファイル名"_s);
    row(u"Label29"_s, u"保存先"_s);
    row(u"Label30"_s, u"..."_s);
    row(u"Check1"_s, u"この設定をテンプレートとして保存"_s);
    row(u"Label31"_s, u"お疲れ様でした。完了を押すと作成されます。"_s);
    row(u"Command4"_s, u"プレビュー"_s);
    row(u"Command2"_s, u"前へ"_s);
    row(u"Command1"_s, u"次へ"_s);
    row(u"Command3"_s, u"キャンセル"_s);
}

void TestForm1::shouldCaptionEveryControl()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QVERIFY(wizard_->create());
    QWidget *w = wizard_->child(name);
    QVERIFY2(w, qPrintable(name));
    if (auto *label = qobject_cast<QLabel *>(w)) {
        // A text the label wraps is broken between phrases, each line
        // within the label's width.
        QCOMPARE(QString(label->text()).remove(u'\n'), text);
        if (label->wordWrap()) {
            for (const QString &line : label->text().split(u'\n'))
                QVERIFY2(label->fontMetrics().horizontalAdvance(line) <=
                             label->contentsRect().width(),
                         qPrintable(line));
        }
    } else if (auto *edit = qobject_cast<QLineEdit *>(w))
        QCOMPARE(edit->text(), text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        QCOMPARE(button->text(), text);
    else
        QFAIL("not a captioned control");
}

// The questions name a field by the table's caption and Finish by the
// table's name: each name is a control of the window.
void TestForm1::shouldHaveAControlForEveryFieldOfTheTable()
{
    QVERIFY(wizard_->create());
    // A name in the table without a widget of the same object name fails here, with that name in
    // the message.
    for (const SetteiField &field : setteiFields())
        QVERIFY2(wizard_->child(field.name), qPrintable(field.name));
}

// Every field of the table goes into its control and comes back as it went
// in, and each filling puts in the fields it carries and no others: a field
// that no page shows, or one shown by the wrong kind of control, comes back
// changed.
void TestForm1::shouldCarryEveryFieldThroughItsControl_data()
{
    // The enum travels as an int and is cast back where it is used.
    QTest::addColumn<int>("filling");
    QTest::addColumn<QStringList>("staying");
    QTest::newRow("start-up") << int(Filling::Startup) << QStringList{};
    // These four keep their start-up values when a template is applied. A read-me leaves only
    // Check1 as it was.
    QTest::newRow("template") << int(Filling::Template)
                              << QStringList{u"Combo5"_s, u"Combo7"_s, u"Combo8"_s, u"Check1"_s};
    QTest::newRow("read-me") << int(Filling::Readme) << QStringList{u"Check1"_s};
}

void TestForm1::shouldCarryEveryFieldThroughItsControl()
{
    QFETCH(int, filling);
    QFETCH(QStringList, staying);

    // Locals are destroyed in reverse order, so the page objects go first, while the widgets they
    // were built on and the opened read-me still exist. Keep these declarations ahead of the
    // pages.
    QWidget pictures[Navigation::pageCount];
    const OpenedReadme opened;
    std::unique_ptr<WizardPage> pages[] = {
        std::make_unique<WelcomePage>(&pictures[0]),
        std::make_unique<TitleSettings1Page>(&pictures[1]),
        std::make_unique<TitleSettings2Page>(&pictures[2]),
        std::make_unique<SectionsPage>(&pictures[3]),
        std::make_unique<OtherSettingsPage>(&pictures[4], opened),
    };
    // A fixed home folder makes the start-up values the same on each machine.
    const settei start = startupSettei(platform::PathRules::posix(u"/home/user/"_s));
    for (const auto &page : pages) {
        // The choices have to go in before the values, because a combo box without free text can
        // show only an entry that it has.
        page->fillChoices();
        page->apply(start, Filling::Startup);
    }

    // Each field a value of its own, unlike its start-up value; the fixed
    // choice one of its entries, the editable ones a text of none.
    settei record = start;
    // A table entry reaches its member of settei through a member pointer: text, list or flag,
    // whichever is set. The title becomes its name with の値 after it, and a list gets three rows
    // with an empty one in the middle, so that blank rows are tested too. Flags are turned over.
    for (const SetteiField &field : setteiFields()) {
        if (field.control == SetteiField::Control::FixedChoice)
            record.*field.text = choiceList(field.choices).last();
        else if (field.text)
            record.*field.text = field.name + u" の値"_s;
        else if (field.list)
            record.*field.list = {field.name + u"1"_s, QString(), field.name + u"2"_s};
        else if (field.flag)
            record.*field.flag = !(start.*field.flag);
    }
    // If the last choice were also the start-up choice, the field could seem to be carried without
    // its control doing anything.
    QVERIFY(record.Combo8 != start.Combo8);
    for (const auto &page : pages)
        page->apply(record, Filling(filling));

    settei expected = start;
    // Starts from the start-up values and takes over just the fields this filling carries, so a
    // field that should stay but was changed shows up as a difference.
    for (const SetteiField &field : setteiFields()) {
        if (staying.contains(field.name))
            continue;
        if (field.text)
            expected.*field.text = record.*field.text;
        else if (field.list)
            expected.*field.list = record.*field.list;
        else if (field.flag)
            expected.*field.flag = record.*field.flag;
    }
    settei back;
    // Emptied so that a value found here afterwards must have come from a page and not from a
    // default of the record.
    back.Combo8.clear();
    // Each page adds its own fields to the same record, so it is complete only after the last
    // page.
    for (const auto &page : pages)
        page->gather(back);
    QCOMPARE(back, expected);
}

void TestForm1::shouldUseTheNamedFontsAndAlignments_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("alignment");
    const int centred = Qt::AlignHCenter;
    const int left = Qt::AlignLeft;
    for (const QString &heading :
         {u"Label1"_s, u"Label14"_s, u"Label16"_s, u"Label19"_s, u"Label27"_s})
        QTest::newRow(qPrintable(heading)) << heading << qreal(12) << true << left;
    QTest::newRow("migi") << u"migi"_s << qreal(12) << false << centred;
    QTest::newRow("hidari") << u"hidari"_s << qreal(12) << false << centred;
    QTest::newRow("migimigi") << u"migimigi"_s << qreal(12) << false << centred;
    QTest::newRow("hidahida") << u"hidahida"_s << qreal(12) << false << left;
    QTest::newRow("tuika") << u"tuika"_s << qreal(11.25) << false << centred;
    QTest::newRow("Label30") << u"Label30"_s << qreal(12) << false << centred;
    QTest::newRow("Label24") << u"Label24"_s << qreal(9) << false << centred;
    QTest::newRow("Label33") << u"Label33"_s << qreal(9) << false << centred;
    QTest::newRow("Label36") << u"Label36"_s << qreal(9) << false << centred;
    QTest::newRow("Label37") << u"Label37"_s << qreal(9) << false << centred;
}

void TestForm1::shouldUseTheNamedFontsAndAlignments()
{
    QFETCH(QString, name);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(int, alignment);
    QVERIFY(wizard_->create());
    auto *label = wizard_->child<QLabel>(name);
    QVERIFY(label);
    const QFont font = label->font();
    // A face the system has first (no search for a missing one); after it
    // the named face, then the UI faces of Japanese Windows, then the
    // substitutes of other systems.
    const QStringList faces = font.families();
    QVERIFY(QFontDatabase::families().contains(faces.first()));
    const qsizetype from = faces.first() == u"ＭＳ Ｐゴシック"_s ? 0 : 1;
    QCOMPARE(faces.mid(from, 4), QStringList({u"ＭＳ Ｐゴシック"_s, u"MS PGothic"_s,
                                              u"Yu Gothic UI"_s, u"Meiryo UI"_s}));
    QVERIFY(faces.contains(u"IPAPGothic"_s));
    // The named size, unless the face that stands in would cut the caption
    // at it (as under wine): then the largest half point below that fits.
    QFont named = font;
    named.setPointSizeF(points);
    // The width left for text: the contents less the margin on both sides and the indent. A
    // label's default indent is -1, meaning automatic, so it must not be subtracted, as that would
    // add a pixel.
    const int room =
        label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
    // A label that wraps can break its line instead, so it keeps the named size whatever its
    // width.
    if (label->wordWrap() || QFontMetrics(named).horizontalAdvance(label->text()) <= room) {
        QCOMPARE(font.pointSizeF(), points);
    } else {
        QVERIFY(font.pointSizeF() < points);
        // Shrinking stops at 6 points, where the caption may still be too wide.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= room ||
                font.pointSizeF() <= 6);
        // The next half point up must not fit, or the font was made smaller than needed. If a 12
        // point caption was cut down to 10.5, then 11 has to be too wide.
        named.setPointSizeF(font.pointSizeF() + 0.5);
        QVERIFY(QFontMetrics(named).horizontalAdvance(label->text()) > room);
    }
    QCOMPARE(font.bold(), bold);
    // The alignment also holds a vertical part, which is masked out before the comparison.
    QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
}

void TestForm1::shouldFitEveryOneLineCaptionInItsLabel()
{
    // With whichever face stands in for MS PGothic, no caption loses its
    // last characters to the edge of its label.
    QVERIFY(wizard_->create());
    for (QLabel *label : wizard_->form1->findChildren<QLabel *>()) {
        // The width of one line says nothing about a caption that wraps.
        if (label->text().isEmpty() || label->wordWrap())
            continue;
#ifdef Q_OS_WIN
        // The captions are laid out for MS PGothic (or Yu Gothic UI) as
        // Windows draws them. Under wine only IPA P Gothic stands in, drawn
        // by Qt's FreeType engine with hinted advances up to a pixel wider a
        // glyph than on Linux, bold ones made bold by widening: that width
        // says nothing of a Windows machine.
        if (QFontInfo(label->font()).family().startsWith(u"IPA"_s))
            QSKIP("the Windows faces are missing here (wine): only IPA P Gothic stands in");
#endif
        const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
        QVERIFY2(
            width <= label->width(),
            qPrintable(u"%1: %2 > %3"_s.arg(label->objectName()).arg(width).arg(label->width())));
    }
}

// The fonts a system has can be wider than the layout's: a caption that
// would lose its end is drawn smaller, one that fits keeps its size.
void TestForm1::shouldShrinkOnlyACaptionThatWouldBeCut()
{
    QWidget window;
    const QString text = u"ようこそRead Me Maker 『TSUZURI』へ"_s;
    auto *cut = new QLabel(text, &window);
    cut->setFont(pGothic(12, true));
    // Twelve pixels narrower than its text, so this caption is cut at 12 points on whichever font
    // the system has.
    cut->setGeometry(0, 0, QFontMetrics(cut->font()).horizontalAdvance(text) - 12, 25);
    auto *fits = new QLabel(u"短い"_s, &window);
    fits->setFont(pGothic(12));
    fits->setGeometry(0, 30, 200, 25);
    auto *check = new QCheckBox(u"この設定をテンプレートとして保存"_s, &window);
    check->setFont(pGothic(12));
    // The size hint counts the box and the gap beside it as well as the text, so here the whole
    // hint is compared and not just the width of the text.
    check->setGeometry(0, 60, check->sizeHint().width() - 20, 17);

    // A push button's least width is the style's: its caption stays.
    auto *button = new QPushButton(u"プレビュー"_s, &window);
    button->setFont(pGothic(9));
    button->setGeometry(0, 90, 73, 17);

    // Fonts and geometries must be set before this call, since they decide which captions are too
    // wide.
    fitCaptions(&window);
    QCOMPARE(button->font().pointSizeF(), 9.0);
    QVERIFY(cut->font().pointSizeF() < 12);
    QVERIFY(cut->font().pointSizeF() >= 6);
    // Only the size may change; a bold caption stays bold.
    QVERIFY(cut->font().bold());
    QVERIFY(QFontMetrics(cut->font()).horizontalAdvance(text) <= cut->contentsRect().width());
    QCOMPARE(fits->font().pointSizeF(), 12.0);
    QVERIFY(check->font().pointSizeF() < 12);
    QVERIFY(check->sizeHint().width() <= check->width());
}

void TestForm1::shouldPaintPagesAndLabelsInTheSystemColours()
{
    Form1 *form1 = wizard_->create();
    const QPalette system = QApplication::palette();
    QCOMPARE(form1->palette().color(QPalette::Window), system.color(QPalette::Button));
    for (int i = 0; i < 5; ++i) {
        QWidget *page = wizard_->child(u"Picture2_%1"_s.arg(i));
        QVERIFY(page->autoFillBackground());
        QCOMPARE(page->palette().color(QPalette::Window), system.color(QPalette::Base));
    }
    QCOMPARE(wizard_->child(u"Label8"_s)->palette().color(QPalette::WindowText),
             system.color(QPalette::ButtonText));
    QCOMPARE(wizard_->child(u"migi"_s)->palette().color(QPalette::WindowText),
             system.color(QPalette::Text));
    for (const QString &name : {u"Label24"_s, u"Label33"_s, u"Label36"_s, u"Label37"_s}) {
        auto *button = wizard_->child<QLabel>(name);
        QVERIFY(button->autoFillBackground());
        QCOMPARE(button->palette().color(QPalette::Window), QColor(192, 192, 255));
    }
    QVERIFY(wizard_->child(u"Check1"_s)->autoFillBackground());
    QCOMPARE(wizard_->child(u"Check1"_s)->backgroundRole(), QPalette::Window);
    QCOMPARE(wizard_->child(u"Check1"_s)->palette().color(QPalette::Window),
             system.color(QPalette::Base));

    // The outline of a label button is drawn in the window-text colour
    // round its edge, its inside left to the page.
    QVERIFY(wizard_->show());
    wizard_->click(u"Command1"_s);
    wizard_->click(u"Command1"_s);
    wizard_->click(u"Command1"_s);
    const QImage image = wizard_->child(u"migi"_s)->grab().toImage();
    QCOMPARE(image.size(), QSize(33, 17));
    const QColor outline = system.color(QPalette::Text);
    for (QPoint p :
         {QPoint(0, 0), QPoint(32, 0), QPoint(0, 16), QPoint(32, 16), QPoint(16, 0), QPoint(0, 8)})
        QCOMPARE(image.pixelColor(p), outline);
    QCOMPARE(image.pixelColor(2, 2), system.color(QPalette::Base));
}

void TestForm1::shouldFillEachComboInListOrder_data()
{
    QTest::addColumn<int>("number");
    for (int n = 1; n <= 7; ++n)
        QTest::newRow(qPrintable(u"Combo%1"_s.arg(n))) << n;
}

void TestForm1::shouldFillEachComboInListOrder()
{
    QFETCH(int, number);
    QVERIFY(wizard_->create());
    auto *combo = wizard_->child<QComboBox>(u"Combo%1"_s.arg(number));
    QVERIFY(combo);
    QVERIFY(combo->isEditable());
    // An editable combo box would otherwise add the typed text to its list on Enter.
    QCOMPARE(combo->insertPolicy(), QComboBox::NoInsert);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    // The order matters as well as the entries, because the first entry is also the start-up text.
    QCOMPARE(items, choiceList(number));
    QCOMPARE(combo->currentText(), choiceList(number).first());
    // Shown from its first character, also where it is wider than the box.
    QCOMPARE(combo->lineEdit()->cursorPosition(), 0);
}

void TestForm1::shouldKeepTypedComboTextAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    // A prefix of an entry must not be completed to the entry, in any case.
    QTest::newRow("prefix of an entry") << u"Windows"_s;
    QTest::newRow("other case of an entry") << u"mac os"_s;
    QTest::newRow("not in the list") << u"Linux 2.2"_s;
    QTest::newRow("entry and more") << u"Windows NTx"_s;
}

void TestForm1::shouldKeepTypedComboTextAsTyped()
{
    QFETCH(QString, typed);
    QVERIFY(wizard_->show());
    // Two presses lead to the page that holds Combo1.
    wizard_->click(u"Command1"_s);
    wizard_->click(u"Command1"_s);
    auto *combo = wizard_->child<QComboBox>(u"Combo1"_s);
    // Typing replaces the selection, so the start-up text does not stay in front of the typed one.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), typed);
    // Return and Tab are the moments at which a combo box could swap the text for an entry. Return
    // also presses 次へ, so the wizard moves on, but the box on the page left behind must keep its
    // text.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
    QCOMPARE(combo->currentText(), typed);
    // The typed text may not have become an entry either.
    QCOMPARE(combo->count(), choiceList(1).size());
    QCOMPARE(wizard_->form1->gather().Combo1, typed);
}

void TestForm1::shouldPasteTextAsOneLine_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("held");
    // A line copied with its line end, as from a VERSION file.
    QTest::newRow("a version with CR LF") << 1 << u"ver"_s << u"1.02\r\n"_s << u"1.02"_s;
    QTest::newRow("two lines into a text box") << 1 << u"title"_s << u"a\nb"_s << u"a b"_s;
    QTest::newRow("lines and empty lines")
        << 2 << u"mail"_s << u"\r\na@example.jp\r\n\r\nb\u2028c\n"_s << u"a@example.jp b c"_s;
    QTest::newRow("two lines into a combo box")
        << 2 << u"Combo1"_s << u"Linux\nmacOS"_s << u"Linux macOS"_s;
    QTest::newRow("spaces and tabs stay") << 1 << u"sakusya"_s << u" a\tb \n"_s << u" a\tb "_s;
}

// A pasted text never puts a line break into a field, which would end the
// read-me's line early and leave a file no update can read.
void TestForm1::shouldPasteTextAsOneLine()
{
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, held);
    QVERIFY(wizard_->show());
    for (int i = 0; i < page; ++i)
        wizard_->click(u"Command1"_s);
    QLineEdit *edit = wizard_->child<QLineEdit>(field);
    if (!edit)
        edit = wizard_->child<QComboBox>(field)->lineEdit();
    QVERIFY(edit);
    QGuiApplication::clipboard()->setText(pasted);
    QCOMPARE(QGuiApplication::clipboard()->text(), pasted);
    edit->setFocus();
    edit->selectAll();
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), held);
    // A combo box shows the beginning of its text (fitComboToEntries).
    if (edit->objectName() == field)
        QCOMPARE(edit->cursorPosition(), int(held.size()));
    const SetteiField *known = setteiField(field);
    QVERIFY(known && known->text);
    QCOMPARE(wizard_->form1->gather().*known->text, held);
}

void TestForm1::shouldPressNextOnEnterInATextBox_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("held"); // the key repeats before it is let go
    QTest::newRow("Enter in sakusya") << 1 << u"sakusya"_s << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter in title") << 1 << u"title"_s << int(Qt::Key_Enter) << false;
    QTest::newRow("held Enter in nitiji") << 1 << u"nitiji"_s << int(Qt::Key_Return) << true;
    QTest::newRow("Enter in hp") << 2 << u"hp"_s << int(Qt::Key_Return) << false;
    QTest::newRow("Enter in Combo3") << 2 << u"Combo3"_s << int(Qt::Key_Return) << false;
    QTest::newRow("held Enter in mail") << 2 << u"mail"_s << int(Qt::Key_Return) << true;
    // On the last page the same button reads 完了 and ends the wizard instead of turning the page.
    QTest::newRow("Enter in hozonsaki: 完了")
        << 4 << u"hozonsaki"_s << int(Qt::Key_Return) << false;
    QTest::newRow("held Enter in Combo7: 完了") << 4 << u"Combo7"_s << int(Qt::Key_Return) << true;
}

// As in a Windows wizard, 次へ (完了 on the last page) is the default button
// for the text boxes, pressed once however long Enter is held.
void TestForm1::shouldPressNextOnEnterInATextBox()
{
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(bool, held);
    QVERIFY(wizard_->show());
    for (int i = 0; i < page; ++i)
        wizard_->click(u"Command1"_s);
    QCOMPARE(wizard_->form1->page(), qint16(page));

    // Just the four buttons along the bottom edge; the arrows and the other label buttons are no
    // QPushButtons and do not count.
    const QList<QPushButton *> buttons = wizard_->form1->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 4);
    std::map<QString, std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton *button : buttons) {
        // Enter on a button presses that button, not the default one.
        QVERIFY(!button->autoDefault());
        // Each button is watched, so that a press that reaches the wrong one is noticed. A spy
        // cannot be copied, so the map holds pointers.
        spies[button->objectName()] = std::make_unique<QSignalSpy>(button, &QPushButton::clicked);
    }
    // An editable combo box takes its typing in an inner line edit, which is where the focus and
    // the key must go.
    QWidget *target = wizard_->child(field);
    if (auto *combo = qobject_cast<QComboBox *>(target))
        target = combo->lineEdit();
    target->setFocus();
    // The Enter key of the number pad arrives with its own modifier, so the event is sent as a
    // real keyboard would send it.
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    // A press without a release, so that the key counts as held while the repeats are sent.
    QTest::keyPress(target, Qt::Key(key), modifiers);
    if (held) {
        // The first press has already turned the page or ended the wizard, so a repeat that
        // counted as a new press would click again and spoil the counts below. The last argument
        // of the event marks it as a repeat.
        for (int i = 0; i < 5; ++i) {
            // The repeats go wherever the focus is now.
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : target;
            QKeyEvent repeat(QEvent::KeyPress, key, modifiers, u"\r"_s, true);
            QApplication::sendEvent(focus, &repeat);
        }
    }
    QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : target,
                      Qt::Key(key), modifiers);

    // However many repeats were sent, Command1 is clicked once and the other three are not
    // clicked.
    for (const auto &[name, spy] : spies)
        QCOMPARE(spy->count(), name == u"Command1"_s ? 1 : 0);
    // From page 1 one press leads to page 2 and no further, with no wizard ended and no form3
    // opened.
    if (page < 4) {
        QCOMPARE(wizard_->form1->page(), qint16(page + 1));
        QCOMPARE(ends_->count(), 0);
        QVERIFY(!wizard_->form1->form3());
    } else {
        QCOMPARE(ends_->count(), 1);
        // Finishing with the start-up settings writes the read-me into the temporary home folder
        // under its default name.
        QVERIFY(QFile::exists(wizard_->homeDir.filePath(u"Read Me.txt"_s)));
    }
}

void TestForm1::shouldGatherWhatTheControlsHoldNow()
{
    QVERIFY(wizard_->show());
    // Taken before anything is changed, so the comparisons also show that fields nobody touched
    // stay as they were.
    settei expected = wizard_->form1->gather();
    for (int i = 0; i < 4; ++i)
        wizard_->click(u"Command1"_s);
    auto *hozonsaki = wizard_->child<QLineEdit>(u"hozonsaki"_s);
    // Selected first so that the typed path replaces the start-up folder instead of being added to
    // it.
    hozonsaki->selectAll();
    QTest::keyClicks(hozonsaki, u"/tmp/out"_s);
    QTest::mouseClick(wizard_->child(u"Check1"_s), Qt::LeftButton);
    auto *combo5 = wizard_->child<QComboBox>(u"Combo5"_s);
    combo5->setCurrentIndex(3);
    expected.hozonsaki = u"/tmp/out"_s;
    expected.Check1 = true;
    expected.Combo5 = choiceList(5).at(3);
    QCOMPARE(wizard_->form1->gather(), expected);

    auto *list2 = wizard_->child<QListWidget>(u"List2"_s);
    // With an empty row and the same text twice, this shows that gathering keeps order, blanks and
    // repeats as they stand in the list.
    list2->addItems({u"b"_s, QString(), u"a"_s, u"b"_s});
    expected.List2 = {u"b"_s, QString(), u"a"_s, u"b"_s};
    QCOMPARE(wizard_->form1->gather(), expected);
}

void TestForm1::shouldApplyOnlyTheFieldsATemplateCarries()
{
    Form1 *form1 = wizard_->create();
    // Kept because three fields must come back with these values and not with those of the
    // template.
    const settei before = form1->gather();
    settei loaded;
    loaded.title = u"題名"_s;
    loaded.sakusya = u"作者"_s;
    loaded.ver = u"2.0"_s;
    loaded.nitiji = u"今日"_s;
    loaded.Combo1 = u"BeOS"_s;
    // An empty text is a value too and must replace the start-up entry. The spaces around Combo4
    // below must come back untrimmed.
    loaded.Combo2 = QString();
    loaded.Combo3 = u"体験版"_s;
    loaded.Combo4 = u" 自由 "_s;
    loaded.hp = u"http://example.jp/"_s;
    loaded.mail = u"a@example.jp"_s;
    loaded.List1 = {u"x"_s, u"x"_s};
    loaded.List2 = {QString(), u"y"_s};
    loaded.Combo6 = u"=="_s;
    loaded.hozonsaki = u"D:\\docs"_s;
    // This field, Combo7 and Check1 get values unlike the start-up ones just to show that applying
    // ignores them.
    loaded.Combo5 = u"[ ]"_s;
    loaded.Combo7 = u"other"_s;
    loaded.Check1 = true;
    // Without a second argument apply() acts as it does for a template: the fields that stay are
    // among those in the template row of shouldCarryEveryFieldThroughItsControl.
    form1->apply(loaded);

    settei expected = loaded;
    expected.Combo5 = before.Combo5;
    expected.Combo7 = before.Combo7;
    expected.Check1 = before.Check1;
    QCOMPARE(form1->gather(), expected);
    // Typed texts never join the combos' lists.
    QCOMPARE(wizard_->child<QComboBox>(u"Combo1"_s)->count(), choiceList(1).size());
    QVERIFY(wizard_->child<QListWidget>(u"List1"_s)->selectedItems().isEmpty());
}

void TestForm1::shouldKeepTextsLongerThanQtsDefaultLimit()
{
    Form1 *form1 = wizard_->create();
    settei s = form1->gather();
    // A QLineEdit holds 32767 characters unless told otherwise, so with that limit 40000 would
    // come back short. Two plain boxes and the line edits of two combo boxes are tried.
    const QString longText(40000, u'長');
    s.title = longText;
    s.hozonsaki = longText;
    s.Combo1 = longText;
    s.Combo6 = longText;
    form1->apply(s);
    const settei back = form1->gather();
    QCOMPARE(back.title.size(), longText.size());
    QCOMPARE(back.hozonsaki.size(), longText.size());
    QCOMPARE(back.Combo1.size(), longText.size());
    QCOMPARE(back.Combo6.size(), longText.size());
}

void TestForm1::shouldLoadATemplateAllOrNothing()
{
    Form1 *form1 = wizard_->create();
    // Opening a file for writing does not create its folder, so this has to come first.
    QDir(wizard_->programDir.path()).mkpath(u"tmp"_s);
    QFile whole(templatePath(wizard_->programDir.path(), u"ExampleApp"_s));
    QVERIFY(whole.open(QIODevice::WriteOnly));
    QFile fixture(QStringLiteral(TSUZURI_TEST_DATA "/template-example.tmp"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray bytes = fixture.readAll();
    whole.write(bytes);
    // Closing writes out what is still buffered; without it the loader could find less than the
    // whole template.
    whole.close();
    QFile cut(templatePath(wizard_->programDir.path(), u"Cut"_s));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // Only the first 40 bytes, so that the file exists and begins properly but breaks off.
    cut.write(bytes.left(40));
    cut.close();

    const settei before = form1->gather();
    // The parser writes into a copy of the present settings, so fields that the template does not
    // hold keep their values, just as they should in the window.
    settei expected = before;
    QVERIFY(parseTemplate(bytes, expected));

    // A template that breaks off must leave the controls alone, including the fields that could be
    // read before the break.
    QVERIFY(!form1->loadTemplate(u"Cut"_s).ok);
    QCOMPARE(form1->gather(), before);
    const platform::FileResult missing = form1->loadTemplate(u"Missing"_s);
    QVERIFY(!missing.ok);
    // The result names the file that was asked for, so a message to the user can say which one it
    // was.
    QVERIFY(missing.path.contains(u"Missing"_s));
    QCOMPARE(form1->gather(), before);

    QVERIFY(form1->loadTemplate(u"ExampleApp"_s).ok);
    QCOMPARE(form1->gather(), expected);
    // If the template held nothing but the present settings, the comparison above would pass
    // without anything being loaded.
    QVERIFY(form1->gather() != before);
}

void TestForm1::shouldOpenItsWindowOnceFromALabelButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page"); // where the button is
    QTest::newRow("folder chooser from the dots") << u"Label30"_s << 4;
    QTest::newRow("template dialog from Label24") << u"Label24"_s << 0;
}

// A second click raises the window that is open; once it is closed, a
// click opens a fresh one.
void TestForm1::shouldOpenItsWindowOnceFromALabelButton()
{
    QFETCH(QString, button);
    QFETCH(int, page);
    QVERIFY(wizard_->show());
    for (int i = 0; i < page; ++i)
        wizard_->click(u"Command1"_s);
    // Asks the form again at each call, because the window that is open can change between the
    // clicks.
    const auto opened = [&]() -> QWidget * {
        if (button == u"Label30"_s)
            return wizard_->form1->form2();
        return wizard_->form1->form4();
    };
    wizard_->click(button);
    // A QPointer turns null by itself when its window is deleted, which the wait further down
    // relies on.
    QPointer<QWidget> window = opened();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // Without a parent it is a window of its own and not a part of the wizard.
    QVERIFY(!window->parentWidget());
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    // The same pointer after the second click means that no second window was made.
    wizard_->click(button);
    QCOMPARE(opened(), window.data());
    // Page and buttons stay as they were.
    QCOMPARE(wizard_->form1->page(), qint16(page));
    QVERIFY(wizard_->child(u"Picture2_%1"_s.arg(page))->isVisible());
    window->close();
    // A window that deletes itself on closing does so through the event loop and not within
    // close(), so the check has to wait.
    QTRY_VERIFY(!window);
    wizard_->click(button);
    // The form must have forgotten the deleted window by now, or it would try to raise it instead
    // of opening a new one.
    QVERIFY(opened());
    QVERIFY(opened()->isVisible());
}

// The frame of each section list shows on all four sides, at the scale the
// test runs at (also registered at 1.5, where the list area once covered the
// bottom line): the outermost pixels in the middle of each side are not the
// list's ground.
void TestForm1::shouldDrawTheSectionListsFramesWhole()
{
    QVERIFY(wizard_->show());
    for (int i = 0; i < 3; ++i)
        wizard_->click(u"Command1"_s);
    for (const QString &name : {u"List1"_s, u"List2"_s}) {
        auto *list = wizard_->child<QListWidget>(name);
        const QImage image = list->grab().toImage();
        const QColor ground = list->palette().color(QPalette::Base);
        const int w = image.width();
        const int h = image.height();
        // A line between two pixels lands on either: the outermost two
        // rows or columns of a side are looked at.
        const int band = int(std::ceil(list->devicePixelRatioF()));
        const auto framed = [&](QPoint at, QPoint inward) {
            for (int i = 0; i < band; ++i)
                if (image.pixelColor(at + i * inward) != ground)
                    return true;
            return false;
        };
        const std::tuple<const char *, QPoint, QPoint> sides[] = {
            {"top", {w / 2, 0}, {0, 1}},
            {"bottom", {w / 2, h - 1}, {0, -1}},
            {"left", {0, h / 2}, {1, 0}},
            {"right", {w - 1, h / 2}, {-1, 0}},
        };
        for (const auto &[side, at, inward] : sides)
            QVERIFY2(framed(at, inward), qPrintable(u"%1: no frame at the %2 (scale %3)"_s.arg(name)
                                                        .arg(QLatin1String(side))
                                                        .arg(list->devicePixelRatioF())));
    }
}

// The welcome page's wrapped text, in the font this system draws it with:
// its lines break between phrases, never inside ボタン.
void TestForm1::shouldBreakTheWelcomeTextBetweenPhrases()
{
    QVERIFY(wizard_->create());
    auto *label6 = wizard_->child<QLabel>(u"Label6"_s);
    const QStringList lines = label6->text().split(u'\n');
    QVERIFY2(lines.size() == 2, qPrintable(label6->text()));
    QVERIFY2(lines.first().endsWith(u"押すか、"_s) || lines.first().endsWith(u"下の"_s),
             qPrintable(label6->text()));
    QVERIFY(lines.last().endsWith(u"クリックしてください。"_s));
}

// Widgets need an application object, which this main creates. The moc file is included below
// because the class is declared in a source file and not in a header.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
