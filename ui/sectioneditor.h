#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>

class QKeyEvent;
class QListWidget;
class QWidget;

namespace tsuzuri {

/// The section list editor of page 3: moves headings between List1
/// (available) and List2 (to write), reorders List2 and adds headings of
/// the user's own. Works on the main window's own list boxes. A removal
/// takes the entry straight out of its list and needs no scratch store.
/// The lists' widgets belong to the main window; the editor stops working on
/// a list that has been deleted.
///
/// The editor sets List2 up so that one entry at a time can be dragged to
/// another place in it (no copies, nothing dropped from elsewhere), and
/// gives the lists their keys: Return in List1 moves the current entry
/// right, Return or Delete in List2 moves it left (the same operations as
/// "→" and "←"), Ctrl+Up and Ctrl+Down in List2 move it one place.
class SectionEditor : public QObject
{
    Q_OBJECT

public:
    SectionEditor(QListWidget *list1, QListWidget *list2, QWidget *window,
                  QObject *parent = nullptr);

    /// "→": the selected heading of List1 to the end of List2.
    void migi();
    /// "←": the selected heading of List2 to the end of List1, an empty
    /// one too.
    void hidari();
    /// "→→": every heading of List1, from the top, to the end of List2;
    /// stops at an empty heading.
    void migimigi();
    /// "←←": every heading of List2, from the top, empty ones too, to the
    /// end of List1.
    void hidahida();
    /// "追加": asks for a heading and appends the answer to List2, exactly
    /// as typed; Cancel, Escape or an answer of only spaces add nothing. A
    /// heading that either list holds already is selected there instead.
    void tuika();
    /// Delete in List1: takes out its current entry when it is a heading
    /// added by tuika() while the program runs; the others stay.
    void deleteCurrentAdded();

    /// Return in List1: "→" on the current entry of List1.
    void moveCurrentRight();
    /// Return or Delete in List2: "←" on the current entry of List2.
    void moveCurrentLeft();
    /// Ctrl+Up and Ctrl+Down in List2: the current entry one place up
    /// (@p step -1) or down (+1), staying current and selected. The move is
    /// the model's own row move, the one a drag within List2 makes.
    void moveCurrentWithinList2(int step);

    /// The text of the last moved heading.
    QString idou() const { return idou_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Holds back the lists' repaints and row layout for the outermost move
    // in progress; moves started during a yield nest inside it. It keeps
    // its own guarded copies, as the editor itself may go during a yield.
    // (The editor filters the lists' events for as long as it lives; the
    // hold only makes that filter swallow the lists' timers.)
    class Hold
    {
    public:
        explicit Hold(SectionEditor *editor);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        QPointer<SectionEditor> editor_;
        bool outermost_ = false;
        QPointer<QListWidget> lists_[2];
        bool updates_[2] = {true, true};
    };

    using Removal = void (SectionEditor::*)();
    using List = QPointer<QListWidget>;

    void listdata();  // removes the first entry equal to idou from List1
    void listdata2(); // the same on List2

    // Whether an empty entry of the source moves or stops the move.
    enum class Empty { Moves, Stops };

    // The lists are taken by value: the editor, with its members, may be
    // deleted during a yield (its main window closed), the copies not.
    void moveSelected(List from, List to, Removal removal, Empty empty);
    void moveAll(List from, List to, Removal removal, Empty empty);
    // Appends the entry at row of from to to and removes it from from;
    // false when the move was void and nothing changed, or the editor went.
    bool moveEntry(List from, List to, int row, Removal removal);
    // The key of a list: true when it ran one of the editor's operations.
    bool listKey(QListWidget *list, QKeyEvent *key);
    // shifts counts how often the list was reordered or shortened.
    static bool removeMoved(List list, QString wanted, QPersistentModelIndex origin,
                            std::shared_ptr<const quint64> shifts);
    // Undoes the append of a void move: the copy, or, when a nested move
    // carried it on, one entry of its text wherever it went.
    static void takeBack(List from, List to, const QPersistentModelIndex &appended,
                         const QString &text, bool listsRefilled);

    /// The headings tuika() added, which Delete in List1 may take out.
    QSet<QString> added_;
    QPointer<QListWidget> list1_;
    QPointer<QListWidget> list2_;
    QPointer<QWidget> window_;
    QString idou_;
    QPersistentModelIndex origin_; // the source entry of the move in progress
    bool removed_ = false;         // what the last listdata or listdata2 did
    int holdDepth_ = 0;
    quint64 resets_ = 0; // how often either list was refilled whole (a template load)
    std::shared_ptr<quint64> shifts_[2]; // how often List1, List2 was reordered or shortened
};

} // namespace tsuzuri
