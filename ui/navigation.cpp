#include "ui/navigation.h"

#include <limits>

namespace tsuzuri {

void Navigation::picvisi()
{
    for (int i = 0; i < pageCount; ++i)
        controls_.setPageVisible(i, false);
}

void Navigation::next(const std::function<bool()> &finish)
{
    picvisi();
    // Only Finish presses with an empty destination raise the counter past
    // the last page; it holds still at the top of its 16-bit range instead
    // of wrapping round to a negative page.
    if (page_ < std::numeric_limits<qint16>::max())
        ++page_;
    if (page_ > lastPage) {
        controls_.setPageVisible(lastPage, true);
        if (finish && !finish())
            return;
    } else {
        controls_.setPageVisible(page_, true);
    }
    if (page_ > 0)
        controls_.setBackEnabled(true);
    if (page_ == lastPage)
        controls_.setNextCaption(finishCaption());
}

void Navigation::back()
{
    // Back is enabled only from page 1 on, so the counter never goes below 0.
    if (page_ <= 0)
        return;
    picvisi();
    --page_;
    if (page_ <= lastPage)
        controls_.setPageVisible(page_, true);
    if (page_ == 0)
        controls_.setBackEnabled(false);
    if (page_ < lastPage)
        controls_.setNextCaption(nextCaption());
}

} // namespace tsuzuri
