#include "ui/livepreview.h"

#include "platform/programend.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace tsuzuri {

LivePreview::LivePreview(std::function<bool()> showing, QObject *parent)
    : QObject(parent), showing_(std::move(showing))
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
    emit settled();
}

namespace {

// Where the texts @p before and @p after differ: they share their first
// @p head and their last @p tail characters. Neither end cuts a CR LF pair,
// which the box holds as one line break.
void commonEnds(const QString &before, const QString &after, qsizetype &head, qsizetype &tail)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    if (head > 0 && before[head - 1] == u'\r')
        --head;
    tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    if (tail > 0 && before[before.size() - tail] == u'\n') {
        const qsizetype b = before.size() - tail - 1;
        const qsizetype a = after.size() - tail - 1;
        if ((b >= 0 && before[b] == u'\r') || (a >= 0 && after[a] == u'\r'))
            --tail;
    }
}

// The position in the box's document of the character at @p offset of a
// text set into it: a CR LF pair is one line break there, every other
// character one position.
int documentPosition(const QString &text, qsizetype offset)
{
    qsizetype pairs = 0;
    for (qsizetype i = 1; i < offset; ++i)
        if (text[i] == u'\n' && text[i - 1] == u'\r')
            ++pairs;
    return int(offset - pairs);
}

} // namespace

PreviewText::~PreviewText()
{
    // The preview outlives the main window when the main window is closed.
    QObject::disconnect(watch_);
}

void PreviewText::set(QPlainTextEdit *box, const QString &text)
{
    editing_ = true;
    box->setPlainText(text);
    editing_ = false;
    watch(box->document());
    text_ = text;
}

void PreviewText::watch(QTextDocument *document)
{
    if (document_ != document) {
        // Any change not made here (the user's typing, another text set
        // into the box) leaves the document holding something else.
        QObject::disconnect(watch_);
        watch_ = QObject::connect(document, &QTextDocument::contentsChange, document, [this] {
            if (!editing_)
                holds_ = false;
        });
        document_ = document;
    }
    holds_ = true;
}

void PreviewText::replace(QPlainTextEdit *box, const QString &text)
{
    QScrollBar *vertical = box->verticalScrollBar();
    QScrollBar *horizontal = box->horizontalScrollBar();
    const int top = vertical->value();
    const int left = horizontal->value();
    QTextDocument *document = box->document();

    qsizetype head = 0;
    qsizetype tail = 0;
    const bool holdsLast = holds_ && document_ == document;
    if (holdsLast)
        commonEnds(text_, text, head, tail);
    // Taking most of a long text out line by line costs more than building
    // the document anew.
    const qsizetype changed = text_.size() - head - tail;
    if (holdsLast && changed <= text_.size() / 2) {
        QTextCursor cursor(document);
        cursor.setPosition(documentPosition(text_, head));
        cursor.setPosition(documentPosition(text_, text_.size() - tail), QTextCursor::KeepAnchor);
        // As setPlainText does: no undo step, an unmodified document.
        const bool undo = document->isUndoRedoEnabled();
        document->setUndoRedoEnabled(false);
        editing_ = true;
        cursor.insertText(text.mid(head, text.size() - head - tail));
        editing_ = false;
        document->setUndoRedoEnabled(undo);
        document->setModified(false);
    } else {
        editing_ = true;
        box->setPlainText(text);
        editing_ = false;
    }
    watch(document);
    text_ = text;

    vertical->setValue(top);
    horizontal->setValue(left);
}

} // namespace tsuzuri
