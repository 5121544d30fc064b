#include "ui/form4.h"
#include "ui/questions.h"
#include "ui/windowsupport.h"

#include "platform/filelisting.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace tsuzuri {

Form4::Form4(const QString &templateFolder, Loader loader, QWidget *parent)
    : QWidget(parent, kFixedWindowFlags), loader_(std::move(loader))
{
    setUpFixedWindow(this, u"Form4"_s, u"テンプレートのロード"_s, QSize(148, 195));
    setAttribute(Qt::WA_DeleteOnClose);

    list1_ = new QListWidget(this);
    list1_->setObjectName(u"List1"_s);
    list1_->setGeometry(0, 0, 145, 172);
    list1_->setSelectionMode(QAbstractItemView::SingleSelection);
    command1_ = plainButton(this, u"Command1"_s, u"OK"_s, QRect(0, 176, 73, 17));
    command2_ = plainButton(this, u"Command2"_s, u"キャンセル"_s, QRect(80, 176, 65, 17));

    connect(command1_, &QPushButton::clicked, this, &Form4::load);
    connect(list1_, &QListWidget::itemDoubleClicked, this, &Form4::load);
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);
    // Escape is キャンセル, as in any dialog.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(list1_, &QListWidget::itemSelectionChanged, this, &Form4::updateOk);
    list1_->installEventFilter(this);

    fill(templateFolder);
    updateOk();
}

std::optional<QString> Form4::entryName(const QString &fileName)
{
    qsizetype end = fileName.size();
    for (int dropped = 0; dropped < 4; ++dropped) {
        if (end == 0)
            return std::nullopt;
        --end;
        if (end > 0 && fileName.at(end).isLowSurrogate() && fileName.at(end - 1).isHighSurrogate())
            --end;
    }
    return fileName.left(end);
}

void Form4::fill(const QString &templateFolder)
{
    // The file system's order is kept: the list is not sorted.
    QStringList entries;
    for (const QString &fileName : platform::plainFileNames(templateFolder)) {
        if (const std::optional<QString> entry = entryName(fileName))
            entries.append(*entry);
    }
    list1_->addItems(entries);
}

bool Form4::eventFilter(QObject *watched, QEvent *event)
{
    // Enter or Return on the highlighted name loads it, as a double click
    // does. The list itself only reports the key as an activation, which
    // some styles also send for a single click. The dialog opens with the
    // first name current but not chosen; Enter chooses it first.
    if (watched == list1_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (enter && modifiers == Qt::NoModifier) {
            // A held Enter loads once: its repeats would otherwise reach the
            // dialog that the first press opened.
            if (key->isAutoRepeat())
                return true;
            if (QListWidgetItem *current = list1_->currentItem()) {
                if (!current->isSelected())
                    list1_->setCurrentItem(current, QItemSelectionModel::ClearAndSelect);
                load();
            }
            return true;
        }
        // The arrows, Home and End choose the name they land on. Where the
        // move lands where the list stands (Up or Home on the first name,
        // Down or End on the last, one name only), the list would choose
        // nothing: the current name is chosen before it moves.
        const bool move = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                          key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
                          key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
        if (move && modifiers == Qt::NoModifier && list1_->selectedItems().isEmpty()) {
            if (QListWidgetItem *current = list1_->currentItem())
                list1_->setCurrentItem(current, QItemSelectionModel::ClearAndSelect);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form4::updateOk()
{
    // With no name chosen there is nothing to load: the empty name would
    // look for a file ".tmp" and report that it is missing.
    command1_->setEnabled(!list1_->selectedItems().isEmpty());
}

void Form4::load()
{
    const QList<QListWidgetItem *> selected = list1_->selectedItems();
    if (selected.isEmpty() || !loader_)
        return;
    const QString name = selected.first()->text();
    // The loader may let events run (it fills the main window); this window
    // may be closed meanwhile.
    const QPointer<Form4> self(this);
    const std::optional<platform::FileResult> loaded = loader_(name);
    if (!self || !loaded)
        return;
    const platform::FileResult &result = *loaded;
    if (result) {
        close();
        return;
    }
    showTemplateLoadFailure(this, name, result);
}

} // namespace tsuzuri
