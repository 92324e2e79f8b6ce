#pragma once

#include <QDockWidget>

// A window that lives as long as the program and takes part in the docking layouts. It is known
// by its component name (the object name), which stored layouts use.
class TDockableForm : public QDockWidget
{
    Q_OBJECT

public:
    TDockableForm(const QString &componentName, const QString &caption, QWidget *parent = nullptr);

    // The window's content; subclasses and the features that own it fill it.
    QWidget *Content() const { return m_content; }

private:
    QWidget *m_content;
};
