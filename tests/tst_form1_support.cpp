/*
 * Gives each wizard test function a fresh wizard and drives it with simulated mouse and key
 * events. WizardTestCase::init() sets up the context for message box answers, the end counter and
 * then, if asked, the Wizard; cleanup() takes them down and fails if a window survives. A test
 * arranges an answer before the click that opens the box, because the answer runs later, while the
 * box is up. The remaining helpers read lists and box texts, or check a window's fixed properties.
 */
#include "tst_form1_support.h"

using namespace Qt::StringLiterals;

namespace tsuzuri::testing {

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    if (!list)
        return texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

void fill(QListWidget *list, const QStringList &texts)
{
    list->clear();
    list->addItems(texts);
}

void clickEntry(QListWidget *list, int row)
{
    // A row out of range gives null. QVERIFY then records the failure but returns only from this
    // helper, so the calling test function runs on.
    QListWidgetItem *item = list->item(row);
    QVERIFY(item);
    // visualItemRect() is in viewport coordinates, so the centre of an entry scrolled out of view
    // would lie outside the area being clicked.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QVERIFY(item->isSelected());
}

QString asShown(QString text)
{
    return text.replace(u"\r\n"_s, u"\n"_s);
}

void holdKey(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats)
{
    const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? u"\r"_s
                         : key == Qt::Key_Escape                       ? u"\x1b"_s
                                                                       : QString();
    // The key may close and destroy the window, so the guard is tested before each repeat and
    // before the release. With repeats = 3, a surviving window gets one plain press, three
    // auto-repeat presses and one release.
    const QPointer<QWindow> guard(window);
    QTest::keyPress(window, key, modifiers);
    for (int i = 0; i < repeats && guard; ++i) {
        QTest::qWait(5);
        qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, text, true);
    }
    QTest::qWait(5);
    if (guard)
        QTest::keyRelease(window, key, modifiers);
    QTest::qWait(5);
}

QStringList stylesToTry()
{
    QStringList styles;
    for (const QString &name : {u"Fusion"_s, u"Windows"_s, u"windowsvista"_s}) {
        if (QStyleFactory::keys().contains(name, Qt::CaseInsensitive))
            styles.append(name);
    }
    return styles;
}

EndCounter::EndCounter()
{
    platform::resetEndRequest();
    previous_ = platform::setEndHandler([this] { ++count_; });
}

EndCounter::~EndCounter()
{
    // The installed handler captures this, so it must be replaced before the counter is gone.
    platform::setEndHandler(previous_);
    platform::resetEndRequest();
}

QPointer<QObject> &detail::answerContext()
{
    // The QPointer turns null by itself once the object that init() put here is destroyed.
    static QPointer<QObject> context;
    return context;
}

QString shownText(const QMessageBox *box)
{
    // A U+2028 line break inside a phrase would defeat a contains() check; without it the phrase
    // is contiguous again.
    return box->text().remove(QChar::LineSeparator);
}

void answerMessageBox(std::function<QAbstractButton *(QMessageBox *)> answer, QString *seenText,
                      const QString &objectName)
{
    // The answer is captured by copy because it outlives this call; seenText is only a pointer, so
    // its string must live until the box has been answered.
    answerModal<QMessageBox>(
        [answer, seenText](QMessageBox *box) {
            if (seenText)
                *seenText = shownText(box);
            QAbstractButton *button = answer(box);
            // No button means reject, so a missing label dismisses the box instead of leaving it
            // open.
            if (button)
                button->click();
            else
                box->reject();
        },
        objectName);
}

std::function<QAbstractButton *(QMessageBox *)> pressButton(const QString &text)
{
    return [text](QMessageBox *box) -> QAbstractButton * {
        // The whole label must match, including any mnemonic ampersand.
        for (QAbstractButton *button : box->buttons())
            if (button->text() == text)
                return button;
        return nullptr;
    };
}

std::function<QAbstractButton *(QMessageBox *)> pressDefault()
{
    return [](QMessageBox *box) -> QAbstractButton * {
        if (box->defaultButton())
            return box->defaultButton();
        return box->buttons().value(0);
    };
}

