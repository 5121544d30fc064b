#include "ui/readmedrop.h"

#include "platform/programend.h"
#include "ui/projectdialog.h"
#include "ui/readmeopening.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace tsuzuri {

ReadmeDrop::ReadmeDrop(QWidget *window, std::function<void(const QString &path)> open)
    : QObject(window), window_(window), open_(std::move(open))
{
    window_->setAcceptDrops(true);
    window_->installEventFilter(this);
}

void ReadmeDrop::takeProjects(std::function<void(const QString &path)> open)
{
    openProject_ = std::move(open);
}

void ReadmeDrop::watch(QWidget *page)
{
    for (QLineEdit *edit : page->findChildren<QLineEdit *>())
        edit->installEventFilter(this);
}

bool ReadmeDrop::eventFilter(QObject *watched, QEvent *event)
{
    const bool onWindow = watched == window_;
    if (!onWindow && !qobject_cast<QLineEdit *>(watched))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const bool project =
            onWindow && openProject_ && !droppedProject(drag->mimeData()).isEmpty();
        if (!project && droppedReadme(drag->mimeData()).isEmpty()) {
            // The window takes nothing else; a text box takes the rest as
            // it always does.
            if (onWindow)
                return true;
            break;
        }
        if (!platform::endRequested())
            drag->acceptProposedAction();
        else if (!onWindow)
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *dropped = static_cast<QDropEvent *>(event);
        if (!onWindow && droppedReadme(dropped->mimeData()).isEmpty())
            break;
        drop(dropped);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ReadmeDrop::drop(QDropEvent *event)
{
    if (openProject_ && !platform::endRequested()) {
        // A project folder or a program, shown once the drop has returned,
        // as below.
        if (const QString project = droppedProject(event->mimeData()); !project.isEmpty()) {
            event->acceptProposedAction();
            QTimer::singleShot(0, this, [this, project] {
                if (!platform::endRequested())
                    openProject_(project);
            });
            return;
        }
    }
    const QString path = droppedReadme(event->mimeData());
    if (platform::endRequested() || path.isEmpty())
        return;
    event->acceptProposedAction();
    // The drag's source waits until the drop returns (on Windows the file
    // manager itself does), so a warning must not open inside it.
    QTimer::singleShot(0, this, [this, path] {
        if (!platform::endRequested())
            open_(path);
    });
}

} // namespace tsuzuri
