/*
 * Creates the named actions that hold the program's keyboard shortcuts and supplies the tables
 * that say which items receive them. The constructor makes one action for each distinct source
 * name in the copy table, adds those for search and completion, and then gives them the shipped
 * keys. Menu and toolbar items are not touched here: the copying is left to whoever takes the rows
 * from CopyTable or the pairs from SearchActionSources. Names are the only link between the tables
 * and the actions, so a name has to be spelled alike, in the same case, wherever it appears.
 */
#include "shell/ui/mainform/uMainActions.h"

#include <QAction>
#include <QCoreApplication>

namespace {

// One row of the shipped keys. Rows are matched by name, not by position, so their order matters
// only if an action appears twice: DefaultShortcut would then return the upper row.
struct TDefaultShortcut
{
    const char *action;
    // Key text in Qt's portable form, modifiers first and joined by plus signs, as in
    // Ctrl+Shift+S. It goes through keyFromTable, so Enter after a plus sign means the main key,
    // not the one on the keypad.
    const char *key;
};

// The copy table: each menu or toolbar item and the action whose shortcut it receives, in the
// order of copying.
const TShortcutCopyRow kShortcutCopyTable[] = {
    {"btn_new_file", "aNew"},
    {"MenuItemFileOpen", "aOpen"},
    {"MenuItemFileSave", "aSave"},
    {"MenuItemFileSaveAs", "aSaveAs"},
    {"MenuItemFileSaveAll", "aSaveAll"},
    {"MenuItemFileClose", "aClose"},
    {"MenuItemFileCloseAll", "aCloseAll"},
    {"btn_duplicate", "aDuplicate"},
    {"MenuItemFileRevert", "aRevert"},
    {"MenuItemFileRename", "aRename"},
    {"MenuItemFilePrint", "aPrint"},
    {"MenuItemFileExportHTML", "aExportHTML"},
    {"MenuItemFileExportRTF", "aExportRTF"},
    {"MenuItemFileExportLATEX", "aExportLaTex"},
    {"MenuItemFileExit", "aExit"},
    {"MenuItemEditUndo", "aUndo"},
    {"MenuItemEditRedo", "aRedo"},
    {"MenuItemEditCut", "aCut"},
    {"MenuItemEditCopy", "aCopy"},
    {"MenuItemEditSelectAll", "aSelectAll"},
    {"MenuItemEditWordwrap", "aWordwrap"},
    {"MenuItemEditDeleteLine", "aDeleteLine"},
    {"MenuItemEditDeleteEOL", "aDeleteEOL"},
    {"MenuItemEditGoToLine", "aGotoLine"},
    {"btn_declaration_file_all", "aFileDeclarations"},
    {"btn_declaration_file_functions", "aFileDeclarationsFunctions"},
    {"btn_declaration_file_classes", "aFileDeclarationsClassesInterfaces"},
    {"btn_declaration_file_constants", "aFileDeclarationsConstants"},
    {"btn_declaration_file_variables", "aFileDeclarationsVariables"},
    {"btn_declaration_project_all", "aProjectDeclarations"},
    {"btn_declaration_project_functions", "aProjectDeclarationsFunctions"},
    {"btn_declaration_project_classes", "aProjectDeclarationsClassesInterfaces"},
    {"btn_declaration_project_constants", "aProjectDeclarationsConstants"},
    {"btn_declaration_project_variables", "aProjectDeclarationsVariables"},
    {"btn_declaration_next", "aDeclarationNext"},
    {"btn_declaration_previous", "aDeclarationPrevious"},
    {"itemTabDocumentTreeview", "aPanelCodeExplorer"},
    {"itemTabCodeLib", "aPanelCodeLib"},
    {"itemTabSnippets", "aPanelCodeSnippet"},
    {"itemTabFileBrowser", "aPanelFileBrowser"},
    {"itemTabProject", "aPanelProject"},
    {"itemTabTemplate", "aPanelTemplates"},
    {"itemTabDB", "aPanelDB"},
    {"btnPageViewEdit", "aPageEdit"},
    {"btnPageViewHTML", "aPageHTML"},
    {"btnPageViewPHP", "aPageDebug"},
    {"btnPageViewDebug", "aPageXdebug"},
    {"btnPageViewLocalhost", "aPageLocalhost"},
    {"MenuItemViewPHPManual", "aDockPHPManual"},
    {"MenuItemViewToDo", "aDockTodo"},
    {"MenuItemViewBug", "aDockBug"},
    {"MenuItemViewInsideToDo", "aDockInlineTodo"},
    {"MenuItemViewInsideBug", "aDockInlineBug"},
    {"MenuItemViewSearchResult", "aDockSearchResult"},
    {"MenuItemViewFTP", "aDockFTP"},
    {"MenuItemViewDatabase", "aDockDB"},
    {"MenuItemFileBrowserSnapshots", "aDockFileBrowserSnapshots"},
    {"MenuItemViewProjectsOverview", "aDockProjectOverview"},
    {"MenuItemViewSyntaxCheck", "aDockSyntaxCheck"},
    {"btn_application_manager", "aApplicationManager"},
    {"MenuItemEditSelectBrace", "aSelectMatchingTag"},
    {"MenuItemEditJumpBrace", "aFindMatchingTag"},
    {"MenuItemEditRemoveEmptyLines", "aRemoveEmptyLines"},
    {"MenuItemAutoCorrect", "aAutoCorrect"},
    {"btn_dateandtime", "aDateTime"},
    {"btn_ftp", "aFTPex"},
    {"btn_textdiff", "aTextDiff"},
    {"MenuItemOptionsPreferences", "aPreferences"},
    {"btn_item_php_linecomment", "aComment"},
    {"btn_item_php_lineuncomment", "aUnComment"},
    {"btn_item_php_linecommentremove", "aRemoveComment"},
    {"btnPhpdoc", "aPhpDocumentorWizard"},
    {"btnPhpdoc_extract_class", "aClassDocumentation"},
    {"btnPhpdoc_extract_function", "aFunctionDocumentation"},
    {"btnPhpdoc_extract_simplefunction", "aSimpleFunctionDocumentation"},
    {"btnPhpdoc_extract_all_class", "aClassDocumentationAll"},
    {"btnPhpdoc_extract_all_function", "aFunctionDocumentationAll"},
    {"btnPhpdoc_extract_all_simple_function", "aSimpleFunctionDocumentationAll"},
    {"btnPhpdoc_extract_all_class_allfiles", "aClassDocumentationFiles"},
    {"btnPhpdoc_extract_all_function_allfiles", "aFunctionDocumentationFiles"},
    {"btnPhpdoc_extract_all_simple_function_allfiles", "aSimpleFunctionDocumentationFiles"},
    {"btn_cb_current", "aBeutifyFile"},
    {"btn_cb_all", "aBeutifyAll"},
    {"btnHyperLink", "aHyperlink"},
    {"btnImage", "aImage"},
    {"btnTable", "aTable"},
    {"btnList", "aList"},
    {"btnFlash", "aFlash"},
    {"btnMeta", "aMeta"},
    {"btnChar", "aChar"},
    {"btnForm", "aForm"},
    {"btnTextbox", "aFormTextbox"},
    {"btnTextarea", "aFormTextarea"},
    {"btnPassword", "aFormPassword"},
    {"btnFileupload", "aFormFileupload"},
    {"btnButton", "aFormPushButton"},
    {"btnSubmit", "aFormSubmit"},
    {"btnReset", "aFormReset"},
    {"btnImageButton", "aFormImage"},
    {"btnRadio", "aFormRadio"},
    {"btnCheckbox", "aFormCheckbox"},
    {"btnDropdown", "aFormDropdown"},
    {"btnHidden", "aFormHidden"},
    {"btnTidyStandard", "aTidyStandard"},
    {"btnTidyUpgradeToCSS2", "aTidyUpgradeToCSS2"},
    {"btnTidyUpgradeToXHTML", "aTidyUpgradeToXHTML"},
    {"btnTidyUpgradeToXML", "aTidyUpgradeToXML"},
    {"MenuItemRunDebug", "aDebug"},
    {"MenuItemRunDebugParameters", "aDebugParameters"},
    {"btn_SyntaxCheck", "aSyntaxCheck"},
    {"btnProjectManager", "aProject"},
    {"btnProjectParse", "aProjectReparse"},
    {"btnProjectUnload", "aProjectUnload"},
    {"btn_item_font_editor", "aFont"},
    {"btn_item_bold", "aBold"},
    {"btn_item_italic", "aItalic"},
    {"btn_item_underline", "aUnderline"},
    {"btn_item_strikeout", "aStrike"},
    {"btn_item_leftalign", "aLeft"},
    {"btn_item_centeralign", "aCenter"},
    {"btn_item_rightalign", "aRight"},
    {"btn_item_justifyalign", "aJustify"},
    {"btn_item_newline", "aNewLine"},
    {"btn_item_breakline", "aBreakLine"},
    {"btn_item_nonbreakingspace", "aNonBreak"},
    {"btn_indent", "aIndent"},
    {"btn_unindent", "aUnindent"},
    {"btn_item_heading1", "aHeading1"},
    {"btn_item_heading2", "aHeading2"},
    {"btn_item_heading3", "aHeading3"},
    {"btn_item_heading4", "aHeading4"},
    {"btn_item_heading5", "aHeading5"},
    {"btn_item_heading6", "aHeading6"},
    {"btn_item_letterspacing100", "aLetterSpace100"},
    {"btn_item_letterspacing150", "aLetterSpace150"},
    {"btn_item_letterspacing200", "aLetterSpace200"},
    {"btn_item_sub", "aSubscript"},
    {"btn_item_sup", "aSuperScript"},
    {"btn_item_horizontalline", "aHorizontalLine"},
    {"btn_item_morecolors", "aMoreColors"},
    {"btn_item_colorpicker", "aColorPicker"},
    {"btn_bookmark_prev", "aBookmarkPrev"},
    {"btn_bookmark_next", "aBookmarkNext"},
    {"T0", "aBookmarkToogle0"},
    {"T1", "aBookmarkToogle1"},
    {"T2", "aBookmarkToogle2"},
    {"T3", "aBookmarkToogle3"},
    {"T4", "aBookmarkToogle4"},
    {"T5", "aBookmarkToogle5"},
    {"T6", "aBookmarkToogle6"},
    {"T7", "aBookmarkToogle7"},
    {"T8", "aBookmarkToogle8"},
    {"T9", "aBookmarkToogle9"},
    {"G0", "aBookmarkGoto0"},
    {"G1", "aBookmarkGoto1"},
    {"G2", "aBookmarkGoto2"},
    {"G3", "aBookmarkGoto3"},
    {"G4", "aBookmarkGoto4"},
    {"G5", "aBookmarkGoto5"},
    {"G6", "aBookmarkGoto6"},
    {"G7", "aBookmarkGoto7"},
    {"G8", "aBookmarkGoto8"},
    {"G9", "aBookmarkGoto9"},
    {"btnWebSearch", "aSearchWeb"},
    {"btn_websearch_php", "aSearchPHP"},
    {"btn_websearch_google", "aSearchGoogle"},
    {"btn_websearch_live", "aSearchLive"},
    {"btn_websearch_yahoo", "aSearchYahoo"},
    {"btn_websearch_altavista", "aSearchAltervista"},
    {"btn_websearch_wikipedia", "aSearchWikipedia"},
    {"btn_websearch_koders", "aSearchKoders"},
    {"btn_newfile_php", "aNewPHP"},
    {"btn_newfile_html", "aNewHTML"},
    {"btn_newfile_css", "aNewCSS"},
    {"btn_newfile_xml", "aNewXML"},
    {"btn_newfile_js", "aNewJS"},
    {"btn_newfile_vb", "aNewVB"},
    {"btn_newfile_sql", "aNewSQL"},
    {"btn_newfile_perl", "aNewPerl"},
    {"btn_newfile_java", "aNewJava"},
    {"btn_newfile_csharp", "aNewCSharp"},
    {"btn_newfile_python", "aNewPython"},
    {"btn_newfile_ruby", "aNewRuby"},
    {"btn_newfile_none", "aNewNone"},
    {"btn_newfile_smarty", "aNewSmarty"},
    {"btn_svn_add", "aSvnAdd"},
    {"btn_svn_commit", "aSvnCommit"},
    {"btn_svn_commitfile", "aSvnCommitFile"},
    {"btn_svn_update", "aSvnUpdate"},
    {"btn_svn_updatefile", "aSvnUpdateFile"},
    {"btn_svn_merge", "aSvnDiff"},
    {"btn_svn_revert", "aSvnRevert"},
    {"MenuItemWindowPrevious", "aWindowPrevious"},
    {"MenuItemWindowNext", "aWindowNext"},
    {"MenuItemWindowTileHorizontal", "aWindowTileH"},
    {"MenuItemWindowTileVertical", "aWindowTileV"},
    {"MenuItemWindowCascade", "aWindowCasade"},
    {"MenuItemWindowArrangeIcons", "aWindowArrangeIcons"},
    {"MenuItemWindowMinimizeAll", "aWindowMin"},
    {"MenuItemWindowMaxAll", "aWindowMax"},
    {"btn_open_from_ftp", "aFTP"},
    {"btn_tools_ftp", "aFTP"},
    {"btnListNumbered", "aListNumbered"},
    {"btnListBulleted", "aListBulleted"},
    {"btn_select_file", "aListFiles"},
    {"btn_project_files", "aListProjectFiles"},
    {"btnProjectFiles", "aListProjectFiles"},
    {"btn_menu_ftp_copy_file", "aFTPCopyFile"},
    {"btn_menu_ftp_upload_file", "aFTPUploadFile"},
    {"btn_menu_ftp_upload_folder", "aFTPUploadFolder"},
    {"btn_menu_ftp_upload_project", "aFTPUploadProject"},
    {"MenuItemEditDuplicateLine", "aDuplicateLine"},
    {"MenuItemEditCaseSelUppercase", "aCaseSelUppercase"},
    {"MenuItemEditCaseSelLowercase", "aCaseSelLowercase"},
    {"MenuItemEditCapFirstLetterSel", "aCaseSelCapitalize"},
    {"btn_case_sel_html_uppercase", "aCaseSelTagsUppercase"},
    {"btn_case_sel_html_lowercase", "aCaseSelTagsLowercase"},
    {"MenuItemEditCaseUppercase", "aCaseUppercase"},
    {"MenuItemEditCaseLowercase", "aCaseLowercase"},
    {"MenuItemEditCapFirstLetterAll", "aCaseCapitalize"},
    {"btn_case_all_html_uppercase", "aCaseTagsUppercase"},
    {"btn_case_all_html_lowercase", "aCaseTagsLowercase"},
    {"MenuItemViewDebug", "aDockDebugPHP"},
    {"MenuItemViewDebugDoc", "aDockDebugPhpDoc"},
    {"MenuItemViewDebugTidy", "aDockDebugHTML"},
    {"MenuItemViewXdebugBreakpoints", "aDockXdebugBreakpoints"},
    {"MenuItemViewXdebugCallstack", "aDockXdebugCallstack"},
    {"MenuItemViewXdebugEvaluate", "aDockXdebugEvaluate"},
    {"MenuItemViewXdebugWatches", "aDockXdebugWatches"},
    {"MenuItemViewXdebugContextVariables", "aDockXdebugContextVariables"},
    {"MenuItemViewXdebugEventLog", "aDockXdebugEventLog"},
    {"btn_xdebug_debug_with_parameters", "acDebugXParameters"},
    {"btn_item_php_blockcomment", "aCommentBlock"},
    {"btn_item_php_linecomment2", "aComment2"},
    {"btn_item_insertion", "aHTMLIns"},
    {"btn_item_emphasis", "aHTMLEm"},
    {"btn_item_strong", "aHTMLStrong"},
    {"btn_item_HtmlComment", "aHtmlComment"},
    {"btnEscapeDoubleQuotes", "aEscapeDoubleQuotes"},
    {"btnEscapeSingleQuotes", "aEscapeSingleQuotes"},
    {"btnEscapeDoubleQuotesExtended", "aEscapeDoubleQuotesExtended"},
    {"btnEscapeSingleQuotesExtended", "aEscapeSingleQuotesExtended"},
    {"btnConvertToPHP1", "aConvertToPhpPrintDouble"},
    {"btnConvertToPHP2", "aConvertToPhpPrintSingle"},
    {"btnConvertToPHP3", "aConvertToPhpEchoDouble"},
    {"btnConvertToPHP4", "aConvertToPhpEchoSingle"},
    {"btnConvertToPHP5", "aConvertToPhpDouble"},
    {"btnConvertToPHP6", "aConvertToPhpSingle"},
    {"btnConvertToPHP7", "aConvertToPhpLinefeedSingle"},
    {"btnConvertToPHP8", "aConvertToPhpReturnDouble"},
    // Its own action: sharing one with the escape command would give one key two meanings.
    {"btnConvertToPHP9", "aConvertToPhpReturnDoubleCR"},
    {"btnConvertToPHP10", "aConvertToPhpReturnSingle"},
    {"btnConvertToPHP11", "aConvertToPhpTabDouble"},
    {"btnConvertToPHP12", "aConvertToPhpTabSingle"},
};

// The shipped shortcuts of the source actions; every other source action has none.
const TDefaultShortcut kDefaultShortcuts[] = {
    {"aNew", "Ctrl+N"},
    {"aOpen", "Ctrl+O"},
    {"aSave", "Ctrl+S"},
    {"aSaveAs", "Ctrl+Shift+S"},
    {"aSaveAll", "F12"},
    {"aClose", "Ctrl+W"},
    {"aPrint", "Ctrl+P"},
    {"aExit", "Alt+F4"},
    {"aUndo", "Ctrl+Z"},
    {"aRedo", "Ctrl+Y"},
    {"aCut", "Ctrl+X"},
    {"aCopy", "Ctrl+C"},
    {"aSelectAll", "Ctrl+A"},
    {"aWordwrap", "Ctrl+R"},
    {"aGotoLine", "Ctrl+Shift+G"},
    {"aFileDeclarations", "Alt+G"},
    {"aProjectDeclarations", "Ctrl+G"},
    {"aDeclarationNext", "Alt+Down"},
    {"aDeclarationPrevious", "Alt+Up"},
    {"aPageEdit", "Shift+F1"},
    {"aPageHTML", "Shift+F3"},
    {"aPageDebug", "Shift+F2"},
    {"aPageLocalhost", "Shift+F4"},
    {"aApplicationManager", "Ctrl+K"},
    {"aSelectMatchingTag", "Ctrl+Alt+Right"},
    {"aFindMatchingTag", "Ctrl+Alt+Left"},
    {"aTextDiff", "Ctrl+Shift+T"},
    {"aPreferences", "Ctrl+E"},
    {"aComment", "Ctrl+L"},
    {"aUnComment", "Ctrl+Shift+L"},
    {"aClassDocumentation", "Ctrl+Shift+C"},
    {"aFunctionDocumentation", "Ctrl+Shift+D"},
    {"aBeutifyFile", "Ctrl+Shift+F1"},
    {"aDebug", "Alt+F9"},
    {"aDebugParameters", "Shift+F9"},
    {"aSyntaxCheck", "Ctrl+F9"},
    {"aProject", "F11"},
    {"aBold", "Ctrl+B"},
    {"aItalic", "Ctrl+I"},
    {"aUnderline", "Ctrl+U"},
    {"aBreakLine", "Alt+Enter"},
    {"aMoreColors", "Ctrl+Alt+C"},
    {"aBookmarkToogle0", "Ctrl+Shift+0"},
    {"aBookmarkToogle1", "Ctrl+Shift+1"},
    {"aBookmarkToogle2", "Ctrl+Shift+2"},
    {"aBookmarkToogle3", "Ctrl+Shift+3"},
    {"aBookmarkToogle4", "Ctrl+Shift+4"},
    {"aBookmarkToogle5", "Ctrl+Shift+5"},
    {"aBookmarkToogle6", "Ctrl+Shift+6"},
    {"aBookmarkToogle7", "Ctrl+Shift+7"},
    {"aBookmarkToogle8", "Ctrl+Shift+8"},
    {"aBookmarkToogle9", "Ctrl+Shift+9"},
    {"aBookmarkGoto0", "Ctrl+0"},
    {"aBookmarkGoto1", "Ctrl+1"},
    {"aBookmarkGoto2", "Ctrl+2"},
    {"aBookmarkGoto3", "Ctrl+3"},
    {"aBookmarkGoto4", "Ctrl+4"},
    {"aBookmarkGoto5", "Ctrl+5"},
    {"aBookmarkGoto6", "Ctrl+6"},
    {"aBookmarkGoto7", "Ctrl+7"},
    {"aBookmarkGoto8", "Ctrl+8"},
    {"aBookmarkGoto9", "Ctrl+9"},
    {"aListFiles", "Ctrl+Alt+O"},
    {"aListProjectFiles", "Ctrl+Shift+O"},
    {"aFind", "Ctrl+F"},
    {"aFindNext", "F3"},
    {"aFindPrevious", "Shift+F3"},
    {"aAutoCompletion", "Ctrl+J"},
};

// Actions that feed the search commands and the editors' completion key, with their captions.
struct TExtraAction
{
    // Serves both as the object name and as the key in FByName. SearchActionSources and the
    // shipped keys repeat it, so a rename has to be made there too.
    const char *name;
    // English source text. QT_TRANSLATE_NOOP only marks it for the translation tools and leaves
    // the string as it is; the constructor translates it with tr, which looks in the context
    // TMainActions, so the context written in the table has to stay equal to the class name.
    const char *caption;
};
// None of these is a source in the copy table, so without this list they would not be created, and
// shipped keys such as Ctrl+F and Ctrl+J would have no action to sit on.
const TExtraAction kExtraActions[] = {
    {"aFind", QT_TRANSLATE_NOOP("TMainActions", "Find")},
    {"aFindNext", QT_TRANSLATE_NOOP("TMainActions", "Find Next")},
    {"aFindPrevious", QT_TRANSLATE_NOOP("TMainActions", "Find Previous")},
    {"aAutoCompletion", QT_TRANSLATE_NOOP("TMainActions", "Code Completion")},
};

// Key names as the shipped table writes them; the main Enter key is Return here.
QKeySequence keyFromTable(const char *text)
{
    QString key = QString::fromLatin1(text);
    // Qt's portable text calls the keypad key Enter and the main one Return. The plus sign is part
    // of the test, so only a combination is rewritten: a bare Enter would stay the keypad key.
    if (key.endsWith(QLatin1String("+Enter")))
        key.replace(key.size() - 5, 5, QStringLiteral("Return"));
    // PortableText reads the same key names whatever the language of the user interface;
    // NativeText would expect translated modifier names.
    return QKeySequence::fromString(key, QKeySequence::PortableText);
}

} // namespace

