#include "app/commandline.h"

#include <QCommandLineParser>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace tsuzuri {

void describeCommandLine(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        u"Read Me作成ウィザード。Read Meファイルを指定すると、その内容をウィザードに読み込みます。"_s);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(u"file"_s, u"読み込むRead Me (.txt, .md)"_s, u"[file]"_s);
}

CommandLine readCommandLine(const QCommandLineParser &parser)
{
    const QStringList files = parser.positionalArguments();
    CommandLine line;
    if (files.size() > 1)
        line.error =
            u"読み込むRead Meは一つだけ指定できます（%1個指定されました）。"_s.arg(files.size());
    else if (files.size() == 1)
        line.readme = files.first();
    return line;
}

} // namespace tsuzuri
