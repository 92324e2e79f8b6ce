#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

// A path box with its "..." button and its " Full path" check box: the button shows an open-file
// dialog, and the chosen file goes into the box as its whole path or only its name.
class TFileBrowseField : public QObject
{
    Q_OBJECT

public:
    // filter: "Description|*.ext|…"; the box belongs to the caller's layout.
    TFileBrowseField(QLineEdit *path, const QString &filter, QWidget *parent);

    QLineEdit *Path;
    QPushButton *btn_browse = nullptr;
    QCheckBox *chk_fullpath = nullptr;
    // The button, the check box and the row holding the box with them.
    QWidget *Row = nullptr;

    // Shows the open-file dialog; a chosen file is handed to FileChosen.
    void Browse();
    // A chosen file: Accept decides whether the box takes it.
    void FileChosen(const QString &file);
    // The text the box receives for a file.
    QString PathText(const QString &file) const;

    // Set once by the dialog the field belongs to: asked before the box takes a file (a picture
    // that does not load is refused), and another program dialog shown instead of the field's
    // own, returning the chosen file (empty when cancelled).
    void SetAccept(std::function<bool(const QString &)> accept) { FAccept = std::move(accept); }
    void SetChooseFile(std::function<QString()> choose) { FChooseFile = std::move(choose); }

private:
    QString FFilter;
    std::function<bool(const QString &)> FAccept;
    std::function<QString()> FChooseFile;
};
