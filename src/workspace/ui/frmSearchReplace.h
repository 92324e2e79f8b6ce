#pragma once

#include <QWidget>

class QComboBox;

// The "Find and Replace" window: made by the Find command when it does not exist, then kept
// beside the main window. The search and replace options arrive with the search feature.
class TfrmSearchReplace : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmSearchReplace(QWidget *mainForm);

    QComboBox *SearchBox() const { return FSearchBox; }

private:
    QComboBox *FSearchBox;
};
