/*
 * Describes the dermatology sheet as constant tables and hands them to HojaEspecialidad, so the
 * class itself adds no behaviour. The tables refer to each other by number and by name: a field
 * names its frame, a frame names its tab, a tab names one of the controls, and the sketch names
 * the frame it belongs to. Hoja() binds them into one definition, together with the report
 * function, and the constructor passes that definition to the base class.
 */
#include "CnsDermatologia.h"

#include "ConsultasInformes.h"

namespace {

using T = TipoCampo;

// Each row ties a control to the column it edits, and its fifth value is the number of the frame
// in marcos that holds it. For example, kLesionesPrimarias5_TX edits bTumor with the caption
// "Tumor" in frame 2, which marcos puts on tab 0. The order of the rows matters within a frame, as
// the primary lesions show. A control named in pestanas must keep the same name there, and a
// changed frame number must exist in marcos.
const CampoHoja campos[] = {
    {"tAspecto1_TX", "sPiel", T::Texto, 50, 0, " P&iel"},
    {"tAspecto2_TX", "sPelaje", T::Texto, 50, 0, " P&elaje"},
    {"tAspecto3_TX", "sAlmohadillas", T::Texto, 50, 0, " Al&mohadillas"},
    {"tAspecto4_TX", "sTrufa", T::Texto, 50, 0, " &Trufa"},
    {"tAspecto5_TX", "sUnias", T::Texto, 50, 0, " &Uñas"},
    {"tAspecto6_TX", "sOtros", T::Texto, 50, 0, " &Otros"},
    {"cboColor_SR", "sColor", T::Combo, 0, 0, " Color"},
    {"cboConsistencia_SR", "sConsistencia", T::Combo, 0, 0, " Consistencia"},
    {"cboProfundidad_SR", "sProfundidad", T::Combo, 0, 0, " Profundidad"},
    // These two are named the other way round from the columns they edit.
    {"cboConfiguracion_SR", "sDistribucion", T::Combo, 0, 0, " Distribución"},
    {"cboDistribucion_SR", "sConfiguracion", T::Combo, 0, 0, " Configuración"},
    {"kCualidad1_TX", "bSeca", T::Casilla, 0, 0, "Seca"},
    {"kCualidad2_TX", "bHumeda", T::Casilla, 0, 0, "Húmeda"},
    {"kCualidad3_TX", "bGrasienta", T::Casilla, 0, 0, "Grasienta"},
    {"kCualidad4_TX", "bExudativa", T::Casilla, 0, 0, "Exudativa"},
    {"kCualidad5_TX", "bSangrante", T::Casilla, 0, 0, "Sangrante"},
    {"kCualidad6_TX", "bPurulenta", T::Casilla, 0, 0, "Purulenta"},
    {"kCualidad7_TX", "bInfectada2", T::Casilla, 0, 0, "Infectada 2º"},
    {"kLesionesSecundarias1_TX", "bEscama", T::Casilla, 0, 1, "Escama"},
    {"kLesionesSecundarias2_TX", "bCollarin", T::Casilla, 0, 1, "Collarín Epidérm"},
    {"kLesionesSecundarias3_TX", "bCicatriz", T::Casilla, 0, 1, "Cicatriz"},
    {"kLesionesSecundarias4_TX", "bUlcera", T::Casilla, 0, 1, "Ulcera"},
    {"kLesionesSecundarias5_TX", "bErosion", T::Casilla, 0, 1, "Erosión"},
    {"kLesionesSecundarias6_TX", "bCostra", T::Casilla, 0, 1, "Costra"},
    {"kLesionesSecundarias7_TX", "bEscoriacion", T::Casilla, 0, 1, "Escoriación"},
    {"kLesionesSecundarias8_TX", "bFisura", T::Casilla, 0, 1, "Fisura"},
    {"kLesionesSecundarias9_TX", "bComedon", T::Casilla, 0, 1, "Comedón"},
    {"kLesionesSecundarias10_TX", "bQuiste", T::Casilla, 0, 1, "Quiste"},
    {"kLesionesSecundarias11_TX", "bAbceso", T::Casilla, 0, 1, "Absceso"},
    {"kLesionesSecundarias12_TX", "bHipopigmentacion", T::Casilla, 0, 1, "Hipopigmentación"},
    {"kLesionesSecundarias13_TX", "bHiperpigmentacion", T::Casilla, 0, 1, "Hiperpigmentación"},
    {"kLesionesSecundarias14_TX", "bEritema", T::Casilla, 0, 1, "Eritema"},
    {"kLesionesSecundarias15_TX", "bHiperqueratosis", T::Casilla, 0, 1, "Hiperqueratosis"},
    {"kLesionesSecundarias16_TX", "bCallo", T::Casilla, 0, 1, "Callo"},
    {"kLesionesSecundarias17_TX", "bAlopecia", T::Casilla, 0, 1, "Alopecia"},
    // Two columns, row by row: 1 to 4 and 9 on the left, 5 to 8 and 10 on the right.
    {"kLesionesPrimarias1_TX", "bMacula", T::Casilla, 0, 2, "Mácula"},
    {"kLesionesPrimarias5_TX", "bTumor", T::Casilla, 0, 2, "Tumor"},
    {"kLesionesPrimarias2_TX", "bVesicula", T::Casilla, 0, 2, "Vesícula"},
    {"kLesionesPrimarias6_TX", "bPapula", T::Casilla, 0, 2, "Pápula"},
    {"kLesionesPrimarias3_TX", "bNodulo", T::Casilla, 0, 2, "Nódulo"},
    {"kLesionesPrimarias7_TX", "bPustula", T::Casilla, 0, 2, "Pústula"},
    {"kLesionesPrimarias4_TX", "bParche", T::Casilla, 0, 2, "Parche"},
    {"kLesionesPrimarias8_TX", "bPlaca", T::Casilla, 0, 2, "Placa"},
    {"kLesionesPrimarias9_TX", "bRoncha", T::Casilla, 0, 2, "Roncha"},
    {"kLesionesPrimarias10_TX", "bAmpolla", T::Casilla, 0, 2, "Ampolla"},
    {"tLoc1_TX", "sInicialmente", T::Texto, 50, 3, " Inicialmente"},
    {"tLoc2_TX", "sExtendida", T::Texto, 50, 3, " Extendida a"},
    {"tLoc3_TX", "sPrurito", T::Texto, 50, 3, " Prurito"},
    {"tLoc4_TX", "sOtrosDatos", T::Multilinea, 150, 3, " Otros datos"},
    {"tParasitos_TX", "sParasitos", T::Multilinea, 120, 4, nullptr},
    {"tPruebas1_TX", "sLamparaWood", T::Texto, 100, 5, " Lámpara de Wood"},
    {"tPruebas2_TX", "sRaspado", T::Texto, 100, 5, " Raspado"},
    {"tPruebas3_TX", "sHongos", T::Texto, 100, 5, " Cultivo de hongos"},
    {"tPruebas4_TX", "sBacterias", T::Texto, 100, 5, " Cultivo de bacterias"},
    {"tPruebas5_TX", "sPruebasAlergicas", T::Texto, 100, 5, " Pruebas alérgicas"},
    {"tPruebas6_TX", "sEndocrinologia", T::Texto, 100, 5, " Endocrinología"},
    {"tPruebas7_TX", "sInmunologia", T::Texto, 100, 5, " Inmunología"},
    {"tPruebas8_TX", "sBiopsia", T::Texto, 100, 5, " Biopsia"},
    {"tObservacionesPruebas_TX", "sObservaciones", T::Multilinea, 0, 6, nullptr},
    {"tCroquis0_TX", "sCroquisRojo", T::Multilinea, 200, 7, nullptr},
    {"tCroquis1_TX", "sCroquisAzul", T::Multilinea, 200, 7, nullptr},
    {"tCroquis2_TX", "sCroquisVerde", T::Multilinea, 200, 7, nullptr},
    {"tCroquis3_TX", "sCroquisAmarillo", T::Multilinea, 200, 7, nullptr},
    {"tCroquis4_TX", "sCroquisVioleta", T::Multilinea, 200, 7, nullptr},
};

// After the frame number, the tab and the title come the row, the column, the rows spanned, the
// columns spanned and the columns of fields inside. On tab 0, frames 0 and 1 span three rows, so
// they stand beside frames 2, 3 and 4, which are stacked in column 2 at rows 0, 1 and 2. Frame 2
// ends in 2 because its ten checkboxes run in two columns.
const MarcoHoja marcos[] = {
    {0, 0, "&Aspecto", 0, 0, 3, 1, 1},
    {1, 0, "Lesiones &Secundarias", 0, 1, 3, 1, 1},
    {2, 0, "Lesiones &Primarias", 0, 2, 1, 1, 2},
    {3, 0, "&Localización de la lesión", 1, 2, 1, 1, 1},
    {4, 0, "P&arásitos", 2, 2, 1, 1, 1},
    {5, 1, nullptr, 0, 0, 1, 1, 1},
    {6, 1, "&Observaciones", 1, 0, 1, 1, 1},
    {7, 2, nullptr, 0, 0, 1, 1, 1},
};

// The position here is the tab number used in marcos. Each tab names the first field of its first
// frame, so reordering tabs means renumbering the frames too.
const PestanaHoja pestanas[] = {
    {"Exploración", "tAspecto1_TX"},
    {"Pruebas", "tPruebas1_TX"},
    {"Detalle Gráfico", "tCroquis0_TX"},
};

// The sketch belongs to frame 7, the one with the five colour texts, on tab 2. It names one
// outline for the dog and another for the cat.
const CroquisHoja croquis[] = {
    {"pCroquis_DW", 7, "DER", "CroquisCanino", "CroquisFelino", 420, 330},
};

// Has the signature the definition expects and only forwards the consultation. The unnamed
// namespace lets the other sheets use the same name without a clash.
void informe(qint32 nIdConsulta, QWidget* parent)
{
    ConsultasInformes::CnsDermatologia(nIdConsulta, parent);
}

} // namespace

const DefinicionHoja& CnsDermatologia::Hoja()
{
    // Built once, on the first call, and shared by every sheet opened afterwards. The tables have
    // static storage, so they outlast it.
    static const DefinicionHoja hoja{"CnsDermatologia", "Dermatología", campos, marcos, pestanas, croquis, true,
                                     informe};
    return hoja;
}

// Hoja() is static, so it can be called here before the object exists.
CnsDermatologia::CnsDermatologia(const ConsultaContexto& contexto, QWidget* parent)
    : HojaEspecialidad(Hoja(), contexto, parent)
{
}
