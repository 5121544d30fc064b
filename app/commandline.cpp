#include "app/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace tsuzuri {

void describeCommandLine(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        u"Read Me作成ウィザード。Read "
        u"Meファイルを指定すると、その内容をウィザードに読み込みます。\n\n"
        u"スクリプトからは、ウィンドウを開かずに:\n"
        u"  tsuzuri update [オプション] ファイル...  Read Meを更新する\n"
        u"  tsuzuri check  [オプション] ファイル...  更新が要るかを確かめる\n"
        u"（オプションと終了ステータスは tsuzuri update --help）"_s);
    // The help option of QCommandLineParser::addHelpOption() without its
    // --help-all: that one lists Qt's own options only once the window
    // system is up, so without a display it could only repeat --help.
    // Qt's translation still supplies the description; it has the words of
    // older Qt versions only, which say the same.
    QStringList helpNames;
#ifdef Q_OS_WIN
    helpNames << u"?"_s;
#endif
    helpNames << u"h"_s << u"help"_s;
    parser.addOption(QCommandLineOption(
        helpNames, QCoreApplication::translate("QCommandLineParser", "Displays this help.")));
    parser.addVersionOption();
    parser.addPositionalArgument(u"file"_s, u"読み込むRead Me (.txt, .md)"_s, u"[file]"_s);
}

CommandLine readCommandLine(const QCommandLineParser &parser)
{
    const QStringList files = parser.positionalArguments();
    CommandLine line;
    if (files.size() > 1)
        line.tooManyReadmes = files.size();
    else if (files.size() == 1)
        line.readme = files.first();
    return line;
}

} // namespace tsuzuri