// Works in three steps whose order matters: the copy table's sources, then the extra actions with
// their captions, then the shortcuts for all of them. Each action belongs to this object and is
// deleted with it. The constructor adds them to no widget, and Qt fires an action's shortcut only
// through an object the action has been added to, so at this stage they merely store keys.
TMainActions::TMainActions(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("MainActions"));
    // Creates and files an action, unless the name is known already. The two containers hold the
    // same actions and have to be filled together: FActions keeps them in order of creation for
    // going through them all, FByName finds one by its name.
    auto add = [this](const QString &name) {
        // Two items may share one source: aFTP and aListProjectFiles each stand in two rows. The
        // second row must not make a second action, since it would replace the first in FByName
        // and leave two actions of one name in FActions.
        if (FByName.contains(name))
            return;
        auto *action = new QAction(this);
        // ResetShortcuts looks up the shipped key by this object name, so an action renamed later
        // would lose its shortcut at the next reset.
        action->setObjectName(name);
        FActions.append(action);
        FByName.insert(name, action);
    };
    for (const TShortcutCopyRow &row : kShortcutCopyTable)
        add(QString::fromLatin1(row.source));
    for (const TExtraAction &extra : kExtraActions) {
        add(QString::fromLatin1(extra.name));
        // The add step returns nothing and may have skipped a known name, so the action is fetched
        // by name afterwards. Either way the entry exists, which is why the pointer is used
        // without a test. The caption is translated at this moment and does not follow a later
        // change of language by itself.
        FByName.value(QString::fromLatin1(extra.name))->setText(tr(extra.caption));
    }
    // Last, because it goes through FActions: an action added after it would stay without its
    // shipped key until the next reset.
    ResetShortcuts();
}

