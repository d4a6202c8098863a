#pragma once

#include <QtGlobal>

#include <functional>

class CardScreen;
class QWidget;
struct ConsultaContexto;

// The sheet of each specialty, by its code: the list asks here which sheet
// a consultation opens, so a new sheet joins by a row of this table alone.
namespace ConsultaSheets {

using Factory = std::function<CardScreen*(const ConsultaContexto& contexto, QWidget* parent)>;

// Whether the specialty has a sheet.
bool Has(qint16 nEspecialidad);
// A new sheet of the context's specialty on its consultation; nullptr when
// the specialty has none.
CardScreen* Make(const ConsultaContexto& contexto, QWidget* parent);

// Puts another maker in the place of a specialty's for as long as the
// object lives (an empty one: the specialty has no sheet), and the table's
// own back after; the tests open sheets of their own through it.
class Replacement
{
public:
    Replacement(qint16 nEspecialidad, Factory factory);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

private:
    qint16 m_especialidad;
    Factory m_previous;
};

} // namespace ConsultaSheets
