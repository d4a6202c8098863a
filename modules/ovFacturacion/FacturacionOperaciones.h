#pragma once

#include <QString>

#include <functional>

class CAdo;

// What issuing and crediting run on the data object besides the statements
// of FacturacionSql: the document's one transaction and the checked adding
// of its rows.
namespace FacturacionOperaciones {

// A new row's key; a row that could not be added raises.
qint32 Insertar(CAdo& ado, const QString& sTable, const QString& sFlds, const QString& sVals);
// The key a posting returned; none raises.
qint32 Anadido(qint32 nId, const QString& sTable);

// Runs the steps of one document in one transaction, committed when they
// all get through. While another computer keeps the document counter (on
// the embedded engine, the whole database) longer than the engine waits,
// the transaction rolls back and only then is the user asked whether to
// wait again; false when the user gives up (nothing is then written). A
// refusal or an error raised by a step rolls everything back and is raised
// on, so that it is told with the database free again.
bool TransaccionDocumento(CAdo& ado, const std::function<void()>& pasos);

} // namespace FacturacionOperaciones
