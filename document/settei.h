#pragma once

#include "platform/pathrules.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The program keeps its original romanised names (settei, sakusya,
// hozonsaki ...) and names fields after the controls that edit them (Combo1,
// List1 ...): docs/glossary.md explains them all.

namespace tsuzuri {

/// The fixed choice list of the combo box Combo@p comboNumber (1 to 8), in
/// the order the box offers it. Any other number gives an empty list. Combo8
/// lists the read-me formats (readmeformat.h).
const QStringList &choiceList(int comboNumber);

/// The read-me that was opened into the record, so that Finish writes back
/// to that very file and keeps the author's ruling line. Opening fills it;
/// templates do not store it, and no control edits it.
struct OpenedReadme
{
    QString path;   ///< hozonsaki and name as opening set them; empty: none opened
    QString name;   ///< the file's exact name, extension included
    QString Combo7; ///< Combo7 as opening set it: the name stays while Combo7 does
    QString ruling; ///< the file's ruling line
    QString Combo6; ///< Combo6 as opening left it: the ruling stays while Combo6 does
    /// A digest of the bytes opened, to tell a file replaced since.
    QByteArray fingerprint;
    /// The ten header values as the file held them, in row order: a value
    /// the wizard leaves so is updated to what the file holds by then.
    QStringList values;
    /// For a read-me not in this program's layout: the lines (from 1,
    /// ascending) that the user unticked, which taking it up leaves as the
    /// author's text rather than taking as headings or facts.
    QList<int> untaken;

    bool isNull() const { return path.isEmpty(); }
    bool operator==(const OpenedReadme &o) const
    {
        return path == o.path && name == o.name && Combo7 == o.Combo7 && ruling == o.ruling &&
               Combo6 == o.Combo6 && fingerprint == o.fingerprint && values == o.values &&
               untaken == o.untaken;
    }
};

/// Everything the user decides about one read-me. Each field is edited by
/// the control of the same name in the main window. Nothing trims or
/// validates the texts: every string, the empty one included, is valid.
struct settei
{
    // Page 1
    QString sakusya; ///< author
    QString title;   ///< software title; also names the template file
    QString ver;     ///< version
    QString nitiji;  ///< date of making, free text
    // Page 2
    QString Combo1; ///< tested environment
    QString Combo2; ///< required environment
    QString Combo3; ///< kind of software
    QString Combo4; ///< reprint policy
    QString hp;     ///< home page address
    QString mail;   ///< mail address
    // Page 3
    QStringList List1; ///< headings available and not chosen
    QStringList List2; ///< headings to write, in writing order
    // Page 4
    QString Combo5; ///< bracket kind
    QString Combo6; ///< ruling line text
    QString Combo7; ///< read-me file name, without its extension
    /// read-me format, as its Combo8 entry; like Combo5 and Combo7 it is not
    /// kept in templates. A record starts with the first format.
    QString Combo8 = choiceList(8).value(0);
    QString hozonsaki;   ///< destination folder
    bool Check1 = false; ///< also save these settings as a template
    OpenedReadme opened; ///< the read-me opened into these settings, if any

    /// Every field of setteiFields() and opened are equal: a record
    /// differs from the one last written exactly when one of them does.
    bool operator==(const settei &o) const;
    bool operator!=(const settei &o) const { return !(*this == o); }
};

/// A field of the record that a control of the wizard edits, with what the
/// rest of the program knows of it. One table says it for all: the
/// questions name a field by its caption, Finish looks for what the files
/// lose field by field, the template stores its values in their lines, and
/// the pages build, caption, fill and read their controls from it.
struct SetteiField
{
    /// The kind of control that shows the field on its page.
    enum class Control {
        TextBox,        ///< a one-line text box
        EditableChoice, ///< a combo box of choices that also takes any text typed
        FixedChoice,    ///< a combo box of choices only, which cannot be typed into
        List,           ///< a list box of headings
        CheckBox,       ///< a check box captioned with the caption
    };

    /// The member's name, which the control that edits it has as its
    /// objectName.
    QString name;
    /// The text of the control's label on its page (of a check box, its own
    /// text).
    QString caption;
    Control control = Control::TextBox;
    /// The number of the combo box's choice list (choiceList()); 0 for the
    /// other kinds.
    int choices = 0;
    /// The member: a text, one of the lists of headings, or a flag.
    QString settei::*text = nullptr;
    QStringList settei::*list = nullptr;
    bool settei::*flag = nullptr;
    /// The read-me holds the text as typed (Combo5 counts only as one of its
    /// choices, Combo7 names the file, Combo8 is its format, hozonsaki its
    /// folder, and List1 holds the headings not written).
    bool inReadme = false;
    /// The template's line of a text (1 to 12); 0 for none. Templates store
    /// both lists after these lines.
    int templateLine = 0;
    /// Opening a read-me sets it (every field but the decision Check1).
    bool fromReadme = false;
    /// The row of the read-me's header that shows the text (1 to 10, the
    /// order headerRows() gives them); 0 for none.
    int headerRow = 0;
    /// The row's label as the text layout writes it, twelve columns wide in
    /// code page 932 (a full-width character takes two), so that the values
    /// of all rows line up in a fixed-width font; Markdown's list takes it
    /// trimmed. Empty for a field the header does not show.
    QString headerLabel;
    /// The plain English name that `tsuzuri update --set` takes for it
    /// ("version"); empty for a field the command line does not set.
    QString key;

    bool inTemplate() const { return templateLine > 0 || list; }
};

/// The fields in page order, the order in which the questions list them.
/// Everything that goes through the fields (the pages, the comparison of
/// records, the template, the read-me's header, the command line's keys)
/// takes them from here.
const std::vector<SetteiField> &setteiFields();
/// The field named @p name; none for a name that no field has.
const SetteiField *setteiField(QStringView name);

/// The twelve single values a template stores, in the order of its first
/// twelve lines (SetteiField::templateLine): title, sakusya, ver, nitiji,
/// Combo1 to Combo4, hp, mail, Combo6, hozonsaki.
const std::array<QString settei::*, 12> &templateSingleValues();

/// The eight default section headings, the start-up contents of List1.
const QStringList &defaultHeadings();

/// The record as the program starts, which the wizard shows when it opens:
/// empty texts on page 1, the first entry of each choice list, "http://",
/// the default headings in List1, an empty List2, Check1 off, and the
/// destination that @p rules offer.
settei startupSettei(const platform::PathRules &rules = platform::PathRules::native());

} // namespace tsuzuri
