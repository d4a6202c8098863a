/*
 * Maps a specialty code to the function that creates its sheet. Has() and Make() read one shared
 * table, and a Replacement swaps an entry for as long as it lives.
 */
#include "ConsultaSheets.h"

#include "CnsAnalisis.h"
#include "CnsCardiologia.h"
#include "CnsDermatologia.h"
#include "CnsHospitalizacion.h"
#include "CnsOdontologia.h"
#include "CnsOftalmologia.h"
#include "ConsultaContexto.h"
#include "ConsultasSql.h"

#include "CardScreen.h"

#include <array>

namespace ConsultaSheets {

namespace {

// One captureless lambda for each sheet type, giving all of them the same signature.
template <class Sheet>
Factory maker()
{
    return [](const ConsultaContexto& contexto, QWidget* parent) -> CardScreen* {
        return new Sheet(contexto, parent);
    };
}

// Code -> sheet; a specialty without a sheet yet holds an empty maker.
std::array<Factory, ConsultasSql::kEspecialidades>& table()
{
    static std::array<Factory, ConsultasSql::kEspecialidades> sheets = [] {
        // The braces leave each entry empty, which Has() reads as no sheet.
        std::array<Factory, ConsultasSql::kEspecialidades> t{};
        t[ConsultasSql::esp_Analisis] = maker<CnsAnalisis>();
        t[ConsultasSql::esp_Hospitalizacion] = maker<CnsHospitalizacion>();
        t[ConsultasSql::esp_Cardiologia] = maker<CnsCardiologia>();
        t[ConsultasSql::esp_Dermatologia] = maker<CnsDermatologia>();
        t[ConsultasSql::esp_Odontologia] = maker<CnsOdontologia>();
        t[ConsultasSql::esp_Oftalmologia] = maker<CnsOftalmologia>();
        return t;
    }();
    return sheets;
}

} // namespace

bool Has(qint16 nEspecialidad)
{
    // The range test must come first, as it guards the index.
    return ConsultasSql::IsEspecialidad(nEspecialidad) && bool(table()[nEspecialidad]);
}

CardScreen* Make(const ConsultaContexto& contexto, QWidget* parent)
{
    // Null when the specialty has no sheet.
    return Has(contexto.nEspecialidad) ? table()[contexto.nEspecialidad](contexto, parent) : nullptr;
}

Replacement::Replacement(qint16 nEspecialidad, Factory factory) : m_especialidad(nEspecialidad)
{
    Q_ASSERT(ConsultasSql::IsEspecialidad(nEspecialidad));
    // Keeps the old maker for the destructor. Nested replacements of one code must end in reverse
    // order, or an older maker is put back too early.
    m_previous = std::exchange(table()[nEspecialidad], std::move(factory));
}

Replacement::~Replacement()
{
    table()[m_especialidad] = std::move(m_previous);
}

} // namespace ConsultaSheets
