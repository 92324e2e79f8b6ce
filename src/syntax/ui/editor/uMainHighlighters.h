#pragma once

#include "shell/uColorScheme.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>

class QsciLexer;
class TSettingsStore;
struct TFontSetting;
class TWebBase;
class TWebCssSyn;
class TWebEngine;
class TWebEsSyn;
class TWebHtmlSyn;
class TWebPhpCliSyn;
class TWebSmartySyn;
class TWebXmlSyn;

// The stock highlighters of the languages the web engine does not scan.
enum TStockLanguage
{
    stXml,
    stSql,
    stPerl,
    stJava,
    stCSharp,
    stVb,
    stPython,
    stRuby,
    stIni,
    stUri, // "No syntax": plain text with its addresses marked
    stCount
};

// SQL dialects of the shared SQL highlighter, in menu order.
enum TSqlDialect
{
    sqlStandard,
    sqlMySQL,
    sqlMSSQL2K,
    sqlMSSQL7,
    sqlIngres,
    sqlInterbase6,
    sqlOracle,
    sqlSybase
};

// The main window's highlighters, shared by every document window: the web engine with its
// highlighters, and the stock highlighters' colour schemes (each document gets its own editor
// adapter over these). Also the colour scheme files of the "Syntax" folder.
class TMainHighlighters : public QObject
{
    Q_OBJECT

public:
    explicit TMainHighlighters(QObject *parent = nullptr);
    ~TMainHighlighters() override;

    TWebEngine *WebEngine1 = nullptr;
    TWebHtmlSyn *WebHtml = nullptr;
    TWebHtmlSyn *WebHtml2 = nullptr;
    TWebCssSyn *WebCSS = nullptr;
    TWebEsSyn *WebJS = nullptr;
    TWebPhpCliSyn *WebPHP = nullptr;
    TWebSmartySyn *WebSmartySyn1 = nullptr;
    TWebXmlSyn *WebXmlSyn1 = nullptr;

    // A new editor adapter for a document window's highlighter item ("SyntaxItemPHP", ...);
    // null for "No syntax" (plain text) and unknown items. `iniFile` gives the INI highlighter
    // for "No syntax".
    QsciLexer *CreateLexer(const QString &itemName, bool iniFile, QObject *parent) const;
    // The web highlighter of an item, or null.
    TWebBase *WebHighlighterOf(const QString &itemName) const;
    // The stock language of an item, or stCount.
    static TStockLanguage StockLanguageOf(const QString &itemName);
    QsciLexer *CreateStockLexer(TStockLanguage language, QObject *parent) const;
    static QString StockLanguageName(TStockLanguage language);

    // The shared SQL dialect: every SQL document follows it.
    TSqlDialect SqlDialect() const { return FSqlDialect; }
    void SetSqlDialect(TSqlDialect dialect);

    // The editor font and colours every adapter is built on.
    void SetEditorStyle(const QFont &font, const QColor &foreground, const QColor &background);
    void ApplyEditorStyle(QsciLexer *lexer) const;
    QFont EditorFont() const { return FEditorFont; }

    // A font setting as a font of an installed face: the stored face, or the fixed-pitch face
    // that stands in for it when it is missing.
    static QFont FontOf(const TFontSetting &setting);
    // The editor font and background from the store, the engine options, then the colour scheme
    // files: missing ones written, all read.
    void ApplySettings(const TSettingsStore &settings, const QString &syntaxFolder);

    // The engine's settings from the store: intelligent-highlighting colours, versions, PHP tags
    // and the embedding options.
    void ApplyWebEngineOptions(const TSettingsStore &settings);
    // The inactive-code drawing alone: the HTML highlighter's switch and the inactive attribute's
    // colours.
    void ApplyInactiveCodeColors(const TSettingsStore &settings);

    // --- Colour scheme files --------------------------------------------------------------------
    // The scheme of a stock language or of a web highlighter, in its attribute order.
    QList<TColorSchemeEntry> StockScheme(TStockLanguage language) const;
    void SetStockScheme(TStockLanguage language, const QList<TColorSchemeEntry> &entries);
    static QList<TColorSchemeEntry> WebScheme(const TWebBase &highlighter);
    static void SetWebScheme(TWebBase &highlighter, const QList<TColorSchemeEntry> &entries);

    // The attribute of a stock language that colours an editor style, as an index into its
    // scheme; -1 for none.
    int StockAttributeOfStyle(TStockLanguage language, int style) const;

    // Reads a scheme file into a stock language or web highlighter (a missing file changes
    // nothing).
    void LoadStockFile(const QString &fileName, TStockLanguage language);
    static void LoadWebFile(const QString &fileName, TWebBase &highlighter);
    // Writes every missing file of `syntaxFolder` (made when missing) with the current colours;
    // existing files are left alone. False with "Syntax Error!" when the folder cannot be made.
    bool actSetSyntaxExecute(const QString &syntaxFolder, QString *error = nullptr);
    // Reads every file at the end of the settings application.
    void actLoadSyntaxExecute(const QString &syntaxFolder);
    // Reads the files again after the preferences changed them.
    void loadSyntaxExecute(const QString &syntaxFolder);

signals:
    // A stock scheme or the SQL dialect changed: documents rebuild their stock adapters.
    void stockChanged();

private:
    // A stock attribute: the editor styles it colours, with colour numbers as the files keep them.
    struct TStockAttribute
    {
        QString Name;
        QList<int> Styles;
        qint32 Foreground;
        qint32 Background;
        int FontStyle;
    };
    QList<TStockAttribute> FStock[stCount];
    TSqlDialect FSqlDialect = sqlStandard;
    QFont FEditorFont;
    QColor FEditorForeground = Qt::black;
    QColor FEditorBackground = Qt::white;
};
