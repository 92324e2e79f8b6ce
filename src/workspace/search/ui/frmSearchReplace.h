#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TSettingsStore;
class TXMLSearchEngineType;

// The "Find and Replace" window: sets up the search in the engine's settings and starts an
// operation through the main window's runner. At most one exists; it stays above the main window
// without being modal and is destroyed when it closes.
class TfrmSearchReplace : public QDialog
{
    Q_OBJECT

public:
    using TOperationCallback = std::function<void(int operation)>;
    // The fixed first entry of the masks box.
    static const char *const kDefaultMasks;
    // The most entries a history keeps.
    static constexpr int kHistorySize = 20;

    TfrmSearchReplace(QWidget *mainForm, TSettingsStore *store);

    // Makes the window when there is none (kept in *instance), hands it the settings and the
    // callback, enables the scopes by what is open, fills it from the settings and, when it is
    // not yet visible, places and shows it.
    static TfrmSearchReplace *ShowSearchReplaceDialog(TfrmSearchReplace *instance,
                                                      QWidget *mainForm, TSettingsStore *store,
                                                      TXMLSearchEngineType *settings,
                                                      bool hasDocument, bool hasProject,
                                                      TOperationCallback callback);

    void LoadFromSettings(const TXMLSearchEngineType &settings);
    void SaveToSettings(TXMLSearchEngineType &settings) const;
    void UpdateControls();
    void ExecuteOperation(int operation);
    // Puts the window where the stored position says, or centred over the main window when
    // that is empty, not numbers, or off every screen.
    void PlaceWindow();

    bool OperationRun() const { return FOperationRun; }
    // Closing has begun: the window is on its way out and is not used again.
    bool IsClosed() const { return FClosed; }

    QComboBox *SearchBox() const { return cbSearch; }

    QComboBox *cbSearch;
    QComboBox *cbReplace;
    QGroupBox *gbScope;
    QRadioButton *rbSelectedText;
    QRadioButton *rbCurrentCaret;
    QRadioButton *rbCurrentGlobal;
    QRadioButton *rbAllOpened;
    QRadioButton *rbProjectFiles;
    QRadioButton *rbSelectedDirectory;
    QComboBox *cbDirectory;
    QPushButton *btnBrowse;
    QCheckBox *cbIncludeSubDir;
    QComboBox *cbMasks;
    QGroupBox *gbOptions;
    QCheckBox *cbCaseSensitive;
    QCheckBox *cbWholeWordsOnly;
    QCheckBox *cbBackward;
    QCheckBox *cbMarkResults;
    QCheckBox *cbCloseDialog;
    QLabel *lSearchMethod;
    QRadioButton *rbPlainText;
    QRadioButton *rbWildcards;
    QRadioButton *rbRegExpr;
    QPushButton *btnFind;
    QPushButton *btnFindAll;
    QPushButton *btnReplace;
    QPushButton *btnReplaceAll;
    QPushButton *btnClose;

signals:
    // The window closes without having run an operation.
    void OnClosedWithoutOperation();

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void btnReplaceAllClick();
    void btnBrowseClick();
    void formClose();

    TSettingsStore *FStore;
    TXMLSearchEngineType *FSettings = nullptr;
    TOperationCallback FCallback;
    bool FOperationRun = false;
    bool FClosed = false;
};

// A history box's update: the text to the top of the list (an entry differing only in letter
// case moves up in its own spelling), the list cut to 20 entries, the text kept in the box.
void PushHistory(QComboBox *box);
