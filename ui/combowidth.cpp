#include "ui/combowidth.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

namespace tsuzuri {

namespace {

void widenPopup(QComboBox *combo)
{
    // The list's own minimum width carries over to the window around it,
    // which the combo never makes narrower than the box itself.
    combo->view()->setMinimumWidth(popupWidthForEntries(combo));
}

// Shows the beginning of the box's text. A text that the combo selected
// whole (as it does on a choice) stays selected, with the cursor at its
// start, so that typing still replaces it.
void showBeginning(QLineEdit *edit)
{
    const qsizetype length = edit->text().size();
    if (length > 0 && edit->selectedText().size() == length)
        edit->setSelection(int(length), -int(length));
    else
        edit->setCursorPosition(0);
}

// Measures the list again when what it draws changes: its entries, its
// font or its style (a change of screen scale comes as a font change).
class PopupWidthKeeper : public QObject
{
public:
    explicit PopupWidthKeeper(QComboBox *combo) : QObject(combo), combo_(combo)
    {
        combo->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == combo_ &&
            (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            widenPopup(combo_);
        // Tab into the box: the edit selects all its text and puts the
        // cursor at the end, which for a text too wide shows its end. The
        // beginning is shown once the edit has done so, still all selected
        // so that typing replaces it. The combo hands the focus event to
        // its edit directly, so it is seen here, before the edit acts.
        if (watched == combo_ && event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (QLineEdit *edit = combo_->lineEdit();
                edit && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
                QMetaObject::invokeMethod(
                    edit, [edit] { showBeginning(edit); }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox *combo_;
};

} // namespace

int popupWidthForEntries(const QComboBox *combo)
{
    const QAbstractItemView *view = combo->view();
    int width = qMax(0, view->sizeHintForColumn(0));
    width += 2 * view->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, view);
    if (combo->count() > combo->maxVisibleItems())
        width += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    return width;
}

void fitComboToEntries(QComboBox *combo)
{
    if (!combo)
        return;
    new PopupWidthKeeper(combo);
    const auto refit = [combo] { widenPopup(combo); };
    QAbstractItemModel *model = combo->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo, refit);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, combo, refit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, combo, refit);
    QObject::connect(model, &QAbstractItemModel::modelReset, combo, refit);
    widenPopup(combo);

    QLineEdit *edit = combo->lineEdit();
    if (!edit)
        return;
    // A choice, by the list, the arrow keys or the wheel.
    QObject::connect(combo, &QComboBox::activated, edit, [edit] { showBeginning(edit); });
    // A text set by the program (the start-up value, a loaded template):
    // setting a text clears the edit's modified flag, which typing sets,
    // so the user's own typing stays where the cursor is.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
        if (!edit->isModified())
            showBeginning(edit);
    });
    showBeginning(edit);
}

} // namespace tsuzuri
