#pragma once

// Shared by the test programs of the windows: list and text helpers, the
// styles to try, a Form1 on a folder of its own, an end function that counts instead of quitting,
// the answering of modal windows, the check that no window outlives its test, and the frame
// (WizardTestCase) that sets these up around every test function.

#include "platform/programend.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "ui/labelbutton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace tsuzuri::testing {

/// The texts of a list's entries in their order; none when there is no list.
inline QStringList entries(const QListWidget *list)
{
    QStringList texts;
    if (!list)
        return texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

/// Makes @p texts the entries of @p list, in order.
inline void fill(QListWidget *list, const QStringList &texts)
{
    list->clear();
    list->addItems(texts);
}

/// Clicks entry @p row of @p list (scrolled into view) and checks that the
/// click selected it.
inline void clickEntry(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    QVERIFY(item);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QVERIFY(item->isSelected());
}

/// @p text as a QPlainTextEdit hands it back: CR LF line ends become LF.
inline QString asShown(QString text)
{
    using namespace Qt::StringLiterals;
    return text.replace(u"\r\n"_s, u"\n"_s);
}

/// The styles a user of each system gets: Fusion here, the Windows ones
/// there (the plain Windows style exists everywhere).
inline QStringList stylesToTry()
{
    using namespace Qt::StringLiterals;
    QStringList styles;
    for (const QString &name : {u"Fusion"_s, u"Windows"_s, u"windowsvista"_s}) {
        if (QStyleFactory::keys().contains(name, Qt::CaseInsensitive))
            styles.append(name);
    }
    return styles;
}

/// Replaces ending the program by a counter for the lifetime of the object.
class EndCounter
{
public:
    EndCounter()
    {
        platform::resetEndRequest();
        previous_ = platform::setEndHandler([this] { ++count_; });
    }
    ~EndCounter()
    {
        platform::setEndHandler(previous_);
        platform::resetEndRequest();
    }
    int count() const { return count_; }

private:
    int count_ = 0;
    platform::EndHandler previous_;
};

namespace detail {
// The object that the answers of the running test function live on; the
// test frame below sets it for each function and destroys it after.
inline QPointer<QObject> &answerContext()
{
    static QPointer<QObject> context;
    return context;
}
} // namespace detail

/// Runs @p answer on the next modal window of type T once it is open; with
/// @p objectName, on the next one of that name only, so that two answers
/// waiting at once for boxes that follow each other each find their own.
/// The window is looked for every 10 ms, so the call may come before it
/// opens and a late window is still answered; a single timer would find
/// nothing and leave a late window waiting for CTest's timeout. Looking
/// stops after @p attemptsLeft tries, or when the running test function ends
/// (or @p context is destroyed), so that a window that never opened leaves
/// no answer behind for the next test.
template <typename T>
void answerModal(std::function<void(T *)> answer, const QString &objectName = {},
                 QObject *context = nullptr, int attemptsLeft = 500)
{
    if (!context)
        context = detail::answerContext() ? detail::answerContext().data() : qApp;
    QTimer::singleShot(10, context, [answer, objectName, context, attemptsLeft] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || (!objectName.isEmpty() && window->objectName() != objectName)) {
            if (attemptsLeft > 0)
                answerModal<T>(answer, objectName, context, attemptsLeft - 1);
            return;
        }
        answer(window);
    });
}

/// Answers the next modal message box (of the name @p objectName, when
/// given) once it is open (answerModal()): @p answer gets the box (to read
/// it) and returns the button to press; with none, the box is rejected.
inline void answerMessageBox(std::function<QAbstractButton *(QMessageBox *)> answer,
                             QString *seenText = nullptr, const QString &objectName = {})
{
    answerModal<QMessageBox>(
        [answer, seenText](QMessageBox *box) {
            if (seenText)
                *seenText = box->text();
            QAbstractButton *button = answer(box);
            if (button)
                button->click();
            else
                box->reject();
        },
        objectName);
}

/// Presses the button whose text is @p text.
inline std::function<QAbstractButton *(QMessageBox *)> pressButton(const QString &text)
{
    return [text](QMessageBox *box) -> QAbstractButton * {
        for (QAbstractButton *button : box->buttons())
            if (button->text() == text)
                return button;
        return nullptr;
    };
}

