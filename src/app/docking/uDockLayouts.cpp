// Docking layouts of the main window: the fixed first arrangement, the current arrangement kept
// between runs, and named layouts (toolbar half and docking half) saved, chosen and deleted.
#include "app/docking/uDockLayouts.h"

#include "app/mainform/Main.h"

#include "app/docking/uToolbarCustomizer.h"
#include "shell/dlgConstants.h"
#include "shell/settings/uRegistry.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/docking/uDockableForm.h"
#include "shell/ui/uCommandNames.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QInputDialog>
#include <QLayout>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>

Q_LOGGING_CATEGORY(lcLayout, "tarvelo.layout", QtWarningMsg)

namespace {

// Raised whenever the arrangement stored by saveState changes meaning; older trees are ignored.
constexpr int kDockTreeVersion = 2008;

const QString kDockPanels = QStringLiteral("DockPanels");
const QString kTreeValue = QStringLiteral("State");
const QString kVersionValue = QStringLiteral("Version");

// The windows whose collapsed state a layout records, in the order they are looked at.
const char *const kCollapsibleWindows[] = {
    "frmDockHelp_1",
    "frmDockCodeSnippets",
    "frmDockCodeLibraries",
    "frmDockTemplates",
    "frmDockDatabaseConnections",
    "frmDockFTP_1",
    "frmDockTodo_1",
    "frmDockBug_1",
    "frmDockDebugPHP_1",
    "frmDockDebugPHPdoc_1",
    "frmDockDebugTidy",
    "frmDockFileSnapShots_1",
    "frmDockProjectOverview_1",
    "frmDockInlineTodo_1",
    "frmDockInlineBug_1",
    wnd::frmDockDB_1,
};

QString dockLayoutKey(const QString &name)
{
    return kDockPanels + QLatin1Char('/') + name;
}

// Whether Qt reads the tree, tried on a bare window: a tree that fails half way through leaves
// the window it was read into without a usable arrangement.
bool dockLayoutsTreeReadable(const QByteArray &tree)
{
    QMainWindow probe;
    return probe.restoreState(tree, kDockTreeVersion);
}

// Reads one dock area's arrangement as Qt writes it: a tab group or a row (with the tab in
// front), its orientation and its items, each a window or a nested row.
bool skipDockAreaInfo(QDataStream &in, int depth)
{
    constexpr uchar kSequence = 0xfc, kTabs = 0xfa, kWindow = 0xfb;
    uchar marker = 0, orientation = 0;
    qint32 count = 0, n = 0;
    in >> marker;
    if (marker == kTabs)
        in >> n;
    else if (marker != kSequence)
        return false;
    in >> orientation >> count;
    if (in.status() != QDataStream::Ok || count < 0 || depth > 16)
        return false;
    for (qint32 i = 0; i < count; ++i) {
        uchar item = 0, flags = 0;
        QString name;
        in >> item;
        if (item == kWindow)
            in >> name >> flags;
        else if (item != kSequence)
            return false;
        for (int k = 0; k < 4; ++k)
            in >> n;
        if (in.status() != QDataStream::Ok ||
            (item == kSequence && !skipDockAreaInfo(in, depth + 1)))
            return false;
    }
    return in.status() == QDataStream::Ok;
}

// The docking half of a tree saveState wrote: its header, the dock areas and any floating tab
// groups, up to where the toolbars' half begins. Empty when the tree has another shape.
QByteArray dockingHalf(const QByteArray &tree)
{
    constexpr qint32 kVersionMarker = 0xff;
    constexpr uchar kDockAreas = 0xfd, kFloatingTabs = 0xf9, kToolbars = 0xfe, kToolbarsEx = 0xfc;
    QDataStream in(tree);
    qint32 marker = 0, version = 0, n = 0;
    in >> marker >> version;
    if (in.status() != QDataStream::Ok || marker != kVersionMarker)
        return {};
    while (!in.atEnd()) {
        const qint64 start = in.device()->pos();
        uchar section = 0;
        in >> section;
        if (section == kToolbars || section == kToolbarsEx)
            return tree.left(start);
        if (section == kFloatingTabs) {
            for (int k = 0; k < 4; ++k)
                in >> n;
            if (!skipDockAreaInfo(in, 0))
                return {};
            continue;
        }
        if (section != kDockAreas)
            return {};
        qint32 areas = 0;
        in >> areas;
        for (qint32 a = 0; a < areas && in.status() == QDataStream::Ok; ++a) {
            for (int k = 0; k < 3; ++k) // the area and its size
                in >> n;
            if (!skipDockAreaInfo(in, 0))
                return {};
        }
        for (int k = 0; k < 6; ++k) // the central widget's size and the four corners
            in >> n;
        if (in.status() != QDataStream::Ok)
            return {};
    }
    return tree;
}

QString areaPanelName(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::LeftDockWidgetArea:
        return QStringLiteral("MainForm_LeftDockPanel");
    case Qt::RightDockWidgetArea:
        return QStringLiteral("MainForm_RightDockPanel");
    case Qt::TopDockWidgetArea:
        return QStringLiteral("MainForm_TopDockPanel");
    case Qt::BottomDockWidgetArea:
        return QStringLiteral("MainForm_BottomDockPanel");
    default:
        return QString();
    }
}

} // namespace

