#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
struct THost;
class TPhpDocumentorCommands;

// The phpDocumentor Wizard: a title, the input (files, or one folder searched recursively), the
// output folder and the converter style. Generate hands the run to the main window's
// phpDocumentor console and closes; nothing is remembered between uses.
class Tdlg_phpdoc : public QDialog
{
    Q_OBJECT

public:
    // Generates through commands.
    Tdlg_phpdoc(THost &host, TPhpDocumentorCommands *commands);

    QLineEdit *edt_title;
    QRadioButton *rb_input_files;
    QRadioButton *rb_input_dir;
    QListWidget *lb_input_files;
    QPushButton *btn_input_files;
    QPushButton *btn_input_files_delete;
    QLineEdit *edt_input_dir;
    QPushButton *btn_input_dir;
    QLineEdit *edt_output_dir;
    QPushButton *btn_output_dir;
    QComboBox *cb_style;
    QCheckBox *chk_open_output;
    QPushButton *btnOk;
    QPushButton *btnClose;

    // Generate is enabled when the style is set, the input is complete (files listed, or an
    // existing input folder) and the output folder exists.
    void UpdateGenerateButton();
    void rb_input_filesClick();
    void btn_input_filesClick();
    void btn_input_files_deleteClick();
    void btn_input_dirClick();
    void btn_output_dirClick();
    void btnOkClick();

    // phpDocumentor's words: the script, "-t" and the output folder, "-o" and the style, "-f"
    // and the files joined by "," or "-d" and the folder, then "-ti" and the title when there is
    // one. Each is one word, blanks and all.
    static QStringList CommandArguments(const QString &script, const QString &outputFolder,
                                        const QString &style, const QStringList &files,
                                        const QString &folder, const QString &title);
    // The script named by the setting: a ".bat" extension (any case) is dropped, so the package's
    // script beside it runs; any other name runs as it is.
    static QString ScriptPath(const QString &setting);

private:
    THost &FHost;
    TPhpDocumentorCommands *FCommands;
};
