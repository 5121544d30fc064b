#include "ui/form2.h"
#include "ui/windowsupport.h"

#include "ui/dirlist.h"

#include <QComboBox>
#include <QDir>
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

    dir1_ = new DirList(this);
    dir1_->setObjectName(u"Dir1"_s);
    dir1_->setGeometry(0, 24, 201, 188);

    command1_ = plainButton(this, u"Command1"_s, u"OK"_s, QRect(0, 216, 97, 17));
    command2_ = plainButton(this, u"Command2"_s, u"キャンセル"_s, QRect(104, 216, 97, 17));

    // Both lists start at the program's current folder.
    const QString current = QDir::currentPath();
    dir1_->setPath(current);
    selectDriveOf(QDir::cleanPath(current));

    connect(drive1_, &QComboBox::currentIndexChanged, this, &Form2::drive1Change);
    connect(command1_, &QPushButton::clicked, this, &Form2::command1Click);
    // キャンセル closes the window as its close box does.
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);
}

QString Form2::path() const
{
    return dir1_->path();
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
        hozonsaki_->setText(path());
    close();
}

void Form2::selectDriveOf(const QString &folder)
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
}

} // namespace tsuzuri
