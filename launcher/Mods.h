#pragma once

#include <QList>
#include <QString>

// The menu's catalogue of groups and entries: each key with its status-bar
// description and its hot key, read from the description ("F1", "A").
class Mods
{
public:
    struct Modulo
    {
        QString Clave;
        QString Tecla;
        QString Descripcion;
    };

    void CargarCatalogo();
    void AgregarModulo(const QString& sClave, const QString& sDescripcion);
    // The description of the first entry of that key (exact), empty if none.
    QString Descripcion(const QString& sClave) const;
    // The key of the first entry of that hot key (exact), empty if none.
    QString ModuloPorTecla(const QString& sTecla) const;

    const QList<Modulo>& Catalogo() const { return m_modulos; }

private:
    QList<Modulo> m_modulos;
};
