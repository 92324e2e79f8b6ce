// codemodel: parses PHP files with the code manager's declarations parser and prints one line per
// declaration:
//   file <TAB> kind <TAB> name <TAB> owner class <TAB> line <TAB> column <TAB> parameters
// kind is function, variable, constant, class (traits and enums too), interface, include,
// include_once, require or require_once; variables are named without "$"; owner is the class or
// interface of a member; lines are 1-based, columns 0-based in UTF-16 code units; parameters read
// like
// "$a, &$b = array(1,2)". Lines come in text order. A file is read as UTF-8 when it is valid
// UTF-8, else as windows-1252.

#include "codeintel/CodeContainer.h"
#include "codeintel/CodeItemManager.h"
#include "codeintel/CodeModelText.h"
#include "codeintel/CodeParser.h"
#include "shell/document/uOpenDocument.h"
#include "syntax/WebLineSource.h"
#include "syntax/WebTextFile.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList files = app.arguments().mid(1);
    if (files.isEmpty() || files.first().startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: codemodel FILE...\n");
        return 2;
    }
    TCodeItemManager manager;
    TCodeParser parser(&manager);
    TCodeFileContainer container(&manager);
    int status = 0;
    for (const QString &fileName : files) {
        QByteArray bytes;
        QString error;
        if (ReadDocumentFile(fileName, &bytes, &error) != TReadResult::Ok) {
            std::fprintf(stderr, "codemodel: cannot read %s: %s\n", qPrintable(fileName),
                         qPrintable(error.isEmpty() ? QStringLiteral("no such file") : error));
            status = 1;
            continue;
        }
        const QStringList lines = TWebLineList::SplitLines(WebDecodeText(bytes));
        bytes.clear();
        parser.ParseFile(lines, &container);
        std::string out;
        for (const TCodeDeclarationRow &row : CodeDeclarations(container)) {
            out += CodeDeclarationLine(fileName, row).toStdString();
            out += '\n';
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        container.Clear();
    }
    return std::fflush(stdout) == 0 ? status : 1;
}