TDockLayouts::TDockLayouts(TMainForm *form) : QObject(form), FForm(form) {}

QList<QDockWidget *> TDockLayouts::DockableWindows() const
{
    QList<QDockWidget *> windows;
    for (TfrmDockBase *dock : std::as_const(DockWindowList))
        windows.append(dock);
    for (QDockWidget *dock : FSubsystemWindows) {
        if (dock)
            windows.append(dock);
    }
    return windows;
}

void TDockLayouts::CreateSeenContent()
{
    // The windows placed as the main window shows them: which tabs are in front.
    FForm->layout()->activate();
    for (QDockWidget *window : DockableWindows()) {
        if (auto *form = qobject_cast<TDockableForm *>(window))
            form->CreateContentIfSeen();
    }
    FForm->layout()->activate();
}

void TDockLayouts::SetSubsystemWindows(const QList<QDockWidget *> &windows,
                                       const QList<QDockWidget *> &bottomGroup)
{
    FSubsystemWindows = windows;
    FBottomGroup = bottomGroup;
}

QDockWidget *TDockLayouts::DockableWindow(const QString &componentName) const
{
    for (QDockWidget *dock : DockableWindows()) {
        if (dock->objectName() == componentName)
            return dock;
    }
    return nullptr;
}

void TDockLayouts::AddDockableWindows()
{
    // Every window is docked somewhere (hidden) so that a stored tree can place it.
    for (QDockWidget *dock : DockableWindows()) {
        if (FForm->dockWidgetArea(dock) == Qt::NoDockWidgetArea) {
            FForm->addDockWidget(Qt::BottomDockWidgetArea, dock);
            dock->hide();
        }
    }
}

void TDockLayouts::ArrangeDockForms()
{
    if (!placeDockForms())
        return;
    // Debugger windows as one tab group at the bottom with the breakpoints in front; the code
    // explorer, projects and file browser as one tab group at the right.
    for (QDockWidget *dock : fixedBottomGroup())
        dock->show();
    fixedBottomGroup().first()->raise();
    const QList<QDockWidget *> right = fixedRightGroup();
    if (right.isEmpty())
        return;
    for (QDockWidget *dock : right)
        dock->show();
    right.last()->raise();
    FForm->resizeDocks({fixedBottomGroup().first()}, {180}, Qt::Vertical);
    FForm->resizeDocks({right.first()}, {260}, Qt::Horizontal);
}

QList<QDockWidget *> TDockLayouts::fixedBottomGroup() const
{
    return FBottomGroup;
}

