#pragma once

#include <QObject>
#include <QPointer>

class QTreeWidget;
class QTreeWidgetItem;

// The access rights of every group but Master as a tree: a group node per
// group, under it a node per access showing whether the group has it. A
// mouse click or Return on an access node toggles that right at once (one
// update of AccesosGrupos.bAcceso); only the Master group may toggle.
class ArbolAccesos : public QObject
{
    Q_OBJECT

public:
    explicit ArbolAccesos(QTreeWidget* tree, QObject* parent = nullptr);

    // Builds the tree again from the database.
    void CargaAccesos();
    // Toggles the right of that node; a group node does nothing. True when
    // the right was changed.
    bool Alterna(QTreeWidgetItem* node);

    static constexpr int kIdRole = Qt::UserRole;
    static constexpr int kAllowedRole = Qt::UserRole + 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRight(QTreeWidgetItem* node, bool bAllowed);

    QPointer<QTreeWidget> m_tree;
};
