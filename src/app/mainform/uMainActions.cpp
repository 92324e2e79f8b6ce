/*
 * Holds the tables that tie menu and toolbar items to command actions and those actions to their
 * keys, and makes one QAction per command from them. The constructor walks the copy table, then
 * the extra actions, and at the end sets the shipped keys through the same look-up that a later
 * reset uses. TMainMenus works with the results: it gives actions without a text the caption of
 * their item, and copies each action's current key onto the items of its rows. The tables refer to
 * actions by name alone, so their names have to agree.
 */
#include "app/mainform/uMainActions.h"

#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>

namespace {

// A row of two tables, the main keys and the further keys. Both fields point at string constants
// that live as long as the program, so the rows and the hash built from them can keep bare
// pointers. A row whose name matches no source action has no effect, because these tables are
// searched by action name and make no actions themselves.
struct TDefaultShortcut
{
    // Matched exactly, case included, against the object name of an action, so it should be the
    // same constant that the copy table or the extra actions use.
    const char *action;
    // Portable key text such as "Ctrl+Shift+S", in English whatever the interface language;
    // keyFromTable turns it into a key sequence.
    const char *key;
};

// The copy table: each menu or toolbar item and the action whose shortcut it receives, in the
// order of copying.
const TShortcutCopyRow kShortcutCopyTable[] = {
    {cmd::btn_new_file, cmd::aNew},
    {cmd::MenuItemFileOpen, cmd::aOpen},
    {cmd::MenuItemFileSave, cmd::aSave},
    {cmd::MenuItemFileSaveAs, cmd::aSaveAs},
    {cmd::MenuItemFileSaveAll, cmd::aSaveAll},
    {cmd::MenuItemFileClose, cmd::aClose},
    {cmd::MenuItemFileCloseAll, cmd::aCloseAll},
    {cmd::btn_duplicate, cmd::aDuplicate},
    {cmd::MenuItemFileRevert, cmd::aRevert},
    {cmd::MenuItemFileRename, cmd::aRename},
    {cmd::MenuItemFilePrint, cmd::aPrint},
    {cmd::MenuItemFileExportHTML, cmd::aExportHTML},
    {cmd::MenuItemFileExportRTF, cmd::aExportRTF},
    {cmd::MenuItemFileExportLATEX, cmd::aExportLaTex},
    {cmd::MenuItemFileExit, cmd::aExit},
    {cmd::MenuItemEditUndo, cmd::aUndo},
    {cmd::MenuItemEditRedo, cmd::aRedo},
    {cmd::MenuItemEditCut, cmd::aCut},
    {cmd::MenuItemEditCopy, cmd::aCopy},
    {cmd::MenuItemEditSelectAll, cmd::aSelectAll},
    {cmd::MenuItemEditWordwrap, cmd::aWordwrap},
    {cmd::MenuItemEditDeleteLine, cmd::aDeleteLine},
    {cmd::MenuItemEditDeleteEOL, cmd::aDeleteEOL},
    {cmd::MenuItemEditGoToLine, cmd::aGotoLine},
    {cmd::btn_declaration_file_all, cmd::aFileDeclarations},
    {cmd::btn_declaration_file_functions, cmd::aFileDeclarationsFunctions},
    {cmd::btn_declaration_file_classes, cmd::aFileDeclarationsClassesInterfaces},
    {cmd::btn_declaration_file_constants, cmd::aFileDeclarationsConstants},
    {cmd::btn_declaration_file_variables, cmd::aFileDeclarationsVariables},
    {cmd::btn_declaration_project_all, cmd::aProjectDeclarations},
    {cmd::btn_declaration_project_functions, cmd::aProjectDeclarationsFunctions},
    {cmd::btn_declaration_project_classes, cmd::aProjectDeclarationsClassesInterfaces},
    {cmd::btn_declaration_project_constants, cmd::aProjectDeclarationsConstants},
    {cmd::btn_declaration_project_variables, cmd::aProjectDeclarationsVariables},
    {cmd::btn_declaration_next, cmd::aDeclarationNext},
    {cmd::btn_declaration_previous, cmd::aDeclarationPrevious},
    {cmd::itemTabDocumentTreeview, cmd::aPanelCodeExplorer},
    {cmd::itemTabCodeLib, cmd::aPanelCodeLib},
    {cmd::itemTabSnippets, cmd::aPanelCodeSnippet},
    {cmd::itemTabFileBrowser, cmd::aPanelFileBrowser},
    {cmd::itemTabProject, cmd::aPanelProject},
    {cmd::itemTabTemplate, cmd::aPanelTemplates},
    {cmd::itemTabDB, cmd::aPanelDB},
    {cmd::btnPageViewEdit, cmd::aPageEdit},
    {cmd::btnPageViewHTML, cmd::aPageHTML},
    {cmd::btnPageViewPHP, cmd::aPageDebug},
    {cmd::btnPageViewDebug, cmd::aPageXdebug},
    {cmd::btnPageViewLocalhost, cmd::aPageLocalhost},
    {cmd::MenuItemViewPHPManual, cmd::aDockPHPManual},
    {cmd::MenuItemViewToDo, cmd::aDockTodo},
    {cmd::MenuItemViewBug, cmd::aDockBug},
    {cmd::MenuItemViewInsideToDo, cmd::aDockInlineTodo},
    {cmd::MenuItemViewInsideBug, cmd::aDockInlineBug},
    {cmd::MenuItemViewSearchResult, cmd::aDockSearchResult},
    {cmd::MenuItemViewFTP, cmd::aDockFTP},
    {cmd::MenuItemViewDatabase, cmd::aDockDB},
    {cmd::MenuItemFileBrowserSnapshots, cmd::aDockFileBrowserSnapshots},
    {cmd::MenuItemViewProjectsOverview, cmd::aDockProjectOverview},
    {cmd::MenuItemViewSyntaxCheck, cmd::aDockSyntaxCheck},
    {cmd::btn_application_manager, cmd::aApplicationManager},
    {cmd::MenuItemEditSelectBrace, cmd::aSelectMatchingTag},
    {cmd::MenuItemEditJumpBrace, cmd::aFindMatchingTag},
    {cmd::MenuItemEditRemoveEmptyLines, cmd::aRemoveEmptyLines},
    {cmd::MenuItemAutoCorrect, cmd::aAutoCorrect},
    {cmd::btn_dateandtime, cmd::aDateTime},
    {cmd::btn_ftp, cmd::aFTPex},
    {cmd::btn_textdiff, cmd::aTextDiff},
    {cmd::MenuItemOptionsPreferences, cmd::aPreferences},
    {cmd::btn_item_php_linecomment, cmd::aComment},
    {cmd::btn_item_php_lineuncomment, cmd::aUnComment},
    {cmd::btn_item_php_linecommentremove, cmd::aRemoveComment},
    {cmd::btnPhpdoc, cmd::aPhpDocumentorWizard},
    {cmd::btnPhpdoc_extract_class, cmd::aClassDocumentation},
    {cmd::btnPhpdoc_extract_function, cmd::aFunctionDocumentation},
    {cmd::btnPhpdoc_extract_simplefunction, cmd::aSimpleFunctionDocumentation},
    {cmd::btnPhpdoc_extract_all_class, cmd::aClassDocumentationAll},
    {cmd::btnPhpdoc_extract_all_function, cmd::aFunctionDocumentationAll},
    {cmd::btnPhpdoc_extract_all_simple_function, cmd::aSimpleFunctionDocumentationAll},
    {cmd::btnPhpdoc_extract_all_class_allfiles, cmd::aClassDocumentationFiles},
    {cmd::btnPhpdoc_extract_all_function_allfiles, cmd::aFunctionDocumentationFiles},
    {cmd::btnPhpdoc_extract_all_simple_function_allfiles, cmd::aSimpleFunctionDocumentationFiles},
    {cmd::btn_cb_current, cmd::aBeutifyFile},
    {cmd::btn_cb_all, cmd::aBeutifyAll},
    {cmd::btnHyperLink, cmd::aHyperlink},
    {cmd::btnImage, cmd::aImage},
    {cmd::btnTable, cmd::aTable},
    {cmd::btnList, cmd::aList},
    {cmd::btnFlash, cmd::aFlash},
    {cmd::btnMeta, cmd::aMeta},
    {cmd::btnChar, cmd::aChar},
    {cmd::btnForm, cmd::aForm},
    {cmd::btnTextbox, cmd::aFormTextbox},
    {cmd::btnTextarea, cmd::aFormTextarea},
    {cmd::btnPassword, cmd::aFormPassword},
    {cmd::btnFileupload, cmd::aFormFileupload},
    {cmd::btnButton, cmd::aFormPushButton},
    {cmd::btnSubmit, cmd::aFormSubmit},
    {cmd::btnReset, cmd::aFormReset},
    {cmd::btnImageButton, cmd::aFormImage},
    {cmd::btnRadio, cmd::aFormRadio},
    {cmd::btnCheckbox, cmd::aFormCheckbox},
    {cmd::btnDropdown, cmd::aFormDropdown},
    {cmd::btnHidden, cmd::aFormHidden},
    {cmd::btnTidyStandard, cmd::aTidyStandard},
    {cmd::btnTidyUpgradeToCSS2, cmd::aTidyUpgradeToCSS2},
    {cmd::btnTidyUpgradeToXHTML, cmd::aTidyUpgradeToXHTML},
    {cmd::btnTidyUpgradeToXML, cmd::aTidyUpgradeToXML},
    {cmd::MenuItemRunDebug, cmd::aDebug},
    {cmd::MenuItemRunDebugParameters, cmd::aDebugParameters},
    {cmd::btn_SyntaxCheck, cmd::aSyntaxCheck},
    {cmd::btnProjectManager, cmd::aProject},
    {cmd::btnProjectParse, cmd::aProjectReparse},
    {cmd::btnProjectUnload, cmd::aProjectUnload},
    {cmd::btn_item_font_editor, cmd::aFont},
    {cmd::btn_item_bold, cmd::aBold},
    {cmd::btn_item_italic, cmd::aItalic},
    {cmd::btn_item_underline, cmd::aUnderline},
    {cmd::btn_item_strikeout, cmd::aStrike},
    {cmd::btn_item_leftalign, cmd::aLeft},
    {cmd::btn_item_centeralign, cmd::aCenter},
    {cmd::btn_item_rightalign, cmd::aRight},
    {cmd::btn_item_justifyalign, cmd::aJustify},
    {cmd::btn_item_newline, cmd::aNewLine},
    {cmd::btn_item_breakline, cmd::aBreakLine},
    {cmd::btn_item_nonbreakingspace, cmd::aNonBreak},
    {cmd::btn_indent, cmd::aIndent},
    {cmd::btn_unindent, cmd::aUnindent},
    {cmd::btn_item_heading1, cmd::aHeading1},
    {cmd::btn_item_heading2, cmd::aHeading2},
    {cmd::btn_item_heading3, cmd::aHeading3},
    {cmd::btn_item_heading4, cmd::aHeading4},
    {cmd::btn_item_heading5, cmd::aHeading5},
    {cmd::btn_item_heading6, cmd::aHeading6},
    {cmd::btn_item_letterspacing100, cmd::aLetterSpace100},
    {cmd::btn_item_letterspacing150, cmd::aLetterSpace150},
    {cmd::btn_item_letterspacing200, cmd::aLetterSpace200},
    {cmd::btn_item_sub, cmd::aSubscript},
    {cmd::btn_item_sup, cmd::aSuperScript},
    {cmd::btn_item_horizontalline, cmd::aHorizontalLine},
    {cmd::btn_item_morecolors, cmd::aMoreColors},
    {cmd::btn_item_colorpicker, cmd::aColorPicker},
    {cmd::btn_bookmark_prev, cmd::aBookmarkPrev},
    {cmd::btn_bookmark_next, cmd::aBookmarkNext},
    {cmd::T0, cmd::aBookmarkToogle0},
    {cmd::T1, cmd::aBookmarkToogle1},
    {cmd::T2, cmd::aBookmarkToogle2},
    {cmd::T3, cmd::aBookmarkToogle3},
    {cmd::T4, cmd::aBookmarkToogle4},
    {cmd::T5, cmd::aBookmarkToogle5},
    {cmd::T6, cmd::aBookmarkToogle6},
    {cmd::T7, cmd::aBookmarkToogle7},
    {cmd::T8, cmd::aBookmarkToogle8},
    {cmd::T9, cmd::aBookmarkToogle9},
    {cmd::G0, cmd::aBookmarkGoto0},
    {cmd::G1, cmd::aBookmarkGoto1},
    {cmd::G2, cmd::aBookmarkGoto2},
    {cmd::G3, cmd::aBookmarkGoto3},
    {cmd::G4, cmd::aBookmarkGoto4},
    {cmd::G5, cmd::aBookmarkGoto5},
    {cmd::G6, cmd::aBookmarkGoto6},
    {cmd::G7, cmd::aBookmarkGoto7},
    {cmd::G8, cmd::aBookmarkGoto8},
    {cmd::G9, cmd::aBookmarkGoto9},
    {cmd::btnWebSearch, cmd::aSearchWeb},
    {cmd::btn_websearch_php, cmd::aSearchPHP},
    {cmd::btn_websearch_google, cmd::aSearchGoogle},
    {cmd::btn_websearch_live, cmd::aSearchLive},
    {cmd::btn_websearch_yahoo, cmd::aSearchYahoo},
    {cmd::btn_websearch_altavista, cmd::aSearchAltervista},
    {cmd::btn_websearch_wikipedia, cmd::aSearchWikipedia},
    {cmd::btn_websearch_koders, cmd::aSearchKoders},
    {cmd::btn_newfile_php, cmd::aNewPHP},
    {cmd::btn_newfile_html, cmd::aNewHTML},
    {cmd::btn_newfile_css, cmd::aNewCSS},
    {cmd::btn_newfile_xml, cmd::aNewXML},
    {cmd::btn_newfile_js, cmd::aNewJS},
    {cmd::btn_newfile_vb, cmd::aNewVB},
    {cmd::btn_newfile_sql, cmd::aNewSQL},
    {cmd::btn_newfile_perl, cmd::aNewPerl},
    {cmd::btn_newfile_java, cmd::aNewJava},
    {cmd::btn_newfile_csharp, cmd::aNewCSharp},
    {cmd::btn_newfile_python, cmd::aNewPython},
    {cmd::btn_newfile_ruby, cmd::aNewRuby},
    {cmd::btn_newfile_none, cmd::aNewNone},
    {cmd::btn_newfile_smarty, cmd::aNewSmarty},
    {cmd::btn_svn_add, cmd::aSvnAdd},
    {cmd::btn_svn_commit, cmd::aSvnCommit},
    {cmd::btn_svn_commitfile, cmd::aSvnCommitFile},
    {cmd::btn_svn_update, cmd::aSvnUpdate},
    {cmd::btn_svn_updatefile, cmd::aSvnUpdateFile},
    {cmd::btn_svn_merge, cmd::aSvnDiff},
    {cmd::btn_svn_revert, cmd::aSvnRevert},
    {cmd::MenuItemWindowPrevious, cmd::aWindowPrevious},
    {cmd::MenuItemWindowNext, cmd::aWindowNext},
    {cmd::MenuItemWindowTileHorizontal, cmd::aWindowTileH},
    {cmd::MenuItemWindowTileVertical, cmd::aWindowTileV},
    {cmd::MenuItemWindowCascade, cmd::aWindowCasade},
    {cmd::MenuItemWindowArrangeIcons, cmd::aWindowArrangeIcons},
    {cmd::MenuItemWindowMinimizeAll, cmd::aWindowMin},
    {cmd::MenuItemWindowMaxAll, cmd::aWindowMax},
    {cmd::btn_open_from_ftp, cmd::aFTP},
    {cmd::btn_tools_ftp, cmd::aFTP},
    {cmd::btnListNumbered, cmd::aListNumbered},
    {cmd::btnListBulleted, cmd::aListBulleted},
    {cmd::btn_select_file, cmd::aListFiles},
    {cmd::btn_project_files, cmd::aListProjectFiles},
    {cmd::btnProjectFiles, cmd::aListProjectFiles},
    {cmd::btn_menu_ftp_copy_file, cmd::aFTPCopyFile},
    {cmd::btn_menu_ftp_upload_file, cmd::aFTPUploadFile},
    {cmd::btn_menu_ftp_upload_folder, cmd::aFTPUploadFolder},
    {cmd::btn_menu_ftp_upload_project, cmd::aFTPUploadProject},
    {cmd::MenuItemEditDuplicateLine, cmd::aDuplicateLine},
    {cmd::MenuItemEditCaseSelUppercase, cmd::aCaseSelUppercase},
    {cmd::MenuItemEditCaseSelLowercase, cmd::aCaseSelLowercase},
    {cmd::MenuItemEditCapFirstLetterSel, cmd::aCaseSelCapitalize},
    {cmd::btn_case_sel_html_uppercase, cmd::aCaseSelTagsUppercase},
    {cmd::btn_case_sel_html_lowercase, cmd::aCaseSelTagsLowercase},
    {cmd::MenuItemEditCaseUppercase, cmd::aCaseUppercase},
    {cmd::MenuItemEditCaseLowercase, cmd::aCaseLowercase},
    {cmd::MenuItemEditCapFirstLetterAll, cmd::aCaseCapitalize},
    {cmd::btn_case_all_html_uppercase, cmd::aCaseTagsUppercase},
    {cmd::btn_case_all_html_lowercase, cmd::aCaseTagsLowercase},
    {cmd::MenuItemViewDebug, cmd::aDockDebugPHP},
    {cmd::MenuItemViewDebugDoc, cmd::aDockDebugPhpDoc},
    {cmd::MenuItemViewDebugTidy, cmd::aDockDebugHTML},
    {cmd::MenuItemViewXdebugBreakpoints, cmd::aDockXdebugBreakpoints},
    {cmd::MenuItemViewXdebugCallstack, cmd::aDockXdebugCallstack},
    {cmd::MenuItemViewXdebugEvaluate, cmd::aDockXdebugEvaluate},
    {cmd::MenuItemViewXdebugWatches, cmd::aDockXdebugWatches},
    {cmd::MenuItemViewXdebugContextVariables, cmd::aDockXdebugContextVariables},
    {cmd::MenuItemViewXdebugEventLog, cmd::aDockXdebugEventLog},
    {cmd::btn_xdebug_debug_with_parameters, cmd::acDebugXParameters},
    {cmd::btn_item_php_blockcomment, cmd::aCommentBlock},
    {cmd::btn_item_php_linecomment2, cmd::aComment2},
    {cmd::btn_item_insertion, cmd::aHTMLIns},
    {cmd::btn_item_emphasis, cmd::aHTMLEm},
    {cmd::btn_item_strong, cmd::aHTMLStrong},
    {cmd::btn_item_HtmlComment, cmd::aHtmlComment},
    {cmd::btnEscapeDoubleQuotes, cmd::aEscapeDoubleQuotes},
    {cmd::btnEscapeSingleQuotes, cmd::aEscapeSingleQuotes},
    {cmd::btnEscapeDoubleQuotesExtended, cmd::aEscapeDoubleQuotesExtended},
    {cmd::btnEscapeSingleQuotesExtended, cmd::aEscapeSingleQuotesExtended},
    {cmd::btnConvertToPHP1, cmd::aConvertToPhpPrintDouble},
    {cmd::btnConvertToPHP2, cmd::aConvertToPhpPrintSingle},
    {cmd::btnConvertToPHP3, cmd::aConvertToPhpEchoDouble},
    {cmd::btnConvertToPHP4, cmd::aConvertToPhpEchoSingle},
    {cmd::btnConvertToPHP5, cmd::aConvertToPhpDouble},
    {cmd::btnConvertToPHP6, cmd::aConvertToPhpSingle},
    {cmd::btnConvertToPHP7, cmd::aConvertToPhpLinefeedSingle},
    {cmd::btnConvertToPHP8, cmd::aConvertToPhpReturnDouble},
    // Its own action: sharing one with the escape command would give one key two meanings.
    {cmd::btnConvertToPHP9, cmd::aConvertToPhpReturnDoubleCR},
    {cmd::btnConvertToPHP10, cmd::aConvertToPhpReturnSingle},
    {cmd::btnConvertToPHP11, cmd::aConvertToPhpTabDouble},
    {cmd::btnConvertToPHP12, cmd::aConvertToPhpTabSingle},
};

// The shipped shortcuts of the source actions; every other source action has none.
const TDefaultShortcut kDefaultShortcuts[] = {
    {cmd::aNew, "Ctrl+N"},
    {cmd::aOpen, "Ctrl+O"},
    {cmd::aSave, "Ctrl+S"},
    {cmd::aSaveAs, "Ctrl+Shift+S"},
    {cmd::aSaveAll, "F12"},
    {cmd::aClose, "Ctrl+W"},
    {cmd::aPrint, "Ctrl+P"},
    {cmd::aExit, "Alt+F4"},
    {cmd::aUndo, "Ctrl+Z"},
    {cmd::aRedo, "Ctrl+Y"},
    {cmd::aCut, "Ctrl+X"},
    {cmd::aCopy, "Ctrl+C"},
    {cmd::aSelectAll, "Ctrl+A"},
    {cmd::aWordwrap, "Ctrl+R"},
    {cmd::aGotoLine, "Ctrl+Shift+G"},
    {cmd::aFileDeclarations, "Alt+G"},
    {cmd::aProjectDeclarations, "Ctrl+G"},
    {cmd::aDeclarationNext, "Alt+Down"},
    {cmd::aDeclarationPrevious, "Alt+Up"},
    {cmd::aPageEdit, "Shift+F1"},
    {cmd::aPageHTML, "Shift+F3"},
    {cmd::aPageDebug, "Shift+F2"},
    {cmd::aPageLocalhost, "Shift+F4"},
    {cmd::aApplicationManager, "Ctrl+K"},
    {cmd::aSelectMatchingTag, "Ctrl+Alt+Right"},
    {cmd::aFindMatchingTag, "Ctrl+M"},
    {cmd::aTextDiff, "Ctrl+Shift+T"},
    {cmd::aPreferences, "Ctrl+E"},
    {cmd::aComment, "Ctrl+L"},
    {cmd::aUnComment, "Ctrl+Shift+L"},
    {cmd::aClassDocumentation, "Ctrl+Shift+C"},
    {cmd::aFunctionDocumentation, "Ctrl+Shift+D"},
    {cmd::aBeutifyFile, "Ctrl+Shift+F1"},
    {cmd::aDebug, "Alt+F9"},
    {cmd::aDebugParameters, "Shift+F9"},
    {cmd::aSyntaxCheck, "Ctrl+F9"},
    {cmd::aProject, "F11"},
    {cmd::aBold, "Ctrl+B"},
    {cmd::aItalic, "Ctrl+I"},
    {cmd::aUnderline, "Ctrl+U"},
    {cmd::aBreakLine, "Alt+Enter"},
    {cmd::aMoreColors, "Ctrl+Alt+C"},
    {cmd::aBookmarkToogle0, "Ctrl+Shift+0"},
    {cmd::aBookmarkToogle1, "Ctrl+Shift+1"},
    {cmd::aBookmarkToogle2, "Ctrl+Shift+2"},
    {cmd::aBookmarkToogle3, "Ctrl+Shift+3"},
    {cmd::aBookmarkToogle4, "Ctrl+Shift+4"},
    {cmd::aBookmarkToogle5, "Ctrl+Shift+5"},
    {cmd::aBookmarkToogle6, "Ctrl+Shift+6"},
    {cmd::aBookmarkToogle7, "Ctrl+Shift+7"},
    {cmd::aBookmarkToogle8, "Ctrl+Shift+8"},
    {cmd::aBookmarkToogle9, "Ctrl+Shift+9"},
    {cmd::aBookmarkGoto0, "Ctrl+0"},
    {cmd::aBookmarkGoto1, "Ctrl+1"},
    {cmd::aBookmarkGoto2, "Ctrl+2"},
    {cmd::aBookmarkGoto3, "Ctrl+3"},
    {cmd::aBookmarkGoto4, "Ctrl+4"},
    {cmd::aBookmarkGoto5, "Ctrl+5"},
    {cmd::aBookmarkGoto6, "Ctrl+6"},
    {cmd::aBookmarkGoto7, "Ctrl+7"},
    {cmd::aBookmarkGoto8, "Ctrl+8"},
    {cmd::aBookmarkGoto9, "Ctrl+9"},
    {cmd::aListFiles, "Ctrl+Alt+O"},
    {cmd::aListProjectFiles, "Ctrl+Shift+O"},
    {cmd::aFind, "Ctrl+F"},
    {cmd::aFindNext, "F3"},
    {cmd::aFindPrevious, "Shift+F3"},
    {cmd::aAutoCompletion, "Ctrl+J"},
};

// Further keys of source actions, beside their main key: keys that desktops commonly take for
// themselves, kept so that they still work where they reach the program.
const TDefaultShortcut kAlternateShortcuts[] = {
    {cmd::aFindMatchingTag, "Ctrl+Alt+Left"},
};

// Actions that feed the search commands and the editors' completion key, with their captions.
struct TExtraAction
{
    const char *name;
    // Kept in English here and translated when the constructor runs, so it follows the language
    // installed by then.
    const char *caption;
};
// None of these four is a source in the copy table, so the constructor needs them listed here to
// make their actions. Each carries a caption for the same reason: CreateMenus takes captions from
// the items of the copy table, and these have no row there. The first three pass their keys on
// through SearchActionSources, the last through TMainMenus::CompletionShortcut.
const TExtraAction kExtraActions[] = {
    {cmd::aFind, QT_TRANSLATE_NOOP("TMainActions", "Find")},
    {cmd::aFindNext, QT_TRANSLATE_NOOP("TMainActions", "Find Next")},
    {cmd::aFindPrevious, QT_TRANSLATE_NOOP("TMainActions", "Find Previous")},
    {cmd::aAutoCompletion, QT_TRANSLATE_NOOP("TMainActions", "Auto Completions")},
};

// Key names as the shipped table writes them; the main Enter key is Return here.
QKeySequence keyFromTable(const char *text)
{
    QString key = QString::fromLatin1(text);
    // Qt calls the keypad's key Enter and the main one Return. The test includes the plus sign but
    // the replacement does not: "Alt+Enter" has 9 characters, so the 5 from position 4 are swapped
    // and "Alt+Return" results. A bare "Enter" would pass unchanged and mean the keypad key.
    if (key.endsWith(QLatin1String("+Enter")))
        key.replace(key.size() - 5, 5, QStringLiteral("Return"));
    // PortableText reads the names as the table writes them; NativeText would expect the
    // platform's or the translation's own key names, so the result could change with the language.
    return QKeySequence::fromString(key, QKeySequence::PortableText);
}

// The shipped table by action name (the first row of a name counts), made at the first look-up:
// the keys of all the window's actions are looked up whenever they are reset.
const QHash<QString, const char *> &mainActionDefaultKeys()
{
    // The lambda runs once, at the first call, even if two threads arrive together. The map is
    // constant from then on: keys edited by the user never get into it, so a reset finds the
    // shipped ones.
    static const QHash<QString, const char *> keys = [] {
        QHash<QString, const char *> byName;
        for (const TDefaultShortcut &row : kDefaultShortcuts) {
            const QString name = QString::fromLatin1(row.action);
            // insert would replace an existing value, so without this test the last row of a
            // repeated name would count.
            if (!byName.contains(name))
                byName.insert(name, row.key);
        }
        return byName;
    }();
    return keys;
}

} // namespace

