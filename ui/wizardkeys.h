#pragma once

// The keys of a wizard, as on Windows: Escape that no control took is
// キャンセル, Enter in a text box is 次へ (完了 on the last page), and a
// change of page takes the keyboard focus along to the page that shows.
// Kept apart from the window, which needs to know only where to ask, not
// how a drop-down hands on the Escape that closed it.

#include "ui/navigation.h"

#include <QObject>

#include <functional>

class QKeyEvent;
class QPushButton;
class QWidget;

namespace tsuzuri {

class WizardKeys : public QObject
{
public:
    /// The keys of @p window, whose pages' widgets are @p pictures, shown
    /// by @p navigation, whose 次へ is @p next, and whose キャンセル does
    /// @p cancel.
    WizardKeys(QWidget *window, QWidget *const (&pictures)[Navigation::pageCount],
               const Navigation &navigation, QPushButton *next, std::function<void()> cancel);

    /// Watches the text boxes and combo boxes on @p page: Enter in them,
    /// and the drop-downs' closing.
    void watch(QWidget *page);

    /// A key that reached the window: Escape there is キャンセル. Whether
    /// it was taken.
    bool windowKeyPressed(QKeyEvent *event);

    /// Whether the keyboard focus is on a page (or nowhere): a change of
    /// page then takes it to the page it shows (focusPage()). On a button
    /// of the row it stays.
    bool focusOnPage() const;
    /// Puts the focus on the first field of the page that shows, or on 次へ
    /// when the page has none: never on キャンセル or プレビュー, where
    /// hiding the old page would leave it.
    void focusPage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    QWidget *const (&pictures_)[Navigation::pageCount];
    const Navigation &navigation_;
    QPushButton *next_;
    std::function<void()> cancel_;
    /// Set from a drop-down's closing until the events that were queued
    /// then have run: the Escape that closed it is no キャンセル.
    bool dropDownClosed_ = false;
};

} // namespace tsuzuri
