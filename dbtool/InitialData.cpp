#include "InitialData.h"

#include "Q4Error.h"

bool InitialData::Available()
{
    return false;
}

void InitialData::Fill(Ado&, const QString&)
{
    throw Q4Error(errInvalidProcedureCall,
                  QStringLiteral("El conjunto de datos iniciales no está disponible en esta versión."));
}
