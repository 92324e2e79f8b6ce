#pragma once

#include "codeintel/CodeSearchRec.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeView;

// What the declaration list shows of one search result, taken when the dialog is prepared: the
// result's code item belongs to its file's model, which the parser may replace while the dialog
// is open, so the item is never read afterwards.
struct TDeclarationEntry
{
    TCodeSearchRec Rec;
    quint8 KindFlag = 0; // 1 function, 2 class or interface, 4 constant, 8 variable
    QString DisplayName; // "Class::name" for members
    QString TypeText;
    QString Place; // "file (Ln l: Col c)"
    int Image = -1;
    QString DisplayKey, FileKey, PlaceKey, TypeKey; // upper case, for filtering and sorting
};

// The rows of the declaration list: indexes into the entries, in display order.
class TDeclarationListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TDeclarationListModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void SetEntries(const std::vector<TDeclarationEntry> *entries) { FEntries = entries; }
    void SetRows(std::vector<int> rows);
    void Sort(int column, Qt::SortOrder order);
    int EntryAt(int row) const { return row >= 0 && row < int(FRows.size()) ? FRows[row] : -1; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const std::vector<TDeclarationEntry> *FEntries = nullptr;
    std::vector<int> FRows;
};

// "Jump to Declaration": the results of a declaration search over all parsed files, filtered
// live by a name text, a file text and four kind boxes, to pick the one to jump to. The name
// history is the main window's, copied in when the dialog is made and back when it closes.
class TGlobalCodeFilterForm : public QDialog
{
    Q_OBJECT

public:
    // Kind flags.
    enum : quint8
    {
        kfFunctions = 1,
        kfClasses = 2,
        kfConstants = 4,
        kfVariables = 8,
        kfAll = 15
    };

    // The history list is read now and written back when the dialog closes.
    explicit TGlobalCodeFilterForm(QStringList *history, QWidget *parent = nullptr);
    ~TGlobalCodeFilterForm() override;

    // False when the search ran while files were still being parsed.
    void SetResultsComplete(bool complete) { FResultsComplete = complete; }

    // Go to the declaration of a name: no match answers false at once, a single one is taken
    // without the dialog, several are offered.
    bool PickDeclaration(const QString &name, const TCodeSearchRecArray &results,
                         TCodeSearchRec &rec);
    // The declaration lists: always shown, with the kinds and (empty: every) file given.
    bool ChooseDeclaration(quint8 kindFlags, const QString &fileText, TCodeSearchRec &rec,
                           const TCodeSearchRecArray &results);

    // The description of a declaration as the list shows it (for the callers' own lists too).
    static TDeclarationEntry Describe(const TCodeSearchRec &rec);

    QLabel *HeaderPanel;
    QLabel *lblSearch;
    QComboBox *Filter;
    QLabel *lblFilename;
    QComboBox *FileFilter;
    QGroupBox *gbFilter;
    QCheckBox *cbFunctions;
    QCheckBox *cbClasses;
    QCheckBox *cbConstants;
    QCheckBox *cbVariables;
    QTreeView *VST;
    QLabel *lblItems;
    QLabel *lblCount;
    QLabel *lblFile;
    QLabel *lblHint;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QPushButton *btnClear;

    // The rows shown, and the focused row's declaration (null when none).
    TDeclarationListModel *Rows() const { return FModel; }
    const TDeclarationEntry *FocusedEntry() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void prepare(const TCodeSearchRecArray &results);
    void setKindFlags(quint8 flags);
    void FilterChange();
    void FileFilterChange();
    void cbKindClick(QCheckBox *box);
    void btnClearClick();
    void VSTHeaderClick(int column);
    void VSTFocusChanged();
    // True when the key was handled.
    bool filterKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void focusRow(int row);
    bool take(TCodeSearchRec &rec);
    void finish();

    QStringList *FHistory;
    std::vector<TDeclarationEntry> FEntries;
    TDeclarationListModel *FModel;
    quint8 FKindFlags = kfAll;
    bool FReady = false;
    bool FResultsComplete = true;
    int FSortColumn = 0;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
};
