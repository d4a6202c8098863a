/*
 * Prints an order, or a preview of a supplier's pending one, by gathering the tax totals and
 * passing them as named values with the query to the viewer.
 */
#include "ComprasInformes.h"

#include "ComprasOperaciones.h"
#include "ComprasSql.h"

#include "Conta.h"

#include "G.h"
#include "Viewer.h"

#include "CAdo.h"
#include "Q4Error.h"

#include <QStringList>

namespace ComprasInformes {

namespace {

QString cents(Currency amount)
{
    return amount.toString(2, QLatin1Char(','));
}

} // namespace

void Pedido(qint32 nPedido, qint32 nNumeroMostrado, qint32 nIdProveedor, const QString& sRemitente, QWidget* parent)
{
    // A number above 0 selects the issued order; otherwise the totals are looked up by supplier
    // id, so tipo and id must change together.
    qint32 tipo = nPedido > 0 ? Conta::di_Pedido : Conta::di_ComprasSinPedido;
    qint32 id = nPedido > 0 ? nPedido : nIdProveedor;
    Currency biTotal, imTotal, total, po[3], bi[3], im[3];
    // An order of more than three rates is never issued; one printed from
    // before prints without bands rather than ending the program.
    if (ComprasOperaciones::TasasDeMas(tipo, id).isEmpty())
        Conta::TotalesPorPorcImpuesto(tipo, id, biTotal, imTotal, total, po[0], bi[0], im[0], po[1], bi[1], im[1],
                                      po[2], bi[2], im[2]);
    QStringList values{sRemitente, QStringLiteral("Nº ") + QStringLiteral("%1").arg(nNumeroMostrado, 5, 10, QLatin1Char('0'))};
    // The values follow the names below by position: three rates, three bases, three taxes. Number
    // 42 is shown as Nº 00042 before them.
    for (const Currency* band : {po, bi, im})
        for (int k = 0; k < 3; ++k)
            values << cents(band[k]);
    QString file = QStringLiteral("Compras.xml");
    Viewer viewer(parent);
    viewer.ShowXml(file, {QStringLiteral("Pedido")}, {ComprasSql::InformePedido(nPedido, nIdProveedor)},
                   QStringLiteral("dfRemitente|lblNroPedido|Po_1|Po_2|Po_3|Bi_1|Bi_2|Bi_3|Im_1|Im_2|Im_3")
                       .split(QLatin1Char('|')),
                   values);
}

} // namespace ComprasInformes
