#include "ui/sectioneditor.h"

#include "platform/programend.h"
#include "ui/questions.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

// A removal takes the found item straight out of its list widget instead of
// copying the list through a scratch store and refilling it: that keeps a
// move proportional to the list, and "→→" over a long list from turning
// quadratic. The main window's hidden List3 is therefore no part of a move
// and stays the empty widget it starts as.
//
// While a move runs, the two lists are held: they neither repaint nor lay
// out their rows again (their housekeeping timers wait), and catch up once
// when the outermost move ends. Otherwise every yield of "→→" would lay out
// and repaint both lists for each entry, which costs far more than the move
// itself.
//
// The search lets pending events run before each comparison, so any handler
// (another move, the page buttons, a template load, the end of the program)
// can run in the middle of a move. After every yield the move checks that
// the program is still running, that the lists still exist and that the
// entry it took its text from is still in the source. When that entry has
// gone (moved by a nested click, or the lists replaced by a template load)
// the move is void: it removes nothing and takes back the copy it appended
// to the destination (or, when a nested move carried that copy on, one entry
// of its text), so no heading ends up in both lists or twice. A drag in
// List2 or a key that reorders it during a yield moves entries through the
// model, so the source entry stays known wherever it goes, and the search
// starts again from the top of its list.

namespace tsuzuri {

namespace {

QListWidgetItem *selectedItem(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// The list is shown without a selection and from its top again, as a list
// that was emptied and refilled would be, and gets the focus when its page
// is showing (a page left during the search gets no focus behind its back).
void settleAfterRemoval(QListWidget *list)
{
    if (list->isVisible())
        list->setFocus(Qt::OtherFocusReason);
    // After the focus: a list view that gains the focus without a current
    // row makes its first row current.
    list->selectionModel()->clear();
    list->scrollToTop();
}

} // namespace

SectionEditor::SectionEditor(QListWidget *list1, QListWidget *list2, QWidget *window,
                             QObject *parent)
    : QObject(parent), list1_(list1), list2_(list2), window_(window)
{
    QListWidget *lists[] = {list1, list2};
    for (int k = 0; k < 2; ++k) {
        QListWidget *list = lists[k];
        shifts_[k] = std::make_shared<quint64>(0);
        if (!list)
            continue;
        // A template load refills both lists whole; a move that yielded
        // across one has nothing of its own left in them to take back.
        connect(list->model(), &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { ++resets_; });
        // A search notes that its list was reordered or shortened during a
        // yield through a count that the list's model keeps up, which
        // outlives the editor if need be.
        const auto count = [shifts = shifts_[k]] { ++*shifts; };
        connect(list->model(), &QAbstractItemModel::rowsMoved, list->model(), count);
        connect(list->model(), &QAbstractItemModel::rowsRemoved, list->model(), count);
        list->installEventFilter(this);
    }
    if (list2) {
        // Qt's internal move: the view moves the dragged row through the
        // model's row move, so the entry itself changes place (no copy is
        // made and none removed) and a move waiting in its search still
        // knows it. It takes no drop from another view or program, and
        // with single selection a drag carries one entry.
        list2->setDragDropMode(QAbstractItemView::InternalMove);
        list2->setDefaultDropAction(Qt::MoveAction);
        list2->setDropIndicatorShown(true);
        list2->setDragDropOverwriteMode(false);
    }
}

// An empty heading in List2 (from an older template, or a read-me with an
// empty heading) must not be stuck there, so the moves back to List1 take
// it like any other. The moves to List2 still stop at one: "→→" ends at an
// empty entry of List1, and the user cannot put an empty one into List2.
void SectionEditor::migi()
{
    const Hold hold(this);
    moveSelected(list1_, list2_, &SectionEditor::listdata, Empty::Stops);
}

void SectionEditor::hidari()
{
    const Hold hold(this);
    moveSelected(list2_, list1_, &SectionEditor::listdata2, Empty::Moves);
}

void SectionEditor::migimigi()
{
    const Hold hold(this);
    moveAll(list1_, list2_, &SectionEditor::listdata, Empty::Stops);
}

void SectionEditor::hidahida()
{
    const Hold hold(this);
    moveAll(list2_, list1_, &SectionEditor::listdata2, Empty::Moves);
}

bool SectionEditor::eventFilter(QObject *watched, QEvent *event)
{
    const bool ours = watched == list1_.data() || watched == list2_.data();
    if (ours && holdDepth_ > 0 && event->type() == QEvent::Timer)
        return true; // the view's timers keep firing, so nothing is lost
    if (ours && event->type() == QEvent::KeyPress) {
        // Accepted before the operation runs: the list, and this editor
        // with it, may be gone when a move returns from its yields.
        if (listKey(static_cast<QListWidget *>(watched), static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool SectionEditor::listKey(QListWidget *list, QKeyEvent *key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (list == list1_.data() && enter && modifiers == Qt::NoModifier) {
        key->accept();
        moveCurrentRight();
        return true;
    }
    if (list == list1_.data() && key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        // A heading the user added goes for good; the program's own stay.
        QListWidgetItem *current = list->currentItem();
        if (!current || !added_.contains(current->text()))
            return false;
        key->accept();
        deleteCurrentAdded();
        return true;
    }
    if (list != list2_.data())
        return false;
    if ((enter || key->key() == Qt::Key_Delete) && modifiers == Qt::NoModifier) {
        key->accept();
        moveCurrentLeft();
        return true;
    }
    if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
        modifiers == Qt::ControlModifier) {
        key->accept();
        moveCurrentWithinList2(key->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    return false;
}

namespace {

// The current entry becomes the selected one, which the move operations
// take; false when the list has no current entry.
bool selectCurrent(QListWidget *list)
{
    QListWidgetItem *current = list->currentItem();
    if (!current)
        return false;
    list->setCurrentItem(current, QItemSelectionModel::ClearAndSelect);
    return true;
}

// After a move by key the list keeps a current entry, at the row the moved
// one had (the last row when it was the last), so the next Return moves the
// next entry. Nothing is selected, as after any move.
void keepCurrentRow(const QPointer<QListWidget> &list, int row)
{
    if (platform::endRequested() || !list || list->count() == 0 || row < 0)
        return;
    const QModelIndex index = list->model()->index(std::min(row, list->count() - 1), 0);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    list->scrollTo(index);
}

} // namespace

void SectionEditor::moveCurrentRight()
{
    if (platform::endRequested() || !list1_ || !selectCurrent(list1_))
        return;
    const QPointer<QListWidget> list = list1_.data();
    const int row = list->currentRow();
    migi();
    keepCurrentRow(list, row);
}

void SectionEditor::moveCurrentLeft()
{
    if (platform::endRequested() || !list2_ || !selectCurrent(list2_))
        return;
    const QPointer<QListWidget> list = list2_.data();
    const int row = list->currentRow();
    hidari();
    keepCurrentRow(list, row);
}

void SectionEditor::moveCurrentWithinList2(int step)
{
    if (platform::endRequested() || !list2_ || (step != -1 && step != 1))
        return;
    QListWidget *list = list2_;
    const int row = list->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= list->count())
        return;
    // The destination of a row move counts rows before the move: one
    // further down when moving down.
    if (!list->model()->moveRow(QModelIndex(), row, QModelIndex(), step < 0 ? target : target + 1))
        return;
    list->setCurrentRow(target, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(target));
}

SectionEditor::Hold::Hold(SectionEditor *editor) : editor_(editor)
{
    outermost_ = editor->holdDepth_++ == 0;
    if (!outermost_)
        return;
    lists_[0] = editor->list1_;
    lists_[1] = editor->list2_;
    for (int i = 0; i < 2; ++i) {
        if (!lists_[i])
            continue;
        updates_[i] = lists_[i]->updatesEnabled();
        lists_[i]->setUpdatesEnabled(false);
    }
}

SectionEditor::Hold::~Hold()
{
    if (editor_)
        --editor_->holdDepth_;
    if (!outermost_)
        return;
    for (int i = 0; i < 2; ++i) {
        if (lists_[i])
            lists_[i]->setUpdatesEnabled(updates_[i]);
    }
}

void SectionEditor::tuika()
{
    if (platform::endRequested() || !list2_)
        return;
    // A handler that runs while the prompt is open may close the main
    // window, which takes this editor and the lists with it.
    const QPointer<SectionEditor> self(this);
    const List list2 = list2_;
    const std::optional<QString> answer = askHeading(window_);
    if (!self || platform::endRequested() || !list2)
        return;
    // Cancel, Escape and an answer of nothing but spaces (half- or
    // full-width) add nothing: an empty heading would reach the read-me and
    // the template. Anything else goes in exactly as typed, spaces and all.
    if (!answer || answer->trimmed().isEmpty())
        return;
    // A heading either list holds already is chosen there instead of
    // standing twice.
    for (const List &list : {list2, list1_}) {
        if (!list)
            continue;
        const QList<QListWidgetItem *> found = list->findItems(*answer, Qt::MatchExactly);
        if (found.isEmpty())
            continue;
        list->setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(found.first());
        if (list->isVisible())
            list->setFocus(Qt::OtherFocusReason);
        return;
    }
    list2->addItem(*answer);
    added_.insert(*answer);
}

void SectionEditor::deleteCurrentAdded()
{
    if (platform::endRequested() || !list1_)
        return;
    const int row = list1_->currentRow();
    QListWidgetItem *current = list1_->currentItem();
    if (!current || !added_.contains(current->text()))
        return;
    delete list1_->takeItem(row);
    keepCurrentRow(list1_, row);
}

void SectionEditor::listdata()
{
    const QPointer<SectionEditor> self(this);
    const bool removed = removeMoved(list1_, idou_, origin_, shifts_[0]);
    if (self)
        removed_ = removed;
}

void SectionEditor::listdata2()
{
    const QPointer<SectionEditor> self(this);
    const bool removed = removeMoved(list2_, idou_, origin_, shifts_[1]);
    if (self)
        removed_ = removed;
}

void SectionEditor::moveSelected(List from, List to, Removal removal, Empty empty)
{
    if (platform::endRequested() || !from || !to)
        return;
    QListWidgetItem *item = selectedItem(from);
    if (!item || (empty == Empty::Stops && item->text().isEmpty()))
        return;
    moveEntry(from, to, from->row(item), removal);
}

void SectionEditor::moveAll(List from, List to, Removal removal, Empty empty)
{
    // Each pass moves the top entry; a pass whose move was void stops the
    // run, since the same top entry would otherwise be tried for ever.
    while (!platform::endRequested() && from && to) {
        QListWidgetItem *first = from->item(0);
        if (!first || (empty == Empty::Stops && first->text().isEmpty()))
            return;
        if (!moveEntry(from, to, 0, removal))
            return;
    }
}

bool SectionEditor::moveEntry(List from, List to, int row, Removal removal)
{
    const QPointer<SectionEditor> self(this);
    const QString text = from->item(row)->text();
    to->addItem(text);
    const QPersistentModelIndex appended(to->model()->index(to->count() - 1, 0));
    origin_ = QPersistentModelIndex(from->model()->index(row, 0));
    idou_ = text;
    const quint64 resetsBefore = resets_;
    (this->*removal)();
    if (!self)
        return false; // its main window went, and this editor with it
    // Nothing has yielded since the removal returned, so removed_ is still ours.
    const bool removed = removed_;
    origin_ = QPersistentModelIndex();
    if (!removed && !platform::endRequested())
        takeBack(from, to, appended, text, resets_ != resetsBefore);
    return removed;
}

void SectionEditor::takeBack(List from, List to, const QPersistentModelIndex &appended,
                             const QString &text, bool listsRefilled)
{
    if (to && appended.isValid()) {
        delete to->takeItem(appended.row());
        return;
    }
    if (listsRefilled)
        return; // the copy went with the old entries
    // A nested "→→" or "←←" carried the copy on as an entry of its own, so
    // one entry of that text goes, the newest first: the lists then hold
    // every heading as often as before the move.
    for (QListWidget *list : {to.data(), from.data()}) {
        if (!list)
            continue;
        for (int i = list->count() - 1; i >= 0; --i) {
            if (list->item(i)->text() == text) {
                delete list->takeItem(i);
                return;
            }
        }
    }
}

bool SectionEditor::removeMoved(List list, QString wanted, QPersistentModelIndex origin,
                                std::shared_ptr<const quint64> shifts)
{
    // The text and the source entry are copies: a move started during a
    // yield sets its own.
    //
    // A yield may also reorder the list (a drag in List2, Ctrl+Up or
    // Ctrl+Down) or take entries out of it (a nested move), which shifts
    // entries past the place the search has reached. The search then starts
    // again from the top, so that it still finds the first entry of the
    // text in the list as it now stands instead of running off its end.
    quint64 seen = *shifts;
    int found = -1;
    for (int i = 0;; ++i) {
        QCoreApplication::processEvents();
        if (platform::endRequested() || !list || !origin.isValid())
            return false;
        if (*shifts != seen) {
            seen = *shifts;
            i = 0;
        }
        const QListWidgetItem *item = list->item(i);
        if (!item)
            return false; // past the end: the list stays as it is
        if (item->text() == wanted) {
            found = i;
            break;
        }
    }
    delete list->takeItem(found);
    settleAfterRemoval(list);
    return true;
}

} // namespace tsuzuri
