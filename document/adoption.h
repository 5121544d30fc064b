#pragma once

// What taking up a read-me that this program did not write recognises in its
// lines, for every format: the facts a line states and, for plain text, the
// lines that are headings. The formats (textlayout.cpp, markdownreadme.cpp)
// decide which lines are looked at and what becomes of them.

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace tsuzuri {

struct ReadmeAdoption;

/// The header row (from 0, in headerRows() order) that @p label names: the
/// field's caption, the header's label, the Markdown list's label or a common
/// synonym (名称, ソフト名, タイトル; 作者, 著作者, 制作者; Version, Ver, 版;
/// 作成日, 更新日, 公開日; 動作環境, 対応OS; 種別, ソフト種別; 転載について;
/// URL, ホームページ, WEB; E-mail, メール, 連絡先 ...), compared without
/// blanks and case; -1 for any other.
int adoptedFactRow(QStringView label);

/// The fact that @p line states, as its header row (adoptedFactRow()), the
/// value put in @p value; -1 when it states none. A fact is a line
/// "【label】value" (in any of the four bracket pairs), "label：value" or
/// "label: value" with a known label and a value (a mark ■ □ ◆ ● ・ * before
/// it aside), or a version alone:
/// "Version 1.2", "Ver.1.2", "v1.2", "バージョン 1.2" (the value without the
/// word or the "v"). Blanks around the line do not count.
int adoptedFact(QStringView line, QString &value);

/// The heading that a line of a plain text read-me is, when it is one: the
/// line (blanks around it aside) in one of the bracket pairs 【】, ＜＞, ≪≫,
/// ☆☆, ［］, [ ], or after one of ■ □ ◆ ●. @p combo5 gets the Combo5 choice
/// of its brackets when they are one of those.
std::optional<QString> adoptedTextHeading(QStringView line, QString *combo5 = nullptr);

/// Whether @p line is a rule: three or more of one of "-", "=", "－", "＝"
/// (blanks around them allowed); under a line it makes that line a heading.
bool isAdoptedRule(QStringView line);

/// The name of the record's field of header row @p row (setteiFields()).
QString adoptedFieldName(int row);

/// The lines (from 1) of @p text, the first update of a read-me taken up as
/// @p adoption says, that hold what it took as a heading or a fact: for the
/// text layout the header rows of the facts taken and the headings written
/// again, for Markdown the title and the list entries of the facts taken.
/// Lines split at CR LF, LF or CR. None for a file of this program's own.
QList<int> adoptedLinesIn(const QString &text, const ReadmeAdoption &adoption);

} // namespace tsuzuri
