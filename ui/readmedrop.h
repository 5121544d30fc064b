#pragma once

// A read-me dropped anywhere on the wizard opens into it, as the button
// "Read Meを読み込む" would open it: on the window itself, and also on a
// text box, which would otherwise take the file's name as its text. A
// project folder or a program dropped on the window (not on a text box,
// which takes a folder's path as before) shows the project's facts. Any
// other drag is left alone (text still goes into a text box). Which drag
// carries a read-me, droppedReadme() (readmeopening.h) says, which carries
// a project, droppedProject() (projectdialog.h).

#include <QObject>
#include <QString>

#include <functional>

class QDropEvent;
class QWidget;

namespace tsuzuri {

class ReadmeDrop : public QObject
{
public:
    /// Takes the drops of a read-me on @p window and hands each read-me's
    /// path to @p open once the drop has returned, unless the program is
    /// ending by then.
    ReadmeDrop(QWidget *window, std::function<void(const QString &path)> open);
    /// Hands the folder or program of a project dropped on the window to
    /// @p open in the same manner.
    void takeProjects(std::function<void(const QString &path)> open);

    /// Takes the drops of a read-me on the text boxes on @p page, the boxes
    /// of the combos included.
    void watch(QWidget *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drop(QDropEvent *event);

    QWidget *window_;
    std::function<void(const QString &path)> open_;
    std::function<void(const QString &path)> openProject_;
};

} // namespace tsuzuri
