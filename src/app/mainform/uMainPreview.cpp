// The main window's side of the previews: running and previewing the active document, the
// external browsers, and the set-up of the help, print and export commands.
#include "app/mainform/uMainPreview.h"

#include "app/mainform/Main.h"
#include "app/mainform/commands/uMainHelpCommands.h"
#include "app/mainform/commands/uMainPrintCommands.h"

#include "app/document/MainCld.h"
#include "app/document/MainCldPreview.h"
#include "app/mainform/commands/uMainHelp.h"
#include "shell/dlgConstants.h"
#include "shell/ui/browser/uBrowserEngine.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uToolService.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

namespace {

const char *browserSetting(TMainForm::TPreviewTarget target)
{
    switch (target) {
    case TMainForm::ptIE:
        return "edt_browser_ie.Text";
    case TMainForm::ptNetscape:
        return "edt_browser_netscape.Text";
    case TMainForm::ptFirefox:
        return "edt_browser_firefox.Text";
    case TMainForm::ptOpera:
        return "edt_browser_opera.Text";
    case TMainForm::ptSafari:
        return "edt_browser_safari.Text";
    default:
        return nullptr;
    }
}

TDocumentPreview *previewOf(TMainChildForm *window)
{
    return window ? window->Preview() : nullptr;
}

} // namespace

TMainPreview::TMainPreview(TMainForm *form) : QObject(form), FForm(form) {}

void TMainPreview::CreatePreviewCommands()
{
    // Before the first web engine object of the program.
    TChmSchemeHandler::RegisterScheme();

    // The panels the dock windows adopt.
    FHelpPanel = new THelpPanel(FForm);

    FForm->HelpCommands()->CreateHelpMenu();
    FForm->PrintCommands()->CreatePrintCommands();

    // Run without the debugger: the document's Run button; with parameters: the run asks for
    // the script's arguments first and shows its page in the document window.
    if (QAction *run = FForm->Binder()->Items(cmd::MenuItemRunDebug).value(0)) {
        FForm->Binder()->Bind(run, this, [this] {
            if (TDocumentPreview *preview = previewOf(FForm->ActiveDocument()))
                preview->btn_preview()->click();
        });
    }
    if (QAction *run = FForm->Binder()->Items(cmd::MenuItemRunDebugParameters).value(0)) {
        FForm->Binder()->Bind(run, this, [this] {
            if (TDocumentPreview *preview = previewOf(FForm->ActiveDocument())) {
                // Messages of an earlier run must not send this one back to the editor.
                FForm->Host().Tools->ClearPhpMessages();
                preview->RunPhpScript(TMainForm::ptInternal, true);
            }
        });
    }

    // The Page View items click the active document's view buttons.
    using TButton = QToolButton *(TDocumentPreview::*)();
    for (const auto &[item, button] :
         {std::pair<const char *, TButton>{cmd::btnPageViewEdit, &TDocumentPreview::btn_edit},
          {cmd::btnPageViewPHP, &TDocumentPreview::btn_preview},
          {cmd::btnPageViewHTML, &TDocumentPreview::btn_internalpreview},
          {cmd::btnPageViewLocalhost, &TDocumentPreview::btn_localhost}}) {
        QAction *action = FForm->Binder()->Items(item).value(0);
        if (!action)
            continue;
        FForm->Binder()->Bind(action, this, [this, button] {
            if (TDocumentPreview *preview = previewOf(FForm->ActiveDocument()))
                (preview->*button)()->click();
        });
    }
}

void TMainPreview::RunPhpScript(TMainForm::TPreviewTarget target)
{
    if (TDocumentPreview *preview = previewOf(FForm->ActiveDocument()))
        preview->RunPhpScript(target);
}

void TMainPreview::PreviewInBrowser(TMainForm::TPreviewTarget target)
{
    if (TDocumentPreview *preview = previewOf(FForm->ActiveDocument()))
        preview->PreviewInBrowser(target);
}

void TMainPreview::HighlightInBrowser(QWidget *browser, const QString &text)
{
    if (!browser || text.isEmpty())
        return;
    // The text reaches the page as a JSON string literal; every match in the body's text nodes is
    // wrapped in a highlight span, letter case ignored.
    const QString literal = QString::fromUtf8(
        QJsonDocument::fromVariant(QVariantList{text}).toJson(QJsonDocument::Compact));
    const QString script = QStringLiteral(R"((function(){
var needle = %1[0].toLowerCase(); if (!document.body || !needle) return 0;
var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, null);
var nodes = []; while (walker.nextNode()) nodes.push(walker.currentNode);
var count = 0, first = null;
nodes.forEach(function(node) {
  var p = node.parentNode; if (!p || p.nodeName == 'SCRIPT' || p.nodeName == 'STYLE') return;
  var rest = node;
  for (;;) {
    var at = rest.nodeValue.toLowerCase().indexOf(needle); if (at < 0) break;
    var match = rest.splitText(at); rest = match.splitText(needle.length);
    var span = document.createElement('span');
    span.setAttribute('style', 'background-color: yellow; font-weight: bolder;');
    match.parentNode.replaceChild(span, match); span.appendChild(match);
    if (!first) first = span; ++count;
  }
});
if (first) first.scrollIntoView();
return count; })())")
                               .arg(literal);
    BrowserEngine()->RunJavaScript(browser, script);
}

QString TMainPreview::BrowserExecutable(TMainForm::TPreviewTarget target) const
{
    const char *key = browserSetting(target);
    if (!key)
        return {};
    const QString path = FForm->Settings().Text(QLatin1String(key)).trimmed();
    if (path.isEmpty())
        return {};
    if (!path.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(path);
    return QFileInfo(path).isFile() ? path : QString();
}

bool TMainPreview::StartBrowser(TMainForm::TPreviewTarget target, const QStringList &arguments)
{
    const QString program = BrowserExecutable(target);
    if (program.isEmpty() || !QProcess::startDetached(program, arguments)) {
        QMessageBox::critical(FForm, FForm->windowTitle(), TfrmConstants::Text(TMsg::lblNoBrowser));
        ShowPreferencesPage(QStringLiteral("browsers"));
        return false;
    }
    return true;
}

void TMainPreview::ShowPreferencesPage(const QString &page)
{
    // The preferences dialog opens on the page named by the item's property.
    if (QAction *preferences = FForm->findChild<QAction *>(cmd::MenuItemOptionsPreferences)) {
        preferences->setProperty("tvPage", page);
        preferences->trigger();
        preferences->setProperty("tvPage", QVariant());
    }
}