// Makes the actions in two passes, so FActions has the copy-table sources first, in the order of
// their first rows, and the extra ones at the end. Every source named by a row exists afterwards;
// TMainMenus::aSetShortcutExecute relies on that when it reads the shortcut of Action(row.source).
// The copy-table actions still have no text here, and TMainMenus::CreateMenus fills it in once the
// items exist.
TMainActions::TMainActions(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("MainActions"));
    auto add = [this](const QString &name) {
        // One source can feed several items: aFTP stands in the rows of btn_open_from_ftp and
        // btn_tools_ftp, and aListProjectFiles has two rows as well. Only the first row makes the
        // action; a second would list the command twice in Actions() and take the first one's
        // place in FByName.
        if (FByName.contains(name))
            return;
        // This object is the parent and deletes the actions; the list and the hash only hold
        // pointers to them.
        auto *action = new QAction(this);
        // The object name identifies the action later on: ResetShortcuts finds the shipped key by
        // it, and TMainMenus::CommandKeys uses it to leave out aAutoCompletion and to find further
        // keys.
        action->setObjectName(name);
        FActions.append(action);
        FByName.insert(name, action);
    };
    for (const TShortcutCopyRow &row : kShortcutCopyTable)
        add(QString::fromLatin1(row.source));
    for (const TExtraAction &extra : kExtraActions) {
        add(QString::fromLatin1(extra.name));
        // The action is found even if add returned early, so the pointer is not null here. tr
        // looks in the TMainActions context, the one that QT_TRANSLATE_NOOP names in the table;
        // with another context the translation would not be found.
        FByName.value(QString::fromLatin1(extra.name))->setText(tr(extra.caption));
    }
    // Comes last because it walks FActions and looks the keys up by object name, so the actions
    // have to be complete by now.
    ResetShortcuts();
}

