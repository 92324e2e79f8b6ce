#pragma once

#include <QFileDialog>

// The "Import" chooser: one existing file or folder, whichever the user names.
class TImportChooser : public QFileDialog
{
    Q_OBJECT

public:
    explicit TImportChooser(QWidget *parent);

    // The chosen path, or empty when the user cancelled.
    static QString Choose(QWidget *parent);

public slots:
    void accept() override;
};
