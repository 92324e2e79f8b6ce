#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;
class QTreeWidget;
class TPreferencePages;
class Tdlg_preferences;

// The Auto Corrections and Auto Completions pages: the auto-correction list ("AutoCorrect.dat",
// written when the dialog is confirmed) and the auto-completion items ("autocomplete.xml", written
// after every change).
class TPreferenceAutoLists : public QObject
{
    Q_OBJECT

public:
    explicit TPreferenceAutoLists(Tdlg_preferences *dialog);

    // The legacy list's key in the program's key store.
    static QString LegacyAutoCorrectKey();

    // --- Auto Corrections ---
    // The first showing: the legacy list, then the file's lines when the file exists.
    void AutoCorrectPageOpening();
    // The entries (original, TAB, correction) as the page holds them.
    const QStringList &AutoCorrectEntries() const { return FAutoCorrect; }
    void lbxItemsClick();
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void lbxItemsDblClick();
    // Writes the entries to "AutoCorrect.dat"; false with the reason when it fails.
    bool SaveAutoCorrect(QString *error = nullptr) const;

    // --- Auto Completions ---
    void AutoCompletePageOpening();
    void lvAutoCompleteChange();
    void btn_autocomplete_newClick();
    void btn_autocomplete_editClick();
    void btn_autocomplete_deleteClick();
    void lvAutoCompleteDblClick();
    void lvAutoCompleteColumnClick(int column);
    // The sort state, kept for as long as the program runs.
    static int LastSortedColumn;
    static bool SortAscending;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showAutoCorrect(int select);
    void saveAutoComplete();
    QString indentText() const;

    Tdlg_preferences *FDialog;
    TPreferencePages *FPages;
    QListWidget *lbxItems;
    QPushButton *btnAdd;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QTreeWidget *lvAutoComplete;
    QPushButton *btn_autocomplete_new;
    QPushButton *btn_autocomplete_edit;
    QPushButton *btn_autocomplete_delete;
    QStringList FAutoCorrect;
};
