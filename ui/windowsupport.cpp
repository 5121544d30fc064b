#include "ui/windowsupport.h"

#include "ui/combowidth.h"
#include "ui/labelbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

// Text boxes and the combos' edit fields have no length limit of their own
// (Qt's default would cut a loaded value at 32,767 characters).
constexpr int noLengthLimit = std::numeric_limits<int>::max();

// As on Windows, Enter or Return on the focused button presses it. Qt only
// does that for default buttons, and a default button would also take the
// Enter typed in a text box. A held key presses once: its repeats would
// otherwise run 次へ on past the last page into 完了.
class PlainButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            if (!event->isAutoRepeat())
                click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Sees every key event of the program before any window or control does.
class HeldEnterFilter final : public QObject
{
public:
    explicit HeldEnterFilter(QWidget *window) : QObject(window), window_(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
        if (!isEnter(key) && !escape)
            return false;
        const ulong time = key->timestamp();
        if (type == QEvent::KeyRelease) {
            // Each event comes by here once for every object it goes to:
            // the first time counts.
            if (!key->isAutoRepeat() && time != 0 &&
                (time != releasedAt_ || key->key() != releasedKey_)) {
                // Perhaps the release half of a repeat that was not told as
                // one: the press that follows at the same time will say.
                releasedAt_ = time;
                releasedKey_ = key->key();
                releasedRepeating_ = key->key() == downKey_ && time - downAt_ >= kRepeatDelayMs;
                releasedHeld_ = escape || held_;
            }
            if (!key->isAutoRepeat() && !escape)
                held_ = false;
            return false;
        }
        // X11 repeats a held key as a release and a press of the same time;
        // Qt tells them as a repeat only when it finds the press already
        // queued behind the release, which a busy moment can defeat. A press
        // at the very time of the release before it, of a key that was down
        // long enough to repeat, is such a repeat. (Keys pressed in quick
        // turns, as a test types them, can share a millisecond too, but
        // never after so long a hold.)
        if (!key->isAutoRepeat() && time != 0 && time == releasedAt_ &&
            key->key() == releasedKey_ && releasedRepeating_) {
            if (!releasedHeld_)
                return false;
            if (!escape)
                held_ = true;
            key->accept();
            return true;
        }
        if (!key->isAutoRepeat() && (time != downAt_ || key->key() != downKey_)) {
            downAt_ = time;
            downKey_ = key->key();
        }
        if (escape)
            return false;
        if (key->isAutoRepeat()) {
            if (held_)
                key->accept();
            return held_;
        }
        // A fresh press: the system's window first, then the control and
        // those it passes the key on to. The last one seen decides.
        if (auto *widget = qobject_cast<QWidget *>(watched))
            held_ = widget->window() == window_;
        else
            held_ = false;
        return false;
    }

private:
    QWidget *window_;
    bool held_ = false;
    // The shortest wait before X11 starts repeating a held key that its
    // settings allow in practice (the default is 660 ms).
    static constexpr ulong kRepeatDelayMs = 150;
    // The last fresh press of Enter or Escape, and the last release that Qt
    // did not tell as a repeat.
    ulong downAt_ = 0;
    int downKey_ = 0;
    ulong releasedAt_ = 0;
    int releasedKey_ = 0;
    bool releasedRepeating_ = false;
    bool releasedHeld_ = false;
};

} // namespace

void pressOncePerHeldEnter(QWidget *window)
{
    new HeldEnterFilter(window);
}

void setUpFixedWindow(QWidget *window, const QString &name, const QString &title, const QSize &size)
{
    window->setObjectName(name);
    window->setWindowTitle(title);
    window->setFixedSize(size);
    centreOnScreen(window);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                                screen->availableGeometry()));
}