void closeWizard(std::unique_ptr<Form1> &form1)
{
    if (!form1)
        return;
    for (QWidget *w :
         {static_cast<QWidget *>(form1->form2()), static_cast<QWidget *>(form1->form3()),
          static_cast<QWidget *>(form1->form4())})
        if (w)
            w->close();
    form1.reset();
}

bool noWindowLeft()
{
    // processEvents() alone does not carry out deleteLater() requests made at this level. The
    // second pass catches those posted while events were processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QWidgetList left = QApplication::topLevelWidgets();
    if (left.isEmpty())
        return true;
    QStringList names;
    // Deleting one window also deletes windows it is parent to, which turns their guards null and
    // avoids a second delete.
    QList<QPointer<QWidget>> guarded;
    for (QWidget *w : left) {
        names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                            : w->objectName());
        guarded << w;
    }
    qWarning("windows left behind: %s", qPrintable(names.join(u", ")));
    for (const QPointer<QWidget> &w : guarded)
        delete w.data();
    // Still a failure although the windows are now deleted: this function is blamed, and the next
    // starts without them.
    return false;
}

Form1Options Wizard::options() const
{
    Form1Options options{programDir.path(), platform::PathRules::posix(homeDir.path()), {}};
    if (!showFinishedBox)
        options.finished = [reports = finishedReports](QWidget *, const FinishedReport &r) {
            reports->append(r);
        };
    return options;
}

Form1 *Wizard::create()
{
    form1 = std::make_unique<Form1>(options());
    return form1.get();
}

Form1 *Wizard::show()
{
    // Shown as the program shows it: the first page first, the rest when
    // something needs them, as the first action a test takes does here.
    Form1Options later = options();
    later.buildPagesLater = true;
    form1 = std::make_unique<Form1>(later);
    form1->show();
    form1->activateWindow();
    // Null tells init() to fail the function if the window was never exposed or activated.
    if (!QTest::qWaitForWindowExposed(form1.get()) || !QTest::qWaitForWindowActive(form1.get()))
        return nullptr;
    form1->ensurePages();
    return form1.get();
}

void Wizard::click(const QString &name) const
{
    QWidget *w = child(name);
    Q_ASSERT(w);
    QTest::mouseClick(w, Qt::LeftButton);
}

void Wizard::close()
{
    closeWizard(form1);
}

WizardTestCase::WizardTestCase(Start start) : start_(start) {}

WizardTestCase::~WizardTestCase() = default;

void WizardTestCase::init()
{
    answers_ = std::make_unique<QObject>();
    detail::answerContext() = answers_.get();
    ends_ = std::make_unique<EndCounter>();
    if (start_ != Start::NoWizard) {
        wizard_ = std::make_unique<Wizard>();
        QVERIFY(wizard_->programDir.isValid() && wizard_->homeDir.isValid());
        if (start_ == Start::ShownWizard)
            QVERIFY(wizard_->show());
    }
    // Runs last, so the answers, the counter and any wizard already exist; with Start::NoWizard,
    // wizard_ is still null.
    prepare();
}

void WizardTestCase::cleanup()
{
    answers_.reset(); // no answer waits on into the next function
    if (wizard_)
        wizard_->close();
    wizard_.reset();
    tidy();
    // The counter outlasts the wizard, so an end request raised while closing goes to it and not
    // to the previous handler.
    ends_.reset();
    QVERIFY(noWindowLeft());
}

void verifyFixedCentredModelessWindow(QWidget *form, const QString &name, const QString &title,
                                      const QSize &size)
{
    QCOMPARE(form->objectName(), name);
    QCOMPARE(form->windowTitle(), title);
    QCOMPARE(form->size(), size);
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(form->isWindow());
    QVERIFY(!form->isModal());
    QCOMPARE(form->windowModality(), Qt::NonModal);
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->testAttribute(Qt::WA_DeleteOnClose));
    // One pixel of slack absorbs integer rounding: on a width of 1921 the centre is 960, while a
    // 400 wide window placed at 760 has its centre at 959.
    const QPoint centre = form->screen()->availableGeometry().center();
    QVERIFY(qAbs(form->geometry().center().x() - centre.x()) <= 1);
    QVERIFY(qAbs(form->geometry().center().y() - centre.y()) <= 1);
}

} // namespace tsuzuri::testing
