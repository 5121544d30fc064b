#include "ui/livepreview.h"

#include "platform/programend.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <utility>

namespace tsuzuri {

LivePreview::LivePreview(std::function<bool()> showing, std::function<void()> refresh,
                         QObject *parent)
    : QObject(parent), showing_(std::move(showing)), refresh_(std::move(refresh))
{
    timer_.setSingleShot(true);
    timer_.setInterval(delayMs);
    connect(&timer_, &QTimer::timeout, this, &LivePreview::fire);
}

void LivePreview::watch(QWidget *page)
{
    // An editable combo box's own line edit is found here too; its changes
    // reach the combo box's signal as well, and a second restart of the
    // timer costs nothing.
    for (QLineEdit *edit : page->findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textChanged, this, &LivePreview::changed);
    for (QComboBox *combo : page->findChildren<QComboBox *>())
        connect(combo, &QComboBox::currentTextChanged, this, &LivePreview::changed);
    for (QListWidget *list : page->findChildren<QListWidget *>()) {
        const QAbstractItemModel *model = list->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, &LivePreview::changed);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &LivePreview::changed);
        connect(model, &QAbstractItemModel::rowsMoved, this, &LivePreview::changed);
        connect(model, &QAbstractItemModel::dataChanged, this, &LivePreview::changed);
        connect(model, &QAbstractItemModel::modelReset, this, &LivePreview::changed);
        connect(model, &QAbstractItemModel::layoutChanged, this, &LivePreview::changed);
    }
}

void LivePreview::changed()
{
    if (showing_())
        timer_.start();
}

void LivePreview::fire()
{
    // The timer can fire inside a yield of the section editor, with one of
    // its moves half done; the composition then shows the lists as they
    // stand, and the rest of the move changes them again and restarts the
    // timer, so the preview ends on the lists as the move leaves them.
    if (platform::endRequested() || !showing_())
        return;
    refresh_();
}

void replaceKeepingScroll(QPlainTextEdit *box, const QString &text)
{
    QScrollBar *vertical = box->verticalScrollBar();
    QScrollBar *horizontal = box->horizontalScrollBar();
    const int top = vertical->value();
    const int left = horizontal->value();
    box->setPlainText(text);
    vertical->setValue(top);
    horizontal->setValue(left);
}

} // namespace tsuzuri
