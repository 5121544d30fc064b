#pragma once

#include <QString>
#include <QStringList>
#include <QTreeWidget>

namespace tsuzuri {

/// A classic directory list: the open folder's parents from the root down,
/// the open folder, then its subfolders, each level indented. A double
/// click opens a folder; a single click highlights it, which makes it the
/// chosen one.
class DirList : public QTreeWidget
{
    Q_OBJECT

public:
    explicit DirList(QWidget *parent = nullptr);

    /// The open folder with native separators, ending with the separator
    /// only at a root.
    QString path() const;

    /// The highlighted folder, in the form of path(); the open folder when
    /// none is highlighted. Opening a folder highlights it.
    QString chosenPath() const;

    /// Opens @p folder (any form QDir takes; relative to the current folder
    /// when not absolute). A folder that cannot be read shows no subfolders.
    void setPath(const QString &folder);

    /// The subfolders listed under @p folder: not hidden, sorted by name
    /// without regard to case. Empty when @p folder cannot be read.
    static QStringList subfolders(const QString &folder);

    /// What a drive list offers: on Windows the drives, elsewhere the
    /// file-system root, then each mounted volume that is ready and is a
    /// folder, once each.
    static QStringList driveRoots();

private:
    void openItem(QTreeWidgetItem *item);

    QString folder_; // clean absolute path, '/' separators
};

} // namespace tsuzuri
