#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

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
    // Called with the key released in the combo box.
    void SetOnKeyUp(std::function<void(int key)> handler) { FOnKeyUp = std::move(handler); }
    QComboBox *Combo() const { return FCombo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *FCombo;
    std::function<void(int key)> FOnKeyUp;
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