/// Presses the box's only or default button (OK of a warning).
inline std::function<QAbstractButton *(QMessageBox *)> pressDefault()
{
    return [](QMessageBox *box) -> QAbstractButton * {
        if (box->defaultButton())
            return box->defaultButton();
        return box->buttons().value(0);
    };
}

/// Closes every window that @p form1 opened, as a user would, and then
/// the main window itself.
inline void closeWizard(std::unique_ptr<Form1> &form1)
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

/// Fails the test when a top-level window is still there once pending
/// deletions have run; such windows are deleted so that the next test
/// starts clean.
inline bool noWindowLeft()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QWidgetList left = QApplication::topLevelWidgets();
    if (left.isEmpty())
        return true;
    QStringList names;
    QList<QPointer<QWidget>> guarded;
    for (QWidget *w : left) {
        names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                            : w->objectName());
        guarded << w;
    }
    qWarning("windows left behind: %s", qPrintable(names.join(u", ")));
    for (const QPointer<QWidget> &w : guarded)
        delete w.data();
    return false;
}

/// A main window on a temporary program folder, with POSIX path rules whose
/// default destination is another temporary folder. What a Finish tells the
/// user before the program ends is recorded in finishedReports, not shown, so
/// that a test which finishes is not held up by the box; a test of the box
/// itself sets showFinishedBox before it creates the window.
struct Wizard
{
    QTemporaryDir programDir;
    QTemporaryDir homeDir;
    std::unique_ptr<Form1> form1;
    bool showFinishedBox = false;
    std::shared_ptr<QList<FinishedReport>> finishedReports =
        std::make_shared<QList<FinishedReport>>();

    Form1Options options() const
    {
        Form1Options options{programDir.path(), platform::PathRules::posix(homeDir.path()), {}};
        if (!showFinishedBox)
            options.finished = [reports = finishedReports](QWidget *, const FinishedReport &r) {
                reports->append(r);
            };
        return options;
    }

    Form1 *create()
    {
        form1 = std::make_unique<Form1>(options());
        return form1.get();
    }

    Form1 *show()
    {
        create()->show();
        form1->activateWindow();
        if (!QTest::qWaitForWindowExposed(form1.get()) || !QTest::qWaitForWindowActive(form1.get()))
            return nullptr;
        return form1.get();
    }

    template <typename W = QWidget> W *child(const QString &name) const
    {
        return form1->findChild<W *>(name);
    }

    void click(const QString &name) const
    {
        QWidget *w = child(name);
        Q_ASSERT(w);
        QTest::mouseClick(w, Qt::LeftButton);
    }

    void close() { closeWizard(form1); }
};

/// The frame of a test program whose test functions open windows. Each
/// function runs with ending the program replaced by a counter (ends_), on a
/// main window of its own where the program asks for one (wizard_), and fails
/// when a window outlives it. A program adds what its functions share in
/// prepare() and tidy().
class WizardTestCase : public QObject
{
    Q_OBJECT

public:
    enum class Start {
        NoWizard,    // the program builds its own windows
        Wizard,      // wizard_ has its folders; show() or create() makes the window
        ShownWizard, // the main window is shown and active when a function starts
    };

protected:
    explicit WizardTestCase(Start start = Start::Wizard) : start_(start) {}

    /// Runs after the counter and the main window are in place.
    virtual void prepare() {}
    /// Runs once the main window is closed, before ending is restored and
    /// the windows are counted.
    virtual void tidy() {}

    std::unique_ptr<EndCounter> ends_;
    std::unique_ptr<Wizard> wizard_;

private slots:
    void init()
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
        prepare();
    }

    void cleanup()
    {
        answers_.reset(); // no answer waits on into the next function
        if (wizard_)
            wizard_->close();
        wizard_.reset();
        tidy();
        ends_.reset();
        QVERIFY(noWindowLeft());
    }

private:
    const Start start_;
    std::unique_ptr<QObject> answers_;
};

// Checks what the folder chooser and the template dialog share: a modeless,
// self-deleting window of fixed size with the close box only, centred on
// its screen.
inline void verifyFixedCentredModelessWindow(QWidget *form, const QString &name,
                                             const QString &title, const QSize &size)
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
    const QPoint centre = form->screen()->availableGeometry().center();
    QVERIFY(qAbs(form->geometry().center().x() - centre.x()) <= 1);
    QVERIFY(qAbs(form->geometry().center().y() - centre.y()) <= 1);
}

} // namespace tsuzuri::testing