// Gives each action its shipped key; one without a row gets an empty sequence, which clears any
// key the user had given it. Only the source actions change: the menu and toolbar items keep their
// old keys until TMainMenus::aSetShortcutExecute copies them again. Clashes are not settled here:
// aPageHTML and aFindPrevious both get Shift+F3, and the order of copying decides between their
// items.
void TMainActions::ResetShortcuts()
{
    // as_const keeps the loop from detaching the list, which a non-const Qt container does when
    // its data is shared.
    for (QAction *action : std::as_const(FActions))
        action->setShortcut(DefaultShortcut(action->objectName()));
}

// Gives the rows in table order, which the callers depend on. CreateMenus sets a caption only on
// an action that has none, so aFTP is named after btn_open_from_ftp, its first row, when that item
// exists. aSetShortcutExecute goes through the table twice and matches the second pass to its list
// of items by position, so both calls have to give the same rows in the same order.
QList<TShortcutCopyRow> TMainActions::CopyTable()
{
    return QList<TShortcutCopyRow>(std::begin(kShortcutCopyTable), std::end(kShortcutCopyTable));
}

// Answers from the shipped table and not from the action's present key, so it needs no
// TMainActions object. aOpen gives Ctrl+O; aRename, which has no row, gives an empty sequence, and
// so does a name that no action bears.
QKeySequence TMainActions::DefaultShortcut(const QString &actionName)
{
    const char *key = mainActionDefaultKeys().value(actionName);
    return key ? keyFromTable(key) : QKeySequence();
}

