#include "codeintel/ui/uMainFormCodeCommands.h"

#include "codeintel/WebCodeManager.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uEditorTypingAids.h"
#include "shell/ui/editor/uMainHighlighters.h"
#include "shell/ui/mainform/Main.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"

#include <QAction>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

Q_LOGGING_CATEGORY(lcCodeCommands, "tarvelo.codeintel", QtWarningMsg)

namespace {

const QString kCodeFormatFile = QStringLiteral("phpCodeBeautifer.xml");

} // namespace

TMainFormCodeCommands::TMainFormCodeCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm), FWebCodeFormat(std::make_unique<TWebCodeFormat>())
{
    // Until a profile is loaded the beautifier keeps the opening brace on its header's line.
    FWebCodeFormat->Options().SetAddNewLineBeforeBrace(false);
    // The code manager's parser thread reads a bound document's text from its editor.
    TWebCodeManager::SetDefaultEditorTextReader([](QObject *editor, QStringList &lines) {
        auto *memo = qobject_cast<QsciScintilla *>(editor);
        if (!memo)
            return false;
        lines = TWebLineList::SplitLines(memo->text());
        return true;
    });
    connect(mainForm, &TMainForm::documentOpened, this, &TMainFormCodeCommands::DocumentOpened);
}

TMainFormCodeCommands::~TMainFormCodeCommands() = default;

void TMainFormCodeCommands::CreateCommands()
{
    auto *intelligent = new QAction(FMainForm);
    intelligent->setObjectName(QStringLiteral("actSetIntelligentHighlighter"));
    connect(intelligent, &QAction::triggered, this,
            &TMainFormCodeCommands::actSetIntelligentHighlighterExecute);
}

void TMainFormCodeCommands::LoadCodeFormatProfiles()
{
    const QString fileName = TMainForm::UserDataFolder() + kCodeFormatFile;
    FCodeFormat.reset();
    if (QFileInfo::exists(fileName)) {
        QString error;
        FCodeFormat = LoadCodeFormat(fileName, &error);
        if (!FCodeFormat) {
            qCWarning(lcCodeCommands).noquote() << error;
            // Told once the window is up; the file stays beside as ".bak".
            QTimer::singleShot(0, FMainForm, [this, fileName] {
                auto *box = new QMessageBox(
                    QMessageBox::Warning, FMainForm->windowTitle(),
                    tr("The beautifier profiles in \"%1\" could not be read. The file was kept as "
                       "\"%2\" and the profile \"Default\" is used.")
                        .arg(fileName, fileName + QStringLiteral(".bak")),
                    QMessageBox::Ok, FMainForm);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->open();
            });
        }
    }
    if (!FCodeFormat) {
        FCodeFormat = NewCodeFormat();
        AddDefaultCodeFormatProfile(*FCodeFormat);
    }
    FWebCodeFormat->SetWeb(FMainForm->Highlighters() ? FMainForm->Highlighters()->WebHtml
                                                     : nullptr);
    FWebCodeFormat->Options().LoadProfile(*FCodeFormat, QString());
}

void TMainFormCodeCommands::SaveCodeFormatProfiles()
{
    if (!FCodeFormat)
        return;
    QString error;
    if (!FCodeFormat->SaveToFile(TMainForm::UserDataFolder() + kCodeFormatFile, &error))
        qCWarning(lcCodeCommands).noquote() << error;
}

void TMainFormCodeCommands::ApplySyntaxCheckSettings()
{
    TWebCodeManager *manager = FMainForm->CodeManager();
    if (!manager)
        return;
    const TSettingsStore &s = FMainForm->Settings();
    TWebSyntaxCheckSettings &check = manager->SyntaxCheck();
    check.PhpEnabled = s.Checked(QStringLiteral("chk_realtimesyntaxcheck.Checked"));
    check.MarkupEnabled = s.Checked(QStringLiteral("chk_realtimesyntaxcheck_html_css.Checked"));
    check.TodoItemsPrefix1 = s.Text(QStringLiteral("edt_todo_php_prefix.Text"));
    check.TodoItemsPrefix2 = s.Text(QStringLiteral("edt_todo_html_prefix.Text"));
    check.BugItemsPrefix1 = s.Text(QStringLiteral("edt_bug_php_prefix.Text"));
    check.BugItemsPrefix2 = s.Text(QStringLiteral("edt_bug_html_prefix.Text"));
}

void TMainFormCodeCommands::FreeSearchResults()
{
    TWebCodeManager::FreeSearchResults(FSearchResults);
}

void TMainFormCodeCommands::GotoDeclaration(const QString &name)
{
    Q_UNUSED(name);
}

void TMainFormCodeCommands::actSetIntelligentHighlighterExecute()
{
    if (!FMainForm->Settings().Checked(QStringLiteral("cb_intelligent_highlighter.Checked")))
        return;
    if (TMainChildForm *window = FMainForm->ActiveDocument())
        window->actSetHighlighterMulti();
}

void TMainFormCodeCommands::DocumentOpened(TMainChildForm *window)
{
    // The editor's hint keys and clicks ask the code manager, which shows the hint of the
    // current file.
    if (TEditorTypingAids *aids = window->TypingAids()) {
        if (!aids->ShowParamHint) {
            aids->ShowParamHint = [this] {
                if (TWebCodeManager *manager = FMainForm->CodeManager())
                    manager->ShowParamHint();
            };
        }
    }
}
