#include "ConsultaSheets.h"

#include "CnsAnalisis.h"
#include "ConsultasSql.h"

#include <array>

namespace ConsultaSheets {

namespace {

template <class Sheet>
Factory maker()
{
    return [](QWidget* parent) -> CardScreen* { return new Sheet(parent); };
}

// Code -> sheet; a specialty without a sheet yet holds an empty maker.
std::array<Factory, ConsultasSql::kEspecialidades>& table()
{
    static std::array<Factory, ConsultasSql::kEspecialidades> sheets = [] {
        std::array<Factory, ConsultasSql::kEspecialidades> t{};
        t[ConsultasSql::esp_Analisis] = maker<CnsAnalisis>();
        return t;
    }();
    return sheets;
}

} // namespace

bool Has(qint16 nEspecialidad)
{
    return ConsultasSql::IsEspecialidad(nEspecialidad) && bool(table()[nEspecialidad]);
}

CardScreen* Make(qint16 nEspecialidad, QWidget* parent)
{
    return Has(nEspecialidad) ? table()[nEspecialidad](parent) : nullptr;
}

Replacement::Replacement(qint16 nEspecialidad, Factory factory) : m_especialidad(nEspecialidad)
{
    Q_ASSERT(ConsultasSql::IsEspecialidad(nEspecialidad));
    m_previous = std::exchange(table()[nEspecialidad], std::move(factory));
}

Replacement::~Replacement()
{
    table()[m_especialidad] = std::move(m_previous);
}

} // namespace ConsultaSheets
