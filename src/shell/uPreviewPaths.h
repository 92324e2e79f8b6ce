#pragma once

#include <QDateTime>
#include <QString>

// Names and addresses the document previews, the PHP manual and printing work out: pure text
// rules, kept apart from the windows that use them.

// --- Local web server ---------------------------------------------------------------------------

// The root folder occurs somewhere in the document's path (not only at its start). Paths are
// compared exactly, as Linux names them.
bool LocalhostRootContains(const QString &documentPath, const QString &root);

// The web address of a file below the root: its first occurrence of the root is replaced by the
// server address and port ("http://localhost:80/"), the rest of the path is percent-encoded a
// segment at a time. A root given without a trailing "/" leaves a doubled "/" after the port, as
// the address always had. Empty when the root does not occur in the path.
QString LocalhostAddress(const QString &path, const QString &root, const QString &server,
                         const QString &port);

// The copies the previews write beside a document (folder with a trailing "/", extension with
// its dot): "Tarvelo_tmp" + N + extension for the browser items, the file name + "_tarv_tmp" + N
// + extension for the embedded localhost view.
QString LocalhostCopyName(const QString &folder, const QString &extension, int counter);
QString LocalhostViewCopyName(const QString &folder, const QString &fileName,
                              const QString &extension, int counter);
// Whether a bare file name is one of the copies Run, the syntax check and the previews write
// beside a document ("Tarvelo_output_tmp.*", "Tarvelo_tmp" + N + ".*", name + "_tarv_tmp" + N +
// ".*"): such a file is no file of the project.
bool IsPreviewCopyName(QStringView name);

// --- PHP manual ---------------------------------------------------------------------------------

// "function." + the word with every "_" turned into "-", lower-cased ("str_replace" gives
// "function.str-replace").
QString PhpManualFunctionPage(const QString &word);
// Any page name the same way ("Getting_Started" gives "getting-started").
QString PhpManualPageName(const QString &page);

// The page's path inside the manual: "en/function.x.html", or "function.x.html" for the extended
// edition (no language folder) or when no language is set.
QString PhpManualPagePath(const QString &page, const QString &language, bool extended);

// The PHP manual's own web site for a page, used when no manual is configured.
QString PhpManualOnlineAddress(const QString &page, const QString &language);

// The extended edition of exactly this size hangs the program: treated as not configured.
constexpr qint64 kUnusablePhpManualSize = 5245542;

// --- The maker's web site -----------------------------------------------------------------------

// The one address of the program's web site; the Help menu's "Visit Website..." opens it and
// "Give Feedback..." its contact page.
inline constexpr char WebSiteAddress[] = "https://www.korvadel.com/tarvelo/";
QString WebSiteContactPage();

// --- Printing -----------------------------------------------------------------------------------

// Header and footer macros: $PAGENUM$, $PAGECOUNT$, $DATE$ (short date) and $TIME$ (long time) of
// the system locale; anything else stays as written.
QString ExpandPrintMacros(const QString &text, int page, int pageCount, const QDateTime &when);
