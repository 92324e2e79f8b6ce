#pragma once

#include <QObject>
#include <QRect>

class QTabBar;

// The close marks of the document tabs, drawn inside each tab and clicked there. The tab bar's own
// close buttons are a widget per tab, and the bar lays out every tab, eliding every title, each
// time a tab with a button is added: opening the 400th document cost far more than the first.
// A click on a mark asks the bar to close its tab (tabCloseRequested), as the button did; with
// "select first" a mark on any tab but the selected one selects that tab instead.
class TDocumentTabMarks : public QObject
{
    Q_OBJECT

public:
    explicit TDocumentTabMarks(QTabBar *bar);

    // Marks on or off: the tabs are measured again.
    void SetShown(bool shown);
    QTabBar *Bar() const { return FBar; }
    bool Shown() const { return FShown; }
    void SetSelectFirst(bool selectFirst) { FSelectFirst = selectFirst; }

    // The mark of a tab in the bar's coordinates; empty when marks are off or there is no such
    // tab.
    QRect MarkRect(int index) const;
    // The tab whose mark is at a point, or -1.
    int MarkAt(const QPoint &at) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintMarks();
    void setHovered(int index);
    // Makes the bar measure its tabs again (the marks take room in each).
    void relayout();
    void keepSheetRoom();

    QTabBar *FBar;
    bool FShown = false;
    bool FSelectFirst = false;
    bool FPainting = false;
    bool FSettingSheet = false;
    int FHovered = -1;
    int FPressed = -1;
};