QList<QDockWidget *> TDockLayouts::fixedRightGroup() const
{
    QDockWidget *explorer = DockableWindow(QStringLiteral("frmDockCodeExplorer"));
    QDockWidget *projects = DockableWindow(QStringLiteral("frmDockProjects"));
    QDockWidget *files = DockableWindow(QStringLiteral("frmDockFileBrowser"));
    if (!explorer || !projects || !files)
        return {};
    return {explorer, projects, files};
}

bool TDockLayouts::placeDockForms()
{
    if (FBottomGroup.isEmpty())
        return false;
    const QList<QDockWidget *> bottom = fixedBottomGroup();
    for (QDockWidget *dock : bottom) {
        dock->setFloating(false);
        FForm->addDockWidget(Qt::BottomDockWidgetArea, dock);
    }
    for (int i = 1; i < bottom.size(); ++i)
        FForm->tabifyDockWidget(bottom.first(), bottom[i]);
    const QList<QDockWidget *> right = fixedRightGroup();
    for (QDockWidget *dock : right) {
        dock->setFloating(false);
        FForm->addDockWidget(Qt::RightDockWidgetArea, dock);
    }
    for (int i = 1; i < right.size(); ++i)
        FForm->tabifyDockWidget(right.first(), right[i]);
    return true;
}

void TDockLayouts::LoadDockLayout(const QString &name)
{
    AddDockableWindows();

    auto store = TRegistry::Open();
    const bool named = TRegistry::IsValidKeyName(name);
    QByteArray tree;
    bool hasTree = false;
    if (named && store->contains(dockLayoutKey(name) + QLatin1Char('/') + kTreeValue)) {
        const QVariant stored = store->value(dockLayoutKey(name) + QLatin1Char('/') + kTreeValue);
        const int version =
            store->value(dockLayoutKey(name) + QLatin1Char('/') + kVersionValue).toInt();
        hasTree = stored.typeId() == QMetaType::QByteArray && version == kDockTreeVersion;
        if (hasTree)
            tree = stored.toByteArray();
        else
            qCWarning(lcLayout).noquote()
                << "layout" << name << "has no usable docking tree; ignored";
    }

    // The fixed groups first; windows the layout had collapsed to a side channel come back
    // hidden (the side channels are tabbed docks here).
    const auto arrange = [this, &store, named, &name]() {
        ArrangeDockForms();
        if (named) {
            for (const char *windowName : kCollapsibleWindows) {
                const QString parent =
                    store
                        ->value(dockLayoutKey(name) + QStringLiteral("/Forms/") +
                                QLatin1String(windowName) + QStringLiteral("/ParentName"))
                        .toString();
                QDockWidget *window = DockableWindow(QLatin1String(windowName));
                if (window && parent.contains(QLatin1String("_PopupPanel"))) {
                    window->show();
                    window->hide();
                }
            }
        }
        if (QDockWidget *explorer = DockableWindow(QStringLiteral("frmDockCodeExplorer"))) {
            explorer->show();
            explorer->raise();
        }
    };
    arrange();
    if (!hasTree)
        return;
    // A tree that docks every window as the window now has it (the usual case after a session
    // that left the first arrangement alone) changes nothing; rebuilding the dock areas from it
    // would only cost the time. Its toolbar half is not looked at: the customizer places them.
    const QByteArray docking = dockingHalf(tree);
    FForm->layout()->activate(); // the areas' sizes as the window shows them
    if (!docking.isEmpty() && docking == dockingHalf(FForm->saveState(kDockTreeVersion)))
        return;
    if (!dockLayoutsTreeReadable(tree)) {
        qCWarning(lcLayout).noquote() << "layout" << name << "could not be read; ignored";
        return;
    }

    // The tree records the toolbars as well; they keep the places they have now.
    const QList<TToolbarPlace> toolbars = FForm->Customizer()->Capture();
    bool restored;
    {
        const TDockableForm::TRearranging rearranging;
        restored = FForm->restoreState(tree, kDockTreeVersion);
    }
    if (!restored) {
        qCWarning(lcLayout).noquote() << "layout" << name << "could not be read; ignored";
        arrange();
    }
    FForm->Customizer()->Apply(toolbars);
}

