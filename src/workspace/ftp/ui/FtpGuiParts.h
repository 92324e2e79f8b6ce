#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QPlainTextEdit;

// The directory bar above the FTP list: one editable combo box holding the folders shown so far.
class TDirectoryPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TDirectoryPanel(QWidget *owner);

    QString GetDirectory() const;
    // Shows the folder and adds it to the history when it is new (compared without case).
    void SetDirectory(const QString &value);
    QStringList GetHistory() const;
    void SetHistory(const QStringList &strings);
    QComboBox *Combo() const { return FCombo; }

signals:
    // A key was released in the combo box.
    void keyReleased(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *FCombo;
};

// The panel that holds the FTP list.
class TCenterPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TCenterPanel(QWidget *owner);
    void SetContent(QWidget *content);
};

// The FTP log: one read-only text with a line per message.
class TLogPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TLogPanel(QWidget *owner);
    void AddLine(const QString &text);
    QStringList Lines() const;
    QPlainTextEdit *Memo() const { return FMemo; }

private:
    QPlainTextEdit *FMemo;
};
