#pragma once

class QComboBox;

namespace tsuzuri {

/// Fits @p combo to its entries, for as long as it lives: its drop-down
/// list is at least wide enough to show the longest entry whole, and, in an
/// editable combo, a text put into the box other than by typing (a choice
/// from the list, the arrow keys, a value set by the program) shows its
/// beginning when it is too wide for the box, not its end. Typing is left
/// alone.
void fitComboToEntries(QComboBox *combo);

/// The width the drop-down list of @p combo needs to show every entry
/// whole: the widest entry as the list draws it, the list's frame, and its
/// scroll bar when the entries do not all fit at once.
int popupWidthForEntries(const QComboBox *combo);

} // namespace tsuzuri