// Puts each action back to its shipped key, discarding whatever was set in between. An action
// without a row in the default table is not skipped: DefaultShortcut returns an empty sequence for
// it, and setting that removes any shortcut it had been given.
void TMainActions::ResetShortcuts()
{
    for (QAction *action : std::as_const(FActions))
        action->setShortcut(DefaultShortcut(action->objectName()));
}

QList<TShortcutCopyRow> TMainActions::CopyTable()
{
    // The list is built anew on each call from the constant array, so a caller may sort or trim
    // its copy without changing the table. The order of the rows is kept, and a source that feeds
    // two items turns up twice.
    return QList<TShortcutCopyRow>(std::begin(kShortcutCopyTable), std::end(kShortcutCopyTable));
}

// Returns the shipped key, not the one the action carries now. The rows are searched from the top
// and the name must match exactly: aGotoLine leads to Ctrl+Shift+G, and aBreakLine to Alt+Return
// after keyFromTable has rewritten its Alt+Enter. It reads nothing but the constant table, so the
// answer does not depend on which actions exist.
QKeySequence TMainActions::DefaultShortcut(const QString &actionName)
{
    for (const TDefaultShortcut &row : kDefaultShortcuts) {
        if (actionName == QLatin1String(row.action))
            return keyFromTable(row.key);
    }
    // An empty sequence is the normal answer for a source without a shipped key, such as aRevert.
    // A misspelled name gets the same answer, so the two cases cannot be told apart.
    return {};
}

// Pairs each search command with the action that supplies its key: the command comes first, the
// source second. These pairs are kept apart from the copy table, so code that walks only CopyTable
// misses them. For acSearchNext the source is aFindNext, whose row in the shipped keys gives F3.
// The second names have to match kExtraActions, or no action of that name would exist.
QList<QPair<QString, QString>> TMainActions::SearchActionSources()
{
    return {{QStringLiteral("acSearchReplace"), QStringLiteral("aFind")},
            {QStringLiteral("acSearchNext"), QStringLiteral("aFindNext")},
            {QStringLiteral("acSearchPrev"), QStringLiteral("aFindPrevious")}};
}
