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

// A label's new text: nothing is drawn or laid out again when it stays the same.
void setLabelText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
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
    const QString text =
        QStringLiteral("      ") + QString::asprintf("Ln %6d : Col %3d", line, column);
    if (FPosition->text() == text)
        return;
    // The label keeps its size while its text fits (the figures are right-aligned in their
    // places): a new position repaints the label alone, without laying out the bar and the
    // window's docks again at each key. It grows when a longer text needs it.
    FPosition->setText(text);
    const QSize fits = FPosition->sizeHint();
    const bool fixed = FPosition->minimumSize() == FPosition->maximumSize();
    const QSize size =
        fixed ? QSize(qMax(fits.width(), FPosition->maximumWidth()), fits.height()) : fits;
    if (!fixed || size != FPosition->maximumSize())
        FPosition->setFixedSize(size);
}

void TMainStatusBar::SetModified(bool modified)
{
    setLabelText(FModified, modified ? QStringLiteral(" ") +
                                           TfrmConstants::Text(TMsg::lblStatusModified) +
                                           QStringLiteral("   ")
                                     : QString());
}

void TMainStatusBar::SetEncoding(const QString &text)
{
    setLabelText(FEncoding, text);
}

void TMainStatusBar::SetInfo(const QString &text)
{
    setLabelText(FInfo, QStringLiteral(" ") + text);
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
    setLabelText(FSyntaxError, TfrmConstants::Text(TMsg::lblPHPError));
    FSyntaxError->setToolTip(TfrmConstants::Text(TMsg::lblPHPErrorLine) + QStringLiteral(" ") +
                             QString::number(line) + QStringLiteral(" :: \"\",") + message);
}

void TMainStatusBar::ClearSyntaxError()
{
    // The check's result after each pause in typing: an empty label stays as it is.
    setLabelText(FSyntaxError, QString());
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
        setLabelText(label, QString());
    setLabelText(FInfo, QStringLiteral(" "));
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
