#include "ArbolAccesos.h"

#include "GConfiguracion.h"

#include "BoundQuery.h"
#include "G.h"

#include "CAdo.h"
#include "ToolIcons.h"
#include "TransactionScope.h"
#include "VbConvert.h"

#include <QKeyEvent>
#include <QTreeWidget>

ArbolAccesos::ArbolAccesos(QTreeWidget* tree, QObject* parent) : QObject(parent), m_tree(tree)
{
    m_tree->setHeaderHidden(true);
    m_tree->installEventFilter(this);
    // Only a click toggles: moving the selection with the arrow keys does not.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { Alterna(node); });
}

void ArbolAccesos::CargaAccesos()
{
    CAdo& ado = G::Ado();
    m_tree->clear();
    const AdoRows groups = ado.GetRows(QStringLiteral("SELECT nIdUsuarioGrupo, sUsuarioGrupo FROM UsuariosGrupos "
                                                      "WHERE sUsuarioGrupo<>'Master'"));
    const int nGroups = groups.isEmpty() ? 0 : int(groups.first().size());
    for (int g = 0; g < nGroups; ++g) {
        const qint32 nIdGrupo = vbText(groups.at(0).at(g)).toInt();
        auto* group = new QTreeWidgetItem(m_tree, {vbText(groups.at(1).at(g))});
        group->setIcon(0, ToolIcons::icon(QStringLiteral("Ordenador")));
        group->setData(0, kIdRole, nIdGrupo);
        const AdoRows rights = ado.GetRows(
            QStringLiteral("SELECT AccesosGrupos.bAcceso,Accesos.sAcceso,Accesos.nIdAcceso FROM Accesos INNER JOIN "
                           "AccesosGrupos ON Accesos.nIdAcceso=AccesosGrupos.nIdAcceso WHERE "
                           "AccesosGrupos.nIdUsuarioGrupo = ")
            + QString::number(nIdGrupo));
        const int nRights = rights.isEmpty() ? 0 : int(rights.first().size());
        for (int r = 0; r < nRights; ++r) {
            QString name = vbText(rights.at(1).at(r));
            if (name.startsWith(QLatin1String("ov")))
                name = name.mid(2);
            auto* right = new QTreeWidgetItem(group, {ado.Translate(name)});
            right->setData(0, kIdRole, vbText(rights.at(2).at(r)).toInt());
            const QVariant allowed = rights.at(0).at(r);
            showRight(right, !vbText(allowed).isEmpty() && vbToBool(allowed));
        }
    }
    m_tree->expandAll();
}

void ArbolAccesos::showRight(QTreeWidgetItem* node, bool bAllowed)
{
    node->setData(0, kAllowedRole, bAllowed);
    node->setIcon(0, ToolIcons::icon(bAllowed ? QStringLiteral("Afirmar") : QStringLiteral("Negar")));
}

bool ArbolAccesos::Alterna(QTreeWidgetItem* node)
{
    if (!node || !node->parent() || node->childCount() > 0)
        return false;
    if (node->parent()->text(0) == QLatin1String("Master")) {
        G::Msg(G::msg_Info, QStringLiteral("No es posible modificar los accesos de este Departamento."));
        return false;
    }
    if (!G::EsMaster(false)) {
        G::Msg(G::msg_Info, QStringLiteral("Solo un usuario del grupo Master puede modificar los permisos de acceso"));
        return false;
    }
    const qint32 nIdGrupo = node->parent()->data(0, kIdRole).toInt();
    const qint32 nIdAcceso = node->data(0, kIdRole).toInt();
    const QString where = QStringLiteral("nIdUsuarioGrupo = ") + QString::number(nIdGrupo)
                          + QStringLiteral(" AND nIdAcceso = ") + QString::number(nIdAcceso);
    CAdo& ado = G::Ado();
    // A Null right counts as denied.
    const bool allowed = vbToBool(ado.GetValue(QStringLiteral("AccesosGrupos"), where, QStringLiteral("bAcceso")));
    TransactionScope scope(ado);
    ado.RecUpdate(QStringLiteral("AccesosGrupos"), QStringLiteral("bAcceso"),
                  allowed ? QStringLiteral("false") : QStringLiteral("true"), where);
    scope.Commit();
    showRight(node, !allowed);
    return true;
}

bool ArbolAccesos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Alterna(m_tree->currentItem());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
