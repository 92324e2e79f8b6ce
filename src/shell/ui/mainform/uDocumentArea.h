#pragma once

#include <QMdiArea>

// The area the document windows are shown in, one at a time under their tabs. Its size hints
// follow the document on show only: every other document window is hidden under it, and asking
// each of them (the base class's way) made every layout pass of the main window cost as much
// as there are open documents.
class TDocumentArea : public QMdiArea
{
    Q_OBJECT

public:
    explicit TDocumentArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
