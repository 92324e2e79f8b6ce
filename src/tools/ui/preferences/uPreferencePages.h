#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QWidget;
class TPageBuilder;
struct TPreferenceField;

// The 31 pages of the preferences dialog with their controls, each named like the setting it
// shows. Knows which controls mirror a stored setting and under which key, the radio groups, the
// colour swatches and link addresses; it holds no values and no behaviour of its own.
class TPreferencePages : public QObject
{
    Q_OBJECT

public:
    // How a control's value is stored: the property of its key.
    enum TKind
    {
        pkChecked,   // check box or radio button: "name.Checked"
        pkText,      // edit field: "name.Text"
        pkItemIndex, // combo box: "name.ItemIndex"
        pkComboText, // combo box by its text: "name.Text"
        pkPosition,  // spin box: "name.Position"
    };
    struct TMirror
    {
        QString Name; // the control
        TKind Kind;
        QString Key; // the setting
    };

    // Builds every page into the stack, at its index.
    TPreferencePages(QStackedWidget *stack, QWidget *dialog);

    // Controls that mirror a stored setting, page by page in building order.
    const QList<TMirror> &Mirrors() const { return FMirrors; }
    // The other radio buttons of the group a radio button belongs to.
    QStringList RadioMates(const QString &name) const;

    QWidget *Control(const QString &name) const { return FControls.value(name); }
    QCheckBox *Check(const QString &name) const;
    QRadioButton *Radio(const QString &name) const;
    QAbstractButton *Button(const QString &name) const;
    QLineEdit *Edit(const QString &name) const;
    QComboBox *Combo(const QString &name) const;
    QSpinBox *Spin(const QString &name) const;
    QLabel *Label(const QString &name) const;

    // The colour holders, in their table order, and each one's swatch ("<holder>Panel").
    const QStringList &ColorHolders() const { return FHolders; }
    QFrame *Swatch(const QString &holder) const;
    // The link labels and the address each opens.
    const QList<QPair<QString, QString>> &Links() const { return FLinks; }
    // The labels whose caption a click appends to the print header or footer, and the
    // template placeholder labels.
    const QStringList &PrintMacroLabels() const { return FMacroLabels; }
    const QStringList &TemplateLabels() const { return FTemplateLabels; }
    // The file and folder browse buttons with their target fields.
    const QList<QPair<QString, QString>> &FileBrowsers() const { return FFileBrowsers; }
    const QList<QPair<QString, QString>> &FolderBrowsers() const { return FFolderBrowsers; }

    QPlainTextEdit *TemplateEditor() const { return FTemplate; }
    // The caption of a node's page heading.
    static QString PageCaption(int page);

    // Shows a colour number in a swatch.
    static void PaintSwatch(QFrame *swatch, qint32 color);

private:
    friend class TPageBuilder;
    void add(QWidget *control);
    void buildField(TPageBuilder &b, const TPreferenceField &field);
    // The controls of the pages that no field of the table describes.
    void codePageList(TPageBuilder &b);
    void fontButtons(TPageBuilder &b);
    void highlighterColours(TPageBuilder &b);
    void printMacros(TPageBuilder &b);
    void printFontName(TPageBuilder &b);
    void autoCompleteList(TPageBuilder &b);
    void autoCorrectList(TPageBuilder &b);
    void manualLanguages(TPageBuilder &b);
    void inlineItemPrefixes(TPageBuilder &b);
    void templateEditor(TPageBuilder &b);

    QHash<QString, QWidget *> FControls;
    QList<TMirror> FMirrors;
    QHash<QString, int> FRadioGroup;
    QList<QStringList> FRadioGroups;
    QStringList FHolders;
    QList<QPair<QString, QString>> FLinks;
    QStringList FMacroLabels;
    QStringList FTemplateLabels;
    QList<QPair<QString, QString>> FFileBrowsers;
    QList<QPair<QString, QString>> FFolderBrowsers;
    QPlainTextEdit *FTemplate = nullptr;
};
