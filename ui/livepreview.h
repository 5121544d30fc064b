#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextDocument>
#include <QTimer>

#include <functional>

class QPlainTextEdit;
class QWidget;

namespace tsuzuri {

/// Puts one composed text after another into a text box, each replacing
/// the whole text, and keeps the place the box is scrolled to (clamped to
/// the new text's extent). Building the box's document anew costs far more
/// than composing (a fifth of a second at 32,767 headings), so where the
/// box still holds the text put in last, only the lines between the common
/// beginning and the common end are replaced; a key typed into a field then
/// touches one line. The box ends with the text that setPlainText(@p text)
/// gives it, whatever happened to the box in between.
class PreviewText
{
public:
    PreviewText() = default;
    ~PreviewText();
    PreviewText(const PreviewText &) = delete;
    PreviewText &operator=(const PreviewText &) = delete;

    void replace(QPlainTextEdit *box, const QString &text);
    /// Sets @p text into @p box as setPlainText() does, from its top, and
    /// remembers it for the next replace().
    void set(QPlainTextEdit *box, const QString &text);

private:
    void watch(QTextDocument *document);

    QPointer<QTextDocument> document_; // the box's document, watched for changes
    QMetaObject::Connection watch_;
    bool holds_ = false; // document_ holds text_, as setPlainText would leave it
    QString text_;
    bool editing_ = false;
};

/// Coalesces the wizard's changes for a shown preview: every change of a
/// watched control restarts one single-shot timer, and when the changes
/// pause for delayMs it says so once (settled()), for the preview to be
/// planned anew. While the preview is not shown a change starts nothing, so
/// a hidden preview costs no composition.
class LivePreview : public QObject
{
    Q_OBJECT

public:
    /// How long the changes must pause before the preview is recomposed:
    /// a burst of keys costs one composition, shortly after the last key.
    static constexpr int delayMs = 80;

    /// @p showing tells whether the preview is shown now.
    explicit LivePreview(std::function<bool()> showing, QObject *parent = nullptr);

    /// Follows every text box, combo box and list box on @p page (the
    /// lists through their models, so that the section editor's moves, a
    /// drag within a list and a template load all count).
    void watch(QWidget *page);

    /// A value the composer reads has changed.
    void changed();
    /// The preview has just been composed by other means (Preview, Finish):
    /// a change waiting for the pause is already in it.
    void cancel() { timer_.stop(); }
    bool pending() const { return timer_.isActive(); }

signals:
    /// The changes have paused while the preview is shown.
    void settled();

private:
    void fire();

    std::function<bool()> showing_;
    QTimer timer_;
};

} // namespace tsuzuri
