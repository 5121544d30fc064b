/*
 * Shows one open folder as a tree that is rebuilt from scratch on each move. setPath() normalises
 * the folder, clears the tree, nests one item per ancestor and adds the subfolders under the last
 * of them. Each item carries its full path as data, which a double click feeds back into setPath()
 * and chosenPath() reads from the selection. folder_ alone remembers the open folder between
 * rebuilds.
 */
#include "ui/dirlist.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStorageInfo>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

// Holds the item's full path with '/' separators; the shown text is only the last part of it.
constexpr int PathRole = Qt::UserRole;

// The folder and its parents up to the root, root first. Worked out on the
// string alone, so a folder that has gone or cannot be read still shows
// where it lies.
QStringList chainOf(const QString &folder)
{
    QStringList chain{folder};
    QString current = folder;
    // For /home/user this prepends /home, then /, and stops at the root. The checks below end the
    // loop for a path that has no further parent, such as a relative one.
    while (!QDir(current).isRoot()) {
        const QString parent = QFileInfo(current).path();
        if (parent == current || parent.isEmpty() || parent == u"."_s)
            break;
        chain.prepend(parent);
        current = parent;
    }
    return chain;
}

QString displayName(const QString &folder)
{
    // A root has no file name, so its label would be empty.
    if (QDir(folder).isRoot())
        return QDir::toNativeSeparators(folder);
    return QFileInfo(folder).fileName();
}

} // namespace

DirList::DirList(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    // Keeps the user from collapsing levels; expandAll() in setPath() still opens them.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setIndentation(8);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &DirList::openItem);
}

QString DirList::path() const
{
    return QDir::toNativeSeparators(folder_);
}

QString DirList::chosenPath() const
{
    const QList<QTreeWidgetItem *> highlighted = selectedItems();
    if (highlighted.isEmpty())
        return path();
    return QDir::toNativeSeparators(highlighted.first()->data(0, PathRole).toString());
}

void DirList::setPath(const QString &folder)
{
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());

    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon, nullptr, this);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirIcon, nullptr, this);

    QTreeWidgetItem *parentItem = nullptr;
    for (const QString &level : chainOf(folder_)) {
        auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
        item->setText(0, displayName(level));
        item->setData(0, PathRole, level);
        item->setIcon(0, openIcon);
        parentItem = item;
    }
    QTreeWidgetItem *openFolder = parentItem;
    const QDir dir(folder_);
    for (const QString &name : subfolders(folder_)) {
        auto *item = new QTreeWidgetItem(openFolder);
        item->setText(0, name);
        item->setData(0, PathRole, dir.filePath(name));
        item->setIcon(0, closedIcon);
    }
    expandAll();
    // Also selects the item, so chosenPath() gives the open folder until another is highlighted.
    setCurrentItem(openFolder);
    scrollToItem(openFolder);
}

QStringList DirList::subfolders(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QStringList DirList::driveRoots()
{
    QStringList roots;
#ifdef Q_OS_WIN
    for (const QFileInfo &drive : QDir::drives())
        roots.append(drive.absolutePath());
#else
    roots.append(QDir::rootPath());
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = QDir::cleanPath(volume.rootPath());
        // The root is already in the list, so its own mount is skipped here.
        if (!volume.isValid() || !volume.isReady() || roots.contains(root))
            continue;
        // Single files mounted over others (as containers do) are no drives.
        if (!QFileInfo(root).isDir())
            continue;
        roots.append(root);
    }
#endif
    return roots;
}

void DirList::openItem(QTreeWidgetItem *item)
{
    // setPath() deletes this item when it clears the tree, so the path is copied out first.
    if (item)
        setPath(item->data(0, PathRole).toString());
}

} // namespace tsuzuri
