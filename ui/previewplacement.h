#pragma once

// Where the button プレビュー opens the preview: the first time beside the
// wizard, so that both stay in view while the user types (placeWindowBeside(),
// which moves the wizard toward the screen's edge where no side has room),
// and once the user has moved or sized one and closed it, there again while
// the program runs. A preview the program shows on its own (the live preview,
// Finish) keeps the place it has.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

namespace tsuzuri {

class PreviewPlacement : public QObject
{
public:
    /// Places previews beside @p wizard.
    explicit PreviewPlacement(QWidget *wizard);

    /// Puts @p preview, about to be brought to the front, beside the wizard
    /// or where the user last left one, unless it is the one placed last,
    /// which stays where it is.
    void place(QWidget *preview);

protected:
    /// Notes where the user left the preview when it closes.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *wizard_;
    /// The preview last placed, and where: one the user moved (or sized)
    /// before closing it comes back there while the program runs.
    QPointer<QWidget> placed_;
    QRect placedAt_;
    std::optional<QRect> kept_;
};

} // namespace tsuzuri