void TDockLayouts::SaveDockLayout(const QString &name)
{
    if (!TRegistry::IsValidKeyName(name))
        return;
    auto store = TRegistry::Open();
    store->remove(dockLayoutKey(name) + QStringLiteral("/Forms"));
    store->setValue(dockLayoutKey(name) + QLatin1Char('/') + kTreeValue,
                    FForm->saveState(kDockTreeVersion));
    store->setValue(dockLayoutKey(name) + QLatin1Char('/') + kVersionValue, kDockTreeVersion);
    for (QDockWidget *dock : DockableWindows()) {
        const QString key = dockLayoutKey(name) + QStringLiteral("/Forms/") + dock->objectName();
        store->setValue(key + QStringLiteral("/ParentName"),
                        dock->isFloating() ? QString()
                                           : areaPanelName(FForm->dockWidgetArea(dock)));
        store->setValue(key + QStringLiteral("/Visible"), !dock->isHidden());
        store->setValue(key + QStringLiteral("/Floating"), dock->isFloating());
    }
}

void TDockLayouts::LoadLastUsedDockLayout()
{
    LoadDockLayout(LastUsedLayoutName());
}

void TDockLayouts::SaveLastUsedDockLayout()
{
    SaveDockLayout(LastUsedLayoutName());
}

void TDockLayouts::RefreshLayoutList(const QString &name)
{
    FForm->LayoutBox()->clear();
    FForm->LayoutBox()->addItems(FForm->Customizer()->Layouts());
    FForm->LayoutBox()->setCurrentIndex(FForm->LayoutBox()->findText(name));
}

bool TDockLayouts::SaveNamedLayout(const QString &name)
{
    if (!TRegistry::IsValidKeyName(name))
        return false;
    FForm->Customizer()->SaveLayout(name);
    SaveDockLayout(name);
    RefreshLayoutList(name);
    return true;
}

void TDockLayouts::LoadNamedLayout(const QString &name)
{
    FForm->Customizer()->LoadLayout(name);
    LoadDockLayout(name);
}

void TDockLayouts::DeleteNamedLayout(const QString &name)
{
    FForm->Customizer()->DeleteLayout(name);
    RefreshLayoutList(QStringLiteral("default"));
}

void TDockLayouts::tLayoutsChange(int index)
{
    FForm->LayoutBox()->setProperty("Tag", index);
    if (index >= 0)
        LoadNamedLayout(FForm->LayoutBox()->itemText(index));
}

void TDockLayouts::btn_layout_saveClick()
{
    bool ok = false;
    const QString name = QInputDialog::getText(
        FForm, TfrmConstants::Text(TMsg::lblLayoutCaption), TfrmConstants::Text(TMsg::lblLayoutMsg),
        QLineEdit::Normal, FForm->LayoutBox()->currentText(), &ok);
    if (!ok || name.isEmpty())
        return;
    if (!SaveNamedLayout(name))
        QMessageBox::warning(FForm, TfrmConstants::Text(TMsg::lblLayoutCaption),
                             QCoreApplication::translate(
                                 "TMainForm", "A layout name cannot contain \"/\" or \"\\\"."));
}

void TDockLayouts::btn_layout_deleteClick()
{
    const QString name = FForm->LayoutBox()->currentText();
    const QString question = TfrmConstants::Text(TMsg::lblLayoutDelete) + QStringLiteral(" \"") +
                             name + QStringLiteral("\", ") +
                             TfrmConstants::Text(TMsg::lblLayoutContinue);
    if (QMessageBox::warning(FForm, QString(), question, QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::Yes)
        DeleteNamedLayout(name);
}

void TDockLayouts::btnViewLayoutManagerClick()
{
    // The layout manager is a program of its own beside ours.
    const QString program = TMainForm::ProgramFolder() + QStringLiteral("LayoutManager");
    if (QFileInfo(program).isExecutable()) {
        QProcess::startDetached(program, {program});
        return;
    }
    QMessageBox::warning(FForm, QString(), TfrmConstants::Text(TMsg::lblLayoutManagerNotFound));
}
