#pragma once

// The wizard's window as the layout draws it: the fixed window with its
// title, the banner on the left, the five page areas over one another, and
// below them a rule and the row of buttons. Only where things stand and how
// they look; what the buttons do and what goes on the pages, Form1 decides.

#include "ui/navigation.h"

class QPushButton;
class QWidget;

namespace tsuzuri {

/// Makes @p window the wizard's fixed window, the button face around its
/// pages, with the banner Picture1.
void buildWizardWindow(QWidget *window);

/// The pages' widgets Picture2_0 to Picture2_4 into @p pictures, in the
/// window colour, the first one showing.
void placePageAreas(QWidget *window, QWidget *(&pictures)[Navigation::pageCount]);

/// The row of buttons below the pages.
struct WizardButtons
{
    QPushButton *preview = nullptr; ///< Command4, プレビュー
    QPushButton *back = nullptr;    ///< Command2, 前へ
    QPushButton *next = nullptr;    ///< Command1, 次へ (完了 on the last page)
    QPushButton *cancel = nullptr;  ///< Command3, キャンセル
};

/// The rule Frame1 and the row of buttons, 前へ disabled and the focus on
/// 次へ; Tab goes along the row from left to right and from 次へ into the
/// page that shows.
WizardButtons placeWizardButtons(QWidget *window);

} // namespace tsuzuri
