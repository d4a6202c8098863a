#pragma once

#include <QString>
#include <QVector>

// The nodes of the settings tree, in the order they are added: each names
// the screen it opens (or the type table the editor takes), and whether
// only the Master group may open it.
struct NodoConfiguracion
{
    QString sTexto;
    QString sClave;
    QString sPadre;     // the parent's key; empty for a root node
    QString sPantalla;  // the screen's object name; empty for a heading
    qint32 nTipoTabla;  // the type table of the "Tipo" screen, else -1
    bool bSoloMaster;
};

namespace ConfiguracionArbol {
// The screen names of the nodes that are not a screen of their own.
inline const QString kTipo = QStringLiteral("Tipo");
inline const QString kInformes = QStringLiteral("Informes");

const QVector<NodoConfiguracion>& Nodos();
// The node of that key; nullptr when none has it.
const NodoConfiguracion* Nodo(const QString& sClave);
}
