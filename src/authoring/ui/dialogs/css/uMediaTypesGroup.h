#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QCheckBox;

// The group " Types " of the @import and @media dialogs: one check box per media type
// ("chk_all" to "chk_tv"), all unchecked at start.
class TMediaTypesGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit TMediaTypesGroup(QWidget *parent = nullptr);

    QList<QCheckBox *> Boxes;
    // The checked types' words, in the order of the group.
    QStringList Checked() const;
};
