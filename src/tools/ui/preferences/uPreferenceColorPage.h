#pragma once

#include "shell/uColorScheme.h"
#include "syntax/ui/editor/uMainHighlighters.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QToolButton;
class QsciScintilla;
class TPreferencePages;
class TWebBase;
class Tdlg_preferences;

// The Syntax Highlighters page: the colours and font styles of every highlighter, a sample
// editor, reset to the built-in defaults, export and import of one highlighter's colours. The four
// web entries edit the main window's syntax engine itself; the stock entries edit highlighters of
// the page, which reach the documents through the colour files.
class TPreferenceColorPage : public QObject
{
    Q_OBJECT

public:
    TPreferenceColorPage(Tdlg_preferences *dialog, TMainHighlighters *main);
    ~TPreferenceColorPage() override;

    // One entry of the highlighter list.
    struct TEntry
    {
        QString Language;
        QString File;
        TStockLanguage Stock; // stCount for a web entry
        TWebBase *Web;
        int Defaults;   // TSchemeDefaults
        int Offset;     // of its slice in the engine's attribute list
        int Count;      // attributes it lists; -1 for all of a stock highlighter
        QString Prefix; // removed from the listed names
    };
    const QList<TEntry> &Entries() const { return FEntries; }

    // The first showing of the page: the files loaded and the entry list filled.
    void PageOpening();
    void cbxHighlighterSelectChange();
    void FillAttributeList();
    void cbxAttrSelectChange();
    void cbStyleBoldClick();
    void cbxAttrForegroundSelClick();
    void cbxAttrBackgroundSelClick();
    // A click at a text position of the sample editor selects the attribute of its token.
    void SynEditorMouseDown(int position);
    void btnResetCurrentHighlighterClick();
    void btnResetExportHighlighterClick();
    void btnResetImportHighlighterClick();
    void btnResetFolderHighlighterClick();
    // Every page highlighter from its file, or to its file; `okOrder` writes Ruby before Python.
    void LoadSyntaxFromReg();
    void SaveSyntaxToReg(bool okOrder = false);

    // The chosen entry, or null for "(none)".
    const TEntry *Current() const;
    // The attributes of an entry in their file order, and one set by its index there.
    QList<TColorSchemeEntry> Scheme(const TEntry &entry) const;
    void SetAttribute(const TEntry &entry, int index, const TColorSchemeEntry &value);
    QString FileOf(const TEntry &entry) const;
    TMainHighlighters *PageHighlighters() const { return FPage; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadEntry(const TEntry &entry, const QString &fileName);
    void forEachInFileOrder(bool rubyFirst, const std::function<void(const TEntry &)> &step);
    // The file chosen in the export (save) or import dialog; empty when cancelled.
    QString chooseFile(bool save, const QString &proposed);
    bool saveEntry(const TEntry &entry, const QString &fileName);
    void attachSample(const TEntry *entry);
    void setEditing(bool on);
    void showColor(QFrame *panel, qint32 color);
    void pickColor(bool foreground);
    int attributeIndex() const;

    Tdlg_preferences *FDialog;
    TPreferencePages *FPages;
    TMainHighlighters *FMain;
    TMainHighlighters *FPage;
    QList<TEntry> FEntries;
    QComboBox *cbxHighlighterSelect;
    QComboBox *cbxAttrSelect;
    QCheckBox *FStyleBoxes[4];
    QFrame *cbxAttrForegroundPanel;
    QFrame *cbxAttrBackgroundPanel;
    QToolButton *cbxAttrForegroundSel;
    QToolButton *cbxAttrBackgroundSel;
    QsciScintilla *SynEditor;
    QPushButton *btnResetCurrentHighlighter;
    QPushButton *btnResetExportHighlighter;
    QPushButton *btnResetImportHighlighter;
    QPushButton *btnResetFolderHighlighter;
    bool FFilling = false;
};