void bringToFront(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

// "ＭＳ Ｐゴシック" first; then the UI faces that every Japanese Windows 10
// and 11 has, for one without it; then the faces that stand in for it
// elsewhere.
QStringList installedFaceFirst(QStringList faces)
{
    const QStringList installed = QFontDatabase::families();
    for (qsizetype i = 0; i < faces.size(); ++i) {
        if (installed.contains(faces.at(i), Qt::CaseInsensitive)) {
            faces.move(i, 0);
            break;
        }
    }
    return faces;
}

QFont pGothic(qreal points, bool bold)
{
    QFont font;
    font.setFamilies(installedFaceFirst({u"ＭＳ Ｐゴシック"_s, u"MS PGothic"_s, u"Yu Gothic UI"_s,
                                         u"Meiryo UI"_s, u"IPAPGothic"_s, u"Noto Sans CJK JP"_s}));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The faces that stand in for MS PGothic run a few per cent wider, which
// would cut the last character off the longest captions; narrowed a little
// they fit their labels as they do in MS PGothic.
QFont uiFont()
{
    QFont font = pGothic(9);
    // The first face asked for is the one that draws when the system has it
    // (installedFaceFirst): known without loading a font for it.
    const QString face = font.families().constFirst();
    const bool named = (face.compare(u"ＭＳ Ｐゴシック"_s, Qt::CaseInsensitive) == 0 ||
                        face.compare(u"MS PGothic"_s, Qt::CaseInsensitive) == 0) &&
                       QFontDatabase::families().contains(face, Qt::CaseInsensitive);
    if (!named)
        font.setStretch(96);
    return font;
}

QPushButton *plainButton(QWidget *parent, const QString &name, const QString &text,
                         const QRect &geometry)
{
    auto *button = new PlainButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLabel *plainLabel(QWidget *page, const QString &name, const QString &text, int x, int y, int w,
                   int h)
{
    auto *label = place(new QLabel(text, page), name, x, y, w, h);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ButtonText));
    label->setPalette(palette);
    return label;
}

QLabel *heading(QWidget *page, const QString &name, const QString &text)
{
    QLabel *label = plainLabel(page, name, text, 8, 8, 281, 25);
    label->setFont(pGothic(12, true));
    return label;
}

QLineEdit *textBox(QWidget *page, const QString &name, int x, int y, int w, int h,
                   const QString &text)
{
    auto *box = place(new QLineEdit(page), name, x, y, w, h);
    box->setMaxLength(noLengthLimit);
    box->setText(text);
    return box;
}

// No completer, so typing "windows" never turns into a list entry behind
// the user's back, and nothing typed joins the list. Its drop-down shows
// every entry whole, and a chosen entry too wide for the box shows its
// beginning.
QComboBox *comboBox(QWidget *page, const QString &name, int x, int y, int w, int h)
{
    auto *combo = place(new QComboBox(page), name, x, y, w, h);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->lineEdit()->setMaxLength(noLengthLimit);
    fitComboToEntries(combo);
    return combo;
}

LabelButton *labelButton(QWidget *page, const QString &name, const QString &caption, int x, int y,
                         int w, int h, qreal points)
{
    auto *button = place(new LabelButton(caption, page), name, x, y, w, h);
    button->setFont(pGothic(points));
    return button;
}

namespace {

// The width the caption of @p w has, and the width its font needs for it;
// none for a control without a caption of one line.
bool captionWidths(const QWidget *w, int &room, int &needed)
{
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->wordWrap() || label->text().isEmpty() || label->text().contains(u'\n') ||
            !label->pixmap().isNull())
            return false;
        room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
        needed = label->fontMetrics().horizontalAdvance(label->text());
        return true;
    }
    // A check box's hint is its box and its text; a push button's has a
    // least width of the style's, which says nothing of its caption.
    if (const auto *button = qobject_cast<const QCheckBox *>(w)) {
        if (button->text().isEmpty())
            return false;
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        room = button->width() - (button->sizeHint().width() - text);
        needed = text;
        return true;
    }
    return false;
}

} // namespace

namespace {

bool isHiragana(QChar c)
{
    return c.unicode() >= 0x3041 && c.unicode() <= 0x309F;
}

bool isKatakana(QChar c)
{
    return (c.unicode() >= 0x30A0 && c.unicode() <= 0x30FF) ||
           (c.unicode() >= 0xFF66 && c.unicode() <= 0xFF9F);
}

bool isKanji(QChar c)
{
    return (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) ||
           (c.unicode() >= 0x3400 && c.unicode() <= 0x4DBF) || c == u'々';
}

// Whether a line may break between @p a and @p b.
bool phraseBreak(QChar a, QChar b)
{
    static const QString closing = u"、。，．！？：」』）】〉》"_s;
    static const QString small = u"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶー…"_s;
    static const QString opening = u"「『（【〈《"_s;
    if (closing.contains(b) || small.contains(b))
        return false;
    if (closing.contains(a))
        return true;
    if (opening.contains(b))
        return !opening.contains(a);
    return isHiragana(a) && (isKanji(b) || isKatakana(b));
}

} // namespace

QString wrapAtPhrases(const QString &text, const std::function<int(const QString &)> &width,
                      int room, QChar lineBreak)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        if (width(line) <= room) {
            lines << line;
            continue;
        }
        QStringList phrases;
        qsizetype start = 0;
        for (qsizetype i = 1; i < line.size(); ++i) {
            if (phraseBreak(line.at(i - 1), line.at(i))) {
                phrases << line.mid(start, i - start);
                start = i;
            }
        }
        phrases << line.mid(start);
        QStringList wrapped;
        QString current;
        for (const QString &phrase : phrases) {
            if (!current.isEmpty() && width(current + phrase) > room) {
                wrapped << current;
                current.clear();
            }
            current += phrase;
        }
        wrapped << current;
        lines << wrapped.join(lineBreak);
    }
    return lines.join(u'\n');
}

void fitCaptions(QWidget *root)
{
    for (QWidget *w : root->findChildren<QWidget *>()) {
        int room = 0;
        int needed = 0;
        if (!captionWidths(w, room, needed) || needed <= room)
            continue;
        QFont font = w->font();
        qreal points = font.pointSizeF();
        if (points <= 0)
            continue;
        while (needed > room && points > 6) {
            points = std::max<qreal>(6, points - 0.5);
            font.setPointSizeF(points);
            w->setFont(font);
            captionWidths(w, room, needed);
        }
    }
}

} // namespace tsuzuri
