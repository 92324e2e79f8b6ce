#include "shell/ui/host/uMainStatusBar.h"

#include "shell/dlgConstants.h"
#include "shell/ui/uCommandNames.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolTip>

namespace {

QLabel *addStatusBarLabel(QStatusBar *bar, const char *name)
{
    auto *label = new QLabel(bar);
    label->setObjectName(QLatin1String(name));
    bar->addWidget(label);
    return label;
}

} // namespace

TMainStatusBar::TMainStatusBar(QStatusBar *bar) : QObject(bar), FBar(bar)
{
    bar->setObjectName(QStringLiteral("Statusbar"));
    FProject = new QLabel(QCoreApplication::translate("TMainForm", "No project loaded"), bar);
    FProject->setObjectName(wnd::ProjectLabel);
    bar->addPermanentWidget(FProject);
    FPosition = addStatusBarLabel(bar, "PositionLabel");
    FModified = addStatusBarLabel(bar, "ModifiedLabel");
    FEncoding = addStatusBarLabel(bar, "EncodingFormat");
    FInfo = addStatusBarLabel(bar, "InfoLabel");
    FSyntaxError = addStatusBarLabel(bar, "lblSyntaxError");
    for (QLabel *label : {FProject, FInfo, FSyntaxError})
        label->installEventFilter(this);
}

void TMainStatusBar::SetPosition(int line, int column)
{
    FPosition->setText(QStringLiteral("      ") +
                       QString::asprintf("Ln %6d : Col %3d", line, column));
}

void TMainStatusBar::SetModified(bool modified)
{
    FModified->setText(modified
                           ? QStringLiteral(" ") + TfrmConstants::Text(TMsg::lblStatusModified) +
                                 QStringLiteral("   ")
                           : QString());
}

void TMainStatusBar::SetEncoding(const QString &text)
{
    FEncoding->setText(text);
}

void TMainStatusBar::SetInfo(const QString &text)
{
    FInfo->setText(QStringLiteral(" ") + text);
}

void TMainStatusBar::SetInfoHint(const QString &hint)
{
    FInfo->setToolTip(hint);
}

void TMainStatusBar::SetInfoLink(const QString &hint, bool link)
{
    FInfo->setToolTip(hint);
    FInfo->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TMainStatusBar::SetSyntaxError(int line, const QString &message)
{
    FSyntaxError->setText(TfrmConstants::Text(TMsg::lblPHPError));
    FSyntaxError->setToolTip(TfrmConstants::Text(TMsg::lblPHPErrorLine) + QStringLiteral(" ") +
                             QString::number(line) + QStringLiteral(" :: \"\",") + message);
}

void TMainStatusBar::ClearSyntaxError()
{
    FSyntaxError->clear();
}

bool TMainStatusBar::HasSyntaxError() const
{
    return FSyntaxError->text().size() > 3;
}

void TMainStatusBar::SetProject(const QString &title, const QString &hint)
{
    FProject->setText(title);
    FProject->setToolTip(hint);
}

void TMainStatusBar::SetProjectHint(const QString &hint)
{
    FProject->setToolTip(hint);
}

void TMainStatusBar::SetProjectInside(bool inside)
{
    // Each new style sheet polishes the label again: it is set only when it changes.
    const QString sheet =
        inside ? QStringLiteral("color: #0000FF") : QStringLiteral("color: black");
    if (FProject->styleSheet() != sheet)
        FProject->setStyleSheet(sheet);
    FProject->setProperty("tvInProject", inside);
}

QString TMainStatusBar::ProjectTitle() const
{
    return FProject->text();
}

void TMainStatusBar::ShowProjectHint()
{
    QToolTip::showText(FProject->mapToGlobal(QPoint(0, 0)), FProject->toolTip(), FProject);
}

void TMainStatusBar::MakeClickable(const QString &projectHint)
{
    FProject->setCursor(Qt::PointingHandCursor);
    QFont font = FProject->font();
    font.setBold(true);
    FProject->setFont(font);
    FProject->setToolTip(projectHint);
    FInfo->setCursor(Qt::PointingHandCursor);
    FInfo->setMouseTracking(true);
}

void TMainStatusBar::ShowDocumentLabels()
{
    // A message on the status bar hides its labels until it is cleared; showing one now would
    // draw it over the message.
    if (FBar->currentMessage().isEmpty())
        FEncoding->show();
}

void TMainStatusBar::ClearDocumentLabels()
{
    for (QLabel *label : {FSyntaxError, FModified, FPosition})
        label->clear();
    FInfo->setText(QStringLiteral(" "));
    FEncoding->hide();
    FProject->setStyleSheet(QStringLiteral("color: black"));
}

bool TMainStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == FSyntaxError)
            emit syntaxErrorClicked();
        else if (watched == FProject)
            emit projectClicked();
        else if (watched == FInfo)
            emit infoClicked();
    } else if (event->type() == QEvent::MouseMove && watched == FInfo) {
        emit infoHovered();
    }
    return QObject::eventFilter(watched, event);
}
