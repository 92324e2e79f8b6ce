/*
 * Builds a tabbed information dialog in its constructor and opens web addresses from it. Link
 * labels carry their address in a dynamic property, while the two lists keep theirs in a column of
 * each row. Both kinds of widget send their mouse events through the dialog's eventFilter, which
 * opens a link on button release and passes a double-click on a list to that list's handler. The
 * handlers read the selected row and hand its address to ShellOpen. The widgets belong to their
 * parents, so they are deleted with the dialog.
 */
#include "tools/ui/dlgAbout.h"

#include "shell/uPreviewPaths.h"
#include "shell/ui/uGeneralUi.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The libraries this program is built with: name, maker, licence, web site.
const char *const kThirdParties[][4] = {
    {"Qt 6", "The Qt Company", "GNU Lesser General Public License v3 (LGPL)", "https://www.qt.io/"},
    {"Qt WebEngine", "The Qt Company, The Chromium Authors",
     "GNU Lesser General Public License v3 (LGPL)", "https://www.qt.io/"},
    {"QScintilla", "Riverbank Computing", "GNU General Public License v3 (GPL)",
     "https://www.riverbankcomputing.com/software/qscintilla/"},
    {"Scintilla", "Neil Hodgson", "Scintilla License (historical permission notice)",
     "https://www.scintilla.org/"},
    {"libcurl", "Daniel Stenberg and contributors", "curl License (MIT/X derivate)",
     "https://curl.se/"},
    {"CHMLIB", "Jed Wing", "GNU Lesser General Public License v2.1 (LGPL)",
     "http://www.jedrea.com/chmlib/"},
};

// The label has no click handling of its own: the address is kept in the "tvAddress" property, and
// the filter object must look for that property when a mouse button is released. Here the filter
// is the dialog, whose eventFilter does so. The property name has to stay the same in both places.
QLabel *link(const QString &address, QWidget *parent, QObject *filter)
{
    auto *label = new QLabel(address, parent);
    ShowAsLink(label);
    label->setProperty("tvAddress", address);
    label->installEventFilter(filter);
    return label;
}

// Makes a flat, read-only table out of a tree widget: no expand marks, no editing, and whole rows
// selected, so that a double-click on any column leads to the row's address. Each pair in
// `columns` is a caption and its width in pixels. The rows are left to the caller.
QTreeWidget *reportList(const char *name, const QList<QPair<QString, int>> &columns,
                        QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    QStringList captions;
    for (const auto &c : columns)
        captions << c.first;
    // The labels also set the number of columns, so they come before the widths, which need the
    // columns to exist.
    list->setHeaderLabels(captions);
    for (int i = 0; i < columns.size(); ++i)
        list->setColumnWidth(i, columns.at(i).second);
    return list;
}

} // namespace

