#pragma once

// A drag of one entry to another place in the same list, done the way a
// list widget in internal-move mode does it when the drop arrives: the press
// that starts the drag selects the entry, and the drop moves the selected
// row through the model's row move to the place above the entry under the
// drop (or below the last one), doing nothing when that is the entry's own
// place. Qt's offscreen platform ends every drag at once, so the tests take
// this path; the X11 drag test checks it against a real drag.

#include <QAbstractItemModel>
#include <QListWidget>
#include <QTest>

namespace tsuzuri::testing {

/// Where the entry at @p from stands after a drop above the entry at
/// @p dropRow (@p dropRow == count: below the last entry).
inline int rowAfterDrop(int from, int dropRow)
{
    return dropRow > from ? dropRow - 1 : dropRow;
}

/// The list of @p texts after the entry at @p from was dropped at @p dropRow.
inline QStringList afterDrop(QStringList texts, int from, int dropRow)
{
    texts.move(from, rowAfterDrop(from, dropRow));
    return texts;
}

/// Drags the entry at @p from of @p list and drops it above the entry at
/// @p dropRow; false when the entry could not be pressed or the model
/// refused the move.
inline bool dragWithin(QListWidget *list, int from, int dropRow)
{
    QListWidgetItem *item = list->item(from);
    if (!item || dropRow < 0 || dropRow > list->count())
        return false;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    if (!item->isSelected())
        return false;
    if (dropRow == from || dropRow == from + 1)
        return true; // onto its own place: the view moves nothing
    return list->model()->moveRow(QModelIndex(), from, QModelIndex(), dropRow);
}

} // namespace tsuzuri::testing
