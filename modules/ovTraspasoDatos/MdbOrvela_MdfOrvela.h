#pragma once

#include "AdoColumn.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AdoConnection;
class CAdo;

// The copy of an embedded database file into the server database behind
// CAdo: every table the server lists, each one replaced by the rows of the
// file's table of the same name, in one transaction per table. The file is
// read on a connection of its own, for reading only; nothing of it changes.
// Keys keep their values, and the server's numbering of each table goes on
// past the highest key copied.
class MdbOrvela_MdfOrvela : public QObject
{
    Q_OBJECT

public:
    // How a transfer ended, and what it left where.
    struct Resultado
    {
        enum Estado {
            Traspasado,      // every table copied
            ConOmisiones,    // copied, but tables the file lacks or cannot read were left as they were
            Fallido,         // a table refused a row: it was rolled back and the transfer stopped
            OrigenIlegible,  // the file could not be opened: nothing changed
            SinTablas,       // the server database has no tables: nothing changed
            Cancelado,       // the server holds the clinic's data and the user said No
        };
        Estado estado = Traspasado;
        QStringList copiadas;    // tables copied, in order
        QStringList sinOrigen;   // "table: reason" for those the file lacks or cannot read
        QStringList sinTocar;    // tables not reached after a failure
        QString tablaFallida;
        QString claveFallida;    // the source key of the row refused
        QString error;           // the database's text
    };

    // Asked before a server database that holds the clinic's own data is
    // replaced; true for Yes.
    using Pregunta = std::function<bool(const QString& sTexto)>;

    explicit MdbOrvela_MdfOrvela(CAdo& destino, QObject* parent = nullptr);
    ~MdbOrvela_MdfOrvela() override;

    void setPregunta(Pregunta pregunta) { m_pregunta = std::move(pregunta); }
    // Rows written per statement (at most as many as the server's limit of
    // bound values allows).
    void setFilasPorLote(qint32 nFilas) { m_filasPorLote = qMax(1, nFilas); }

    // Copies all tables from the file at sRutaOrigen. Progress goes out
    // through Progreso: n + 1 steps for n tables, the first without a name.
    Resultado Traspasar(const QString& sRutaOrigen);

    // Empties one server table and copies the file's table into it, all in
    // one transaction; raises (after rolling back) when a statement fails,
    // with the key of the source row refused in m_claveFallida. False, with
    // nothing changed, when the file's table cannot be read.
    bool TraspasarTabla(const QString& sTabla);

    // The message of a result in the user's language.
    QString Mensaje(const Resultado& r);

Q_SIGNALS:
    void Progreso(qint32 nPorcentaje, const QString& sTexto);

private:
    struct Lectura;
    void abrirOrigen(const QString& sRuta);
    void cerrarOrigen();
    bool confirmaDatosClinica(const QStringList& tablas);
    void insertarLote(const QString& sTabla, const QVector<AdoColumn>& columnas, const QVector<AdoRow>& filas,
                      qsizetype desde, qsizetype hasta);
    QString tr_(const QString& sEspanol);

    CAdo& m_destino;
    std::unique_ptr<AdoConnection> m_origen;
    QStringList m_tablasOrigen;
    Pregunta m_pregunta;
    qint32 m_filasPorLote = 500;
    QString m_claveFallida;
    QString m_motivoSinOrigen;
};
