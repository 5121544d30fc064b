#pragma once

// Shared by the test programs of the windows: list and text helpers, the
// styles to try, a Form1 on a folder of its own, an end function that counts instead of quitting,
// the answering of modal windows, the check that no window outlives its test, and the frame
// (WizardTestCase) that sets these up around every test function. Compiled
// once, into the library tsuzuri_test_windows that these programs link
// (tst_form1_support.cpp); only the templates stay here.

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
#include <QWindow>

#include <functional>
#include <memory>

namespace tsuzuri::testing {

/// The texts of a list's entries in their order; none when there is no list.
QStringList entries(const QListWidget *list);

/// Makes @p texts the entries of @p list, in order.
void fill(QListWidget *list, const QStringList &texts);

/// Clicks entry @p row of @p list (scrolled into view) and checks that the
/// click selected it.
void clickEntry(QListWidget *list, int row);

/// @p text as a QPlainTextEdit hands it back: CR LF line ends become LF.
QString asShown(QString text);

/// A key held down on @p window as the system reports it: one press,
/// @p repeats auto-repeated presses with the events of each handled before
/// the next, then the release. Each goes to wherever the focus (or an open
/// drop-down or menu) is at that moment.
void holdKey(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             int repeats = 30);

/// The styles a user of each system gets: Fusion here, the Windows ones
/// there (the plain Windows style exists everywhere).
QStringList stylesToTry();

/// Replaces ending the program by a counter for the lifetime of the object.
class EndCounter
{
public:
    EndCounter();
    ~EndCounter();
    int count() const { return count_; }

private:
    int count_ = 0;
    platform::EndHandler previous_;
};

namespace detail {
// The object that the answers of the running test function live on; the
// test frame below sets it for each function and destroys it after.
QPointer<QObject> &answerContext();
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

/// The text of @p box as its question or message composed it: without the
/// line separators the box breaks it with between phrases.
QString shownText(const QMessageBox *box);

/// Answers the next modal message box (of the name @p objectName, when
/// given) once it is open (answerModal()): @p answer gets the box (to read
/// it) and returns the button to press; with none, the box is rejected.
void answerMessageBox(std::function<QAbstractButton *(QMessageBox *)> answer,
                      QString *seenText = nullptr, const QString &objectName = {});

/// Presses the button whose text is @p text.
std::function<QAbstractButton *(QMessageBox *)> pressButton(const QString &text);

/// Presses the box's only or default button (OK of a warning).
std::function<QAbstractButton *(QMessageBox *)> pressDefault();

/// Closes every window that @p form1 opened, as a user would, and then
/// the main window itself.
void closeWizard(std::unique_ptr<Form1> &form1);

/// Fails the test when a top-level window is still there once pending
/// deletions have run; such windows are deleted so that the next test
/// starts clean.
bool noWindowLeft();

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

    Form1Options options() const;
    Form1 *create();
    Form1 *show();

    template <typename W = QWidget> W *child(const QString &name) const
    {
        return form1->findChild<W *>(name);
    }

    void click(const QString &name) const;
    void close();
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
    explicit WizardTestCase(Start start = Start::Wizard);
    ~WizardTestCase() override;

    /// Runs after the counter and the main window are in place.
    virtual void prepare() {}
    /// Runs once the main window is closed, before ending is restored and
    /// the windows are counted.
    virtual void tidy() {}

    std::unique_ptr<EndCounter> ends_;
    std::unique_ptr<Wizard> wizard_;

private slots:
    void init();
    void cleanup();

private:
    const Start start_;
    std::unique_ptr<QObject> answers_;
};

// Checks what the folder chooser and the template dialog share: a modeless,
// self-deleting window of fixed size with the close box only, centred on
// its screen.
void verifyFixedCentredModelessWindow(QWidget *form, const QString &name, const QString &title,
                                      const QSize &size);

} // namespace tsuzuri::testing
