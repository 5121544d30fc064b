#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QPlainTextEdit;
class QString;
class QWidget;

namespace tsuzuri {

/// Keeps a shown preview following the wizard: every change of a watched
/// control restarts one single-shot timer, and when the changes pause for
/// delayMs the preview is recomposed once. While the preview is not shown
/// a change starts nothing, so a hidden preview costs no composition.
class LivePreview : public QObject
{
    Q_OBJECT

public:
    /// How long the changes must pause before the preview is recomposed:
    /// a burst of keys costs one composition, shortly after the last key.
    static constexpr int delayMs = 80;

    /// @p showing tells whether the preview is shown now; @p refresh
    /// recomposes it.
    LivePreview(std::function<bool()> showing, std::function<void()> refresh,
                QObject *parent = nullptr);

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

private:
    void fire();

    std::function<bool()> showing_;
    std::function<void()> refresh_;
    QTimer timer_;
};

/// Replaces the whole text of @p box with @p text, keeping the place the
/// box is scrolled to (clamped to the new text's extent).
void replaceKeepingScroll(QPlainTextEdit *box, const QString &text);

} // namespace tsuzuri