Tdlg_about::Tdlg_about(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_about"));
    setWindowTitle(tr("About"));
    // Changing window flags hides a window that is already visible, so both are set here, before
    // the dialog is first shown.
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    pgContents = new QTabWidget(this);
    pgContents->setObjectName(QStringLiteral("pgContents"));

    // About
    auto *about = new QWidget(pgContents);
    auto *a = new QVBoxLayout(about);
    auto *name = new QLabel(QStringLiteral("<b>Tarvelo 2008</b>"), about);
    name->setObjectName(QStringLiteral("lblProgram"));
    // The size is relative to the label's own font, so the heading grows with the desktop's
    // setting: 10 points become 16.
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 6);
    name->setFont(big);
    a->addWidget(name);
    // Created without a parent; addLayout below makes it part of the page's layout, which then
    // owns it.
    auto *version = new QHBoxLayout;
    version->addWidget(new QLabel(tr("Version"), about));
    auto *number = new QLabel(QCoreApplication::applicationVersion(), about);
    number->setObjectName(QStringLiteral("lblVersion"));
    version->addWidget(number);
    version->addStretch(1);
    a->addLayout(version);
    a->addSpacing(12);
    a->addWidget(new QLabel(tr("For more information please visit:"), about));
    const QString site = QLatin1String(WebSiteAddress);
    // The dialog becomes the filter here, before the two lists exist. That works because
    // eventFilter touches the list pointers only for double-clicks, which arrive once the
    // constructor is done and events are being processed.
    a->addWidget(link(site, about, this));
    a->addWidget(link(QStringLiteral("https://www.korvadel.com/"), about, this));
    a->addStretch(1);
    a->addWidget(new QLabel(tr("Copyright (c) Korvadel. All rights reserved."), about));
    pgContents->addTab(about, tr(" About "));

    // Third parties
    auto *third = new QWidget(pgContents);
    auto *t = new QVBoxLayout(third);
    t->addWidget(
        new QLabel(QStringLiteral("<b>") + tr("Third parties") + QStringLiteral("</b>"), third));
    auto *intro = new QLabel(tr("This product includes components or libraries developed by the "
                                "following third parties:"),
                             third);
    intro->setWordWrap(true);
    t->addWidget(intro);
    copyrights = reportList("copyrights",
                            {{tr("Component/Lib."), 95},
                             {tr("Author"), 110},
                             {tr("License"), 62},
                             {tr("Website"), 150}},
                            third);
    for (const auto &row : kThirdParties)
        copyrights->addTopLevelItem(
            new QTreeWidgetItem({QLatin1String(row[0]), QLatin1String(row[1]),
                                 QLatin1String(row[2]), QLatin1String(row[3])}));
    // An item view gets its mouse events on the viewport, not on the list widget itself; a filter
    // on the list would miss the double-clicks.
    copyrights->viewport()->installEventFilter(this);
    t->addWidget(copyrights, 1);
    t->addWidget(new QLabel(tr("Thanks to the groups and individuals above for their "
                               "contributions!"),
                            third));
    pgContents->addTab(third, tr("Third Parties"));

    // Legal
    auto *legal = new QWidget(pgContents);
    auto *l = new QVBoxLayout(legal);
    l->addWidget(new QLabel(QStringLiteral("<b>Xdebug</b>"), legal));
    auto *xdebug = new QHBoxLayout;
    xdebug->addWidget(
        new QLabel(tr("This product includes Xdebug, freely available from "), legal));
    xdebug->addWidget(link(QStringLiteral("https://xdebug.org/"), legal, this));
    xdebug->addStretch(1);
    l->addLayout(xdebug);
    l->addWidget(new QLabel(tr("The Xdebug License, version 1.01"), legal));
    l->addWidget(new QLabel(tr("(Based on \"The PHP License\", version 3.0)"), legal));
    l->addWidget(new QLabel(QStringLiteral("Copyright (c) 2002-2023 Derick Rethans"), legal));
    l->addSpacing(12);
    l->addWidget(new QLabel(QStringLiteral("<b>PHP</b>"), legal));
    auto *php = new QHBoxLayout;
    php->addWidget(new QLabel(tr("This product includes PHP, freely available from "), legal));
    php->addWidget(link(QStringLiteral("https://www.php.net/"), legal, this));
    php->addStretch(1);
    l->addLayout(php);
    l->addWidget(new QLabel(tr("The PHP License, version 3.01"), legal));
    l->addWidget(new QLabel(QStringLiteral("Copyright (c) The PHP Group"), legal));
    l->addStretch(1);
    pgContents->addTab(legal, tr(" Legal"));

    // Translation: the interface has no translations from contributors yet.
    auto *translation = new QWidget(pgContents);
    // The underscore keeps the variable from hiding the tr() function, which the lines below still
    // call.
    auto *tr_ = new QVBoxLayout(translation);
    tr_->addWidget(
        new QLabel(QStringLiteral("<b>") + tr("Translation contributors") + QStringLiteral("</b>"),
                   translation));
    // No rows are added, so the list shows just its captions and a double-click finds no
    // selection. A row added later needs its address in column 2.
    Contributors = reportList(
        "Contributors", {{tr("Contributor"), 140}, {tr("Language"), 120}, {tr("Website"), 180}},
        translation);
    Contributors->viewport()->installEventFilter(this);
    tr_->addWidget(Contributors, 1);
    tr_->addWidget(new QLabel(tr("Thanks to the above contributors from all over the world for "
                                 "helping me with the translation!"),
                              translation));
    tr_->addWidget(
        new QLabel(tr("If you like to help translating a language! Please visit:"), translation));
    // The path is joined on without a separator, so this relies on the site address ending in a
    // slash.
    tr_->addWidget(link(site + QStringLiteral("translation/"), translation, this));
    pgContents->addTab(translation, tr(" Translation"));

    // Licence agreement
    auto *licence = new QWidget(pgContents);
    auto *li = new QVBoxLayout(licence);
    li->addWidget(new QLabel(
        QStringLiteral("<b>") + tr("License Agreement") + QStringLiteral("</b>"), licence));
    auto *memo = new QPlainTextEdit(licence);
    memo->setObjectName(QStringLiteral("memoLicense"));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setPlainText(
        tr("Tarvelo 2008 is provided \"as is\", without warranty of any kind, express or implied. "
           "In no event shall the authors be liable for any claim, damages or other liability "
           "arising from the use of the software.\n\n"
           "The libraries listed under \"Third Parties\" are used under their own licences."));
    li->addWidget(memo, 1);
    pgContents->addTab(licence, tr(" License Agreement "));

    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("bntClose"));
    // Enter presses the default button, so it closes the dialog as accepted, whereas Escape ends
    // it as rejected in keyPressEvent.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgContents, 1);
    layout->addLayout(buttons);
    resize(560, 400);
}

void Tdlg_about::copyrightsDblClick()
{
    // Goes by the selection, not by the pointer's position: the first click of the double-click
    // has already selected the row. With nothing selected the list is empty and nothing opens.
    const QList<QTreeWidgetItem *> rows = copyrights->selectedItems();
    if (rows.size() == 1)
        ShellOpen(rows.first()->text(3));
}

void Tdlg_about::ContributorsDblClick()
{
    const QList<QTreeWidgetItem *> rows = Contributors->selectedItems();
    // Unlike the third-party rows, a contributor may have no site: an empty text or a single
    // character, such as "-", opens nothing.
    if (rows.size() == 1 && rows.first()->text(2).size() > 1)
        ShellOpen(rows.first()->text(2));
}

bool Tdlg_about::eventFilter(QObject *watched, QEvent *event)
{
    // The lists are told apart by their viewports, the objects the filter was installed on, so the
    // comparison has to be with viewport() too.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == copyrights->viewport())
            copyrightsDblClick();
        else if (watched == Contributors->viewport())
            ContributorsDblClick();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // A widget without the property gives an invalid QVariant. That keeps a release on one of
        // the list viewports, which pass through here as well, from opening anything.
        const QVariant address = watched->property("tvAddress");
        if (address.isValid())
            ShellOpen(address.toString());
    }
    // The events handled above are not swallowed; the base class decides, so the lists still do
    // their own selecting.
    return QDialog::eventFilter(watched, event);
}

void Tdlg_about::keyPressEvent(QKeyEvent *event)
{
    // Handled before the base class and not passed on, so the key closes the dialog once. Other
    // keys, Enter for the default button among them, are left to QDialog.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
