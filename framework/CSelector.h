#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QWidget;

// The two-list picker of a screen: an available list filled from the
// database, a chosen list, two buttons that move the selected items of one
// to the other, and two boxes that select or clear a whole list. An item is
// "name -> address" (for the catalogue "id -> name"). The screen owns the
// controls; the picker only drives them.
class CSelector : public QObject
{
    Q_OBJECT

public:
    // What Llenar lists (Datos) and the column shown after the arrow (Valor).
    enum eDatos : qint16 { dt_Clientes = 0, dt_Proveedores = 1, dt_Empleados = 2, dt_Productos = 3 };
    enum eValor : qint16 { vl_Fax = 0, vl_Email = 1, vl_Movil = 2, vl_ProductoServicio = 3 };

    explicit CSelector(QObject* parent = nullptr);

    void Setup(QWidget* oForm, QListWidget* Lst_Origen, QListWidget* Lst_Destino, QAbstractButton* cmdDerecha,
               QAbstractButton* cmdIzquierda, QCheckBox* ckSelecTodosOrigen = nullptr,
               QCheckBox* ckSelecTodosDestino = nullptr);
    // Empties the available list and fills it with the active rows of the
    // kind whose shown column is not empty, narrowed by sWhere. A condition
    // of no accepted shape (see CondicionAceptada) lists nothing. The chosen
    // list stays as it is.
    void Llenar(qint16 Datos, qint16 Valor, const QString& sWhere = QString());
    // A name and an address typed by hand join the chosen list; either one
    // empty is refused in the status bar.
    void Añadir(QLineEdit* txtNombre, QLineEdit* txtValor);
    // The part before (Dato1) or after (Dato2) the arrow of item Index of
    // the chosen list (or of the available one), trimmed.
    QString Dato1(int Index, bool bListaDestino = true) const;
    QString Dato2(int Index, bool bListaDestino = true) const;
    // Moves to the chosen list the available items whose name part equals a
    // value of "SELECT sCampo FROM sTabla WHERE sWhere".
    void DatosRecuperar(const QString& sTabla, const QString& sCampo, const QString& sWhere);

    // The statement Llenar runs for a kind and a column, before any
    // condition; empty for an unknown kind or column.
    static QString LlenarSql(qint16 Datos, qint16 Valor);
    // Whether a received condition may run inside Llenar's statement: one id
    // test of a client, supplier or employee, or a condition made only of
    // column names, comparisons (=, <>, <, >, <=, >=, LIKE, BETWEEN, IN,
    // IS [NOT] NULL), AND, OR, NOT, TRUE, FALSE, parentheses, IN lists,
    // numbers and quoted texts.
    static bool CondicionAceptada(const QString& sWhere);

private:
    // bBack False: available to chosen; True: chosen to available.
    void Mover(bool bBack);
    QString part(int Index, bool bListaDestino, qint16 nPart) const;
    static void selectAll(QListWidget* list, bool bSelected);

    QPointer<QWidget> m_form;
    QPointer<QListWidget> m_origen;
    QPointer<QListWidget> m_destino;
    QPointer<QCheckBox> m_ckOrigen;
    QPointer<QCheckBox> m_ckDestino;
};
