#include "ui/wizardkeys.h"

#include "platform/programend.h"
#include "ui/labelbutton.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace tsuzuri {

WizardKeys::WizardKeys(QWidget *window, QWidget *const (&pictures)[Navigation::pageCount],
                       const Navigation &navigation, QPushButton *next,
                       std::function<void()> cancel)
    : QObject(window), window_(window), pictures_(pictures), navigation_(navigation), next_(next),
      cancel_(std::move(cancel))
{
}

void WizardKeys::watch(QWidget *page)
{
    // Enter typed in a text box presses 次へ, as in a Windows wizard; the
    // boxes of the combos included.
    for (QLineEdit *edit : page->findChildren<QLineEdit *>())
        edit->installEventFilter(this);
    // A drop-down that Escape closes hands that Escape on to its combo box,
    // which passes it up to the wizard: its closing is noted here.
    for (QComboBox *combo : page->findChildren<QComboBox *>()) {
        combo->view()->parentWidget()->installEventFilter(this);
        // An editable combo with the focus hands its keys to its text box
        // directly: Enter is seen on the combo.
        if (combo->isEditable())
            combo->installEventFilter(this);
    }
}

bool WizardKeys::windowKeyPressed(QKeyEvent *event)
{
    // Escape is キャンセル, as in a Windows wizard, but only the Escape that
    // no control took: as a key event, not a shortcut, it never comes here
    // from an open menu or box, which take it. A drop-down that closes on it
    // hands it on to its combo box, which passes it up here: that closing
    // was noted. Its repeats cancel nothing: a held Escape that closed a
    // drop-down would otherwise go on to end the program.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    event->accept();
    if (!event->isAutoRepeat() && !dropDownClosed_)
        cancel_();
    return true;
}

bool WizardKeys::focusOnPage() const
{
    const QWidget *focus = window_->focusWidget();
    if (!focus)
        return true;
    for (const QWidget *picture : pictures_)
        if (picture->isAncestorOf(focus))
            return true;
    return false;
}

void WizardKeys::focusPage()
{
    // The page's first field in the order Tab takes from 次へ; the label
    // buttons are no fields.
    const int shown = std::min<int>(navigation_.page(), Navigation::lastPage);
    for (QWidget *w = next_->nextInFocusChain(); w != next_; w = w->nextInFocusChain()) {
        if (pictures_[shown]->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<LabelButton *>(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    next_->setFocus(Qt::TabFocusReason);
}

bool WizardKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && qobject_cast<QWidget *>(watched) &&
        static_cast<QWidget *>(watched)->windowType() == Qt::Popup && !dropDownClosed_) {
        // The key that closed it is handled before the events queued now.
        dropDownClosed_ = true;
        QTimer::singleShot(0, this, [this] { dropDownClosed_ = false; });
    }
    const auto *combo = qobject_cast<QComboBox *>(watched);
    if (event->type() == QEvent::KeyPress &&
        (qobject_cast<QLineEdit *>(watched) || (combo && combo->isEditable()))) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // A held Enter repeats its press: it presses once, also when
            // the next page puts the focus into another text box.
            if (!key->isAutoRepeat() && !platform::endRequested())
                next_->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tsuzuri
