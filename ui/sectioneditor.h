#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QListWidget;
class QWidget;

namespace tsuzuri {

/// The section list editor of page 3: moves headings between List1
/// (available) and List2 (to write) and adds headings of the user's own.
/// Works on the main window's own list boxes; List3 is its hidden scratch
/// list. The lists' widgets belong to the main window.
class SectionEditor : public QObject
{
    Q_OBJECT

public:
    SectionEditor(QListWidget *list1, QListWidget *list2, QListWidget *list3, QWidget *window,
                  QObject *parent = nullptr);

    /// "→": the selected heading of List1 to the end of List2.
    void migi();
    /// "←": the selected heading of List2 to the end of List1.
    void hidari();
    /// "→→": every heading of List1, from the top, to the end of List2.
    void migimigi();
    /// "←←": every heading of List2, from the top, to the end of List1.
    void hidahida();
    /// "追加": asks for a heading and appends the answer to List2.
    void tuika();

    /// The text of the last moved heading.
    QString idou() const { return idou_; }

private:
    void listdata();  // removes the first entry equal to idou from List1
    void listdata2(); // the same on List2

    QPointer<QListWidget> list1_;
    QPointer<QListWidget> list2_;
    QPointer<QListWidget> list3_;
    QPointer<QWidget> window_;
    QString idou_;
};

} // namespace tsuzuri
