#pragma once

#include "SmallDialog.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class AdoConnection;

namespace Ui {
class BaseDatos_Limpiar;
}

// Prepares a database for a new clinic: empties the data the boxes name,
// the rows of the other branches, resets the document counters and the key
// numbering of the emptied tables, and makes the Master group, a first cash
// box and the user Admin again. All of it is one transaction: a refused
// statement leaves the database as it was. The files of the emptied data go
// once it is committed; then every program of the suite is closed.
class BaseDatos_Limpiar : public SmallDialog
{
    Q_OBJECT

public:
    explicit BaseDatos_Limpiar(QWidget* parent = nullptr);
    ~BaseDatos_Limpiar() override;

    // The connection the clean-up works on and its engine (0 embedded, 1
    // server), whose dialect the statements are written in.
    void Setup(AdoConnection* cn, qint16 nEngine);
    // The statement in the dialect of the engine (plain text replacement:
    // values never go inside a statement, they are bound).
    QString SQL_Mutate(const QString& sSQL) const;

    // The accept button: False when the user was told why nothing was done
    // (a check, the question answered No, a refused statement).
    bool Aceptar();

protected:
    void Form_Load() override;

private:
    struct Archivos
    {
        QString sCarpeta;
        QStringList prefijos;  // empty: every file; "*.rtf": by extension
    };

    qint32 sucursalActiva() const;
    bool compruebaSucursal(qint32 nSucursal);
    bool compruebaClave();
    QString queSeBorra(qint32 nSucursal) const;
    bool LimpiezaDatos(qint32 nSucursal, QVector<Archivos>& archivos);
    void pasos(qint32 nSucursal, QVector<Archivos>& archivos);
    void configuracion(qint32 nSucursal);
    QString EjecutarSql(const QString& sSQL, const QVector<QVariant>& parameters = {});
    void VaciarTablas(const QStringList& tablas);
    void reiniciaClaves(const QString& sTabla);
    static void borraArchivos(const QVector<Archivos>& archivos);

    std::unique_ptr<Ui::BaseDatos_Limpiar> m_ui;
    AdoConnection* m_cn = nullptr;
    qint16 m_engine = 0;
    QStringList m_tablasExistentes;
    QStringList m_vaciadas;
};