// Collects every matching row in table order, so an action can have several further keys.
// aFindMatchingTag gives Ctrl+Alt+Left beside its main Ctrl+M; a name without a row gives an empty
// list. The keys are not set on the source action: TMainMenus::aSetShortcutExecute adds them for
// the items, and CommandKeys counts them among the command keys. Editing or resetting the main key
// therefore leaves them in force.
QList<QKeySequence> TMainActions::AlternateShortcuts(const QString &actionName)
{
    QList<QKeySequence> keys;
    for (const TDefaultShortcut &row : kAlternateShortcuts)
        if (actionName == QLatin1String(row.action))
            keys << keyFromTable(row.key);
    return keys;
}

// The first name of each pair is the command item, the second the action that lends it a key.
// aAutoCompletion is left out, since its key goes to the editors and not to an item.
QList<QPair<QString, QString>> TMainActions::SearchActionSources()
{
    // CreateMenus disables the item of each first name, and aSetShortcutExecute reads the shortcut
    // of the action behind each second name. A new pair therefore needs an item that exists by the
    // time CreateMenus gets there and an action that the constructor makes.
    return {{cmd::acSearchReplace, cmd::aFind},
            {cmd::acSearchNext, cmd::aFindNext},
            {cmd::acSearchPrev, cmd::aFindPrevious}};
}
