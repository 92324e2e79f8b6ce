#pragma once

#include "debugger/XdebugPropertyTree.h"

#include <QAbstractItemModel>
#include <QStringList>

#include <functional>

// The rows of a variable tree (name, type, value) as a model for a tree view. The tree is changed
// only through the model, so the views follow every change.
class TPropertyTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // The whole text of a cell; the display role shows a long one cut to DisplayLimit characters,
    // so a value of megabytes is laid out as fast as a short one, and a value the engine cut with
    // its whole size.
    static constexpr int FullTextRole = Qt::UserRole + 1;
    static constexpr int DisplayLimit = 2000;

    TPropertyTreeModel(const QStringList &headers, QObject *parent = nullptr);

    const TPropertyTree &Tree() const { return FTree; }

    void Clear();
    // A row for the property and everything nested in it, under parent (null: top level).
    TPropertyTreeNode *AddProperty(TPropertyTreeNode *parent, const IXMLPropertyType &property);
    TPropertyTreeNode *AddRow(TPropertyTreeNode *parent, TPropertyDataNode data);
    // The children of property (one page of them) after those node shows, in place of its
    // "… N more" row.
    void AddPropertyPage(TPropertyTreeNode *node, const IXMLPropertyType &property);
    void SetValue(TPropertyTreeNode *node, const QString &value);
    void DeleteRow(TPropertyTreeNode *node);
    void MoveRow(TPropertyTreeNode *node, int row);
    void SetName(TPropertyTreeNode *node, const QString &name);

    // The row an index points to; null for an invalid index.
    TPropertyTreeNode *Node(const QModelIndex &index) const;
    QModelIndex IndexOf(const TPropertyTreeNode *node, int column = 0) const;

    // How the Name column shows a name; unset: whole.
    void SetNameDisplay(std::function<QString(const QString &name)> display)
    {
        FNameDisplay = std::move(display);
    }
    // Which cells can be edited in place; unset: none.
    void SetEditable(std::function<bool(const QModelIndex &index)> editable)
    {
        FEditable = std::move(editable);
    }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // A cell edited in place; the model itself keeps what the receiver leaves.
    void OnEdited(const QModelIndex &index, const QString &text);

private:
    TPropertyTreeNode *ownerOf(const QModelIndex &parent) const;
    int childCount(const TPropertyTreeNode *node) const;

    TPropertyTree FTree;
    QStringList FHeaders;
    std::function<QString(const QString &name)> FNameDisplay;
    std::function<bool(const QModelIndex &index)> FEditable;
};
