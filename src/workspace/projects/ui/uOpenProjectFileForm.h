#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// One entry of the picker: a full file path, drawn blue when Marked (a file already open).
struct TOpenFileEntry
{
    QString FileName;
    bool Marked = false;
};

// The "Select Files..." picker: lists file paths by name and folder and narrows the list to the
// entries whose file name contains the typed text (letter case ignored).
class TfrmOpenProjectFile : public QDialog
{
    Q_OBJECT

public:
    TfrmOpenProjectFile(const QList<TOpenFileEntry> &entries, QWidget *parent = nullptr);

    // Several entries can be chosen; moving with the keys adds to the selection.
    void SetMultiSelect(bool multi);
    // The entries' indexes: the focused one, and the selected ones in list order.
    int FocusedEntry() const;
    QList<int> SelectedEntries() const;

    QLineEdit *eSearch;
    QTreeWidget *VT;
    QPushButton *btnOk;
    QPushButton *btnClose;
    QAction *acOpen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void eSearchChange();
    // True when the key was handled.
    bool eSearchKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void moveTo(int row);
    void acOpenUpdate();

    QList<TOpenFileEntry> FEntries;
    bool FMultiSelect = false;
};

// Picks one entry: its index, or -1.
int SelectOpenFile(QWidget *parent, const QString &title, const QList<TOpenFileEntry> &entries);
// Picks several entries: their indexes in list order; false when nothing was chosen.
bool SelectProjectFiles(QWidget *parent, const QString &title, const QList<TOpenFileEntry> &entries,
                        QList<int> *chosen);
