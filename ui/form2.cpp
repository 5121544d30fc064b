#include "ui/form2.h"
#include "ui/windowsupport.h"

#include "ui/combowidth.h"
#include "ui/dirlist.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

constexpr int RootRole = Qt::UserRole;

bool contains(const QString &root, const QString &folder)
{
    if (QDir(root).isRoot())
        return folder.startsWith(root, Qt::CaseInsensitive);
    return folder == root || folder.startsWith(root + u'/');
}

// The folder a destination names, clean and absolute, when it is one that
// exists; empty otherwise. A relative destination names no place the user
// could recognise here, so it counts as none.
QString existingFolder(const QString &destination)
{
    const QString path = QDir::fromNativeSeparators(destination);
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return QString();
    // A destination that is not there yet opens at its nearest folder that
    // is, so the user picks up from there.
    QString at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo(at).isDir()) {
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            return QString();
        at = parent;
    }
    return at;
}

} // namespace

Form2::Form2(QLineEdit *hozonsaki, QWidget *parent)
    : QWidget(parent, kFixedWindowFlags), hozonsaki_(hozonsaki)
{
    setUpFixedWindow(this, u"Form2"_s, u"保存先指定"_s, QSize(202, 237));
    setAttribute(Qt::WA_DeleteOnClose);

    // Created in focus order.
    drive1_ = new QComboBox(this);
    drive1_->setObjectName(u"Drive1"_s);
    drive1_->setGeometry(0, 0, 201, 20);
    for (const QString &root : DirList::driveRoots())
        drive1_->addItem(QDir::toNativeSeparators(root), root);
    fitComboToEntries(drive1_); // a mount point can be a long path

    dir1_ = new DirList(this);
    dir1_->setObjectName(u"Dir1"_s);
    dir1_->setGeometry(0, 24, 201, 188);

    command1_ = plainButton(this, u"Command1"_s, u"OK"_s, QRect(0, 216, 97, 17));
    command2_ = plainButton(this, u"Command2"_s, u"キャンセル"_s, QRect(104, 216, 97, 17));

    openAtStart();

    connect(drive1_, &QComboBox::currentIndexChanged, this, &Form2::drive1Change);
    connect(command1_, &QPushButton::clicked, this, &Form2::command1Click);
    // キャンセル closes the window as its close box does.
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);
}

QString Form2::path() const
{
    return dir1_->path();
}

void Form2::keyPressEvent(QKeyEvent *event)
{
    // Escape is キャンセル, as in any dialog; the lists and buttons leave
    // it to the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form2::openAtStart()
{
    // Where the destination already is, when that folder exists on one of
    // the drives offered; otherwise the program's current folder.
    const QString destination = hozonsaki_ ? existingFolder(hozonsaki_->text()) : QString();
    if (!destination.isEmpty() && selectDriveOf(destination)) {
        dir1_->setPath(destination);
        return;
    }
    const QString current = QDir::currentPath();
    dir1_->setPath(current);
    selectDriveOf(QDir::cleanPath(current));
}

void Form2::drive1Change(int index)
{
    if (index >= 0)
        dir1_->setPath(drive1_->itemData(index, RootRole).toString());
}

void Form2::command1Click()
{
    // The main window may have gone while this one was open.
    if (hozonsaki_)
        hozonsaki_->setText(dir1_->chosenPath());
    close();
}

bool Form2::selectDriveOf(const QString &folder)
{
    // The drive whose root is the longest one holding the folder.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drive1_->count(); ++i) {
        const QString root = drive1_->itemData(i, RootRole).toString();
        if (contains(root, folder) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    const QSignalBlocker blocker(drive1_);
    drive1_->setCurrentIndex(best);
    return best >= 0;
}

} // namespace tsuzuri
