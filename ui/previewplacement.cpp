/*
 * Places each new preview beside the wizard until one is closed away from where it was put; later
 * ones then take that geometry.
 */
#include "ui/previewplacement.h"

#include "ui/windowplace.h"

#include <QEvent>

namespace tsuzuri {

PreviewPlacement::PreviewPlacement(QWidget *wizard) : QObject(wizard), wizard_(wizard) {}

void PreviewPlacement::place(QWidget *preview)
{
    if (placed_ == preview)
        return;
    placed_ = preview;
    preview->installEventFilter(this);
    if (kept_)
        preview->setGeometry(*kept_);
    else
        placeWindowBeside(preview, wizard_, QSize(240, 160));
    placedAt_ = preview->geometry();
}

bool PreviewPlacement::eventFilter(QObject *watched, QEvent *event)
{
    // Previews placed earlier still have this filter, so only the latest counts; closing it
    // unmoved leaves kept_ as it was.
    if (placed_ && watched == placed_ && event->type() == QEvent::Close && placed_->isVisible() &&
        placed_->geometry() != placedAt_)
        kept_ = placed_->geometry();
    return QObject::eventFilter(watched, event);
}

} // namespace tsuzuri
