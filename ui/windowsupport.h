#pragma once

// The widget helpers every window of the program builds with: the fonts,
// the fixed windows, and the controls placed at the layout's coordinates.
// The control names they take are explained in docs/glossary.md.

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSize;
class QWidget;

namespace tsuzuri {

class LabelButton;

/// A window of fixed size whose title bar has the close box only.
constexpr Qt::WindowFlags kFixedWindowFlags = Qt::Window | Qt::MSWindowsFixedSizeDialogHint |
                                              Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                              Qt::WindowCloseButtonHint;

/// Names, titles and fixes the size of a window, and centres it on its
/// screen. The window's flags are its own business (kFixedWindowFlags for
/// every window of fixed size).
void setUpFixedWindow(QWidget *window, const QString &name, const QString &title,
                      const QSize &size);

/// Centres @p window's current size in the available area of its screen.
void centreOnScreen(QWidget *window);

/// Shows a secondary window in front, also when the user had minimised it.
void bringToFront(QWidget *window);

/// @p faces, in the order they are preferred, with the first that this
/// system has moved to the front. Asked for a face it lacks, Qt searches the
/// system's fallbacks for that name at every new font, which cost the first
/// page more than anything else it draws; the rest stay for characters the
/// first face lacks.
QStringList installedFaceFirst(QStringList faces);

/// "ＭＳ Ｐゴシック" at @p points, or the face that stands in for it.
QFont pGothic(qreal points, bool bold = false);

/// The main window's own font, for every control without a font of its own.
QFont uiFont();

/// Names @p widget and puts it at the given place of its parent.
template <typename W> W *place(W *widget, const QString &name, int x, int y, int w, int h)
{
    widget->setObjectName(name);
    widget->setGeometry(x, y, w, h);
    return widget;
}

/// A push button at @p geometry that is never a default button, so that
/// neither Enter in a text box nor Escape presses it. Enter or Return
/// while it has the focus presses it, as Space does.
QPushButton *plainButton(QWidget *parent, const QString &name, const QString &text,
                         const QRect &geometry);

/// Makes a held Enter count once for @p window, whatever has the focus
/// while it is held: once Enter is pressed in @p window, its auto-repeated
/// presses go nowhere (in no window of the program) until it is let go. A
/// press that changes the page or opens a question would otherwise hand its
/// repeats to the control or button that then has the focus.
void pressOncePerHeldEnter(QWidget *window);

/// A caption beside a control: no border, no background of its own, text
/// in the button-text colour, top left.
QLabel *plainLabel(QWidget *page, const QString &name, const QString &text, int x, int y, int w,
                   int h);

/// A page's heading, in bold at the top left of the page.
QLabel *heading(QWidget *page, const QString &name, const QString &text);

/// A one-line text box without a length limit of its own.
QLineEdit *textBox(QWidget *page, const QString &name, int x, int y, int w, int h,
                   const QString &text = {});

/// An editable choice: the user picks an entry or types any text, which
/// stays as typed. Fitted to its entries (fitComboToEntries()).
QComboBox *comboBox(QWidget *page, const QString &name, int x, int y, int w, int h);

/// Draws the caption of every label (not word-wrapped) and check box under
/// @p root in a smaller font where the system's font would cut it at the
/// control's width, down to 6 points at most.
void fitCaptions(QWidget *root);

/// @p text with line breaks put in so that each line is at most @p room
/// wide as @p width measures it, breaking only between phrases: after
/// Japanese punctuation and closing brackets, before opening ones, and where
/// hiragana (a particle, an ending) is followed by a kanji or katakana word.
/// Never inside a word of one script (ボタン, ません, a Latin name or a
/// path). A line that fits stays as it is; a phrase wider than @p room
/// stands on a line of its own. The breaks put in are @p lineBreak. The
/// system's own wrapping would break a Japanese line before any character.
QString wrapAtPhrases(const QString &text, const std::function<int(const QString &)> &width,
                      int room, QChar lineBreak = u'\n');

/// A label that acts as a button, in MS PGothic at @p points.
LabelButton *labelButton(QWidget *page, const QString &name, const QString &caption, int x, int y,
                         int w, int h, qreal points = 12);

} // namespace tsuzuri
