/*
 * Describes the odontology sheet as constant tables: an examination tab with six frames and a
 * sketch tab with one. Fields point to frames by number, frames to tabs by position, and the
 * sketch to the frame that holds its texts. Hoja() joins the tables and the report function into
 * the definition that the constructor gives to HojaEspecialidad, which does the rest.
 */
#include "CnsOdontologia.h"

#include "ConsultasInformes.h"

namespace {

using T = TipoCampo;

// The fifth value is the frame number. The captions alone don't identify a field:
// tLimpiezaBoca2_TX edits sTecnicaFrecuencia and tLimpiezaBoca4_TX edits sCepilladoFrecuencia,
// both in frame 2.
const CampoHoja campos[] = {
    {"kDientesPersistentes_TX", "bDientesPersistentes", T::Casilla, 0, 0, "Dientes Persistentes"},
    {"cboDesgaste_TX", "sDesgaste", T::Combo, 0, 0, " &Desgaste"},
    {"cboSarro_TX", "sSarro", T::Combo, 0, 0, " &Nivel Sarro"},
    {"cboMordida_TX", "sMordida", T::Combo, 0, 0, " &Mordida"},
    {"cboHabitualmMuerde_TX", "sHabitualmMuerde", T::Combo, 0, 0, " &Habitualm muerde"},
    {"tProblemasAlMasticar_TX", "sProblAlMasticar", T::Multilinea, 50, 0, " Probl al masticar", true},
    {"tPlacaBacteriana1_TX", "sPBSupragingival", T::Texto, 50, 1, " Supragingival"},
    {"tPlacaBacteriana2_TX", "sPBSubGingival", T::Texto, 50, 1, " Subgingival"},
    // The first "Frecuencia" is the technique's, the second the brushing's.
    {"tLimpiezaBoca1_TX", "sTecnica", T::Texto, 50, 2, " Técnica"},
    {"tLimpiezaBoca2_TX", "sTecnicaFrecuencia", T::Texto, 50, 2, " Frecuencia"},
    {"tLimpiezaBoca3_TX", "sCepillado", T::Texto, 50, 2, " Cepillado"},
    {"tLimpiezaBoca4_TX", "sCepilladoFrecuencia", T::Texto, 50, 2, " Frecuencia"},
    {"tExploracionObservaciones_TX", "sObservaciones", T::Multilinea, 255, 3, nullptr},
    {"tPiezasDentales1_TX", "sPdIncisivos", T::Texto, 50, 4, " Incisivos"},
    {"tPiezasDentales2_TX", "sPdCaninos", T::Texto, 50, 4, " Caninos"},
    {"tPiezasDentales3_TX", "sPdMolares", T::Texto, 50, 4, " Molares"},
    {"tPiezasDentales4_TX", "sPdPremolares", T::Texto, 50, 4, " Premolares"},
    {"tExploracion1_TX", "sEncias", T::Texto, 50, 5, " &Encías"},
    {"tExploracion2_TX", "sBolsas", T::Texto, 50, 5, " &Bolsas"},
    {"tExploracion3_TX", "sHipertrofias", T::Texto, 50, 5, " &Hipertrofias"},
    {"tExploracion4_TX", "sGingivitis", T::Texto, 50, 5, " &Gingivitis"},
    {"tExploracion5_TX", "sPeriodontitis", T::Texto, 50, 5, " &Periodontitis"},
    {"tExploracion6_TX", "sParodontosis", T::Texto, 50, 5, " &Parodontosis"},
    {"tExploracion7_TX", "sHalitosis", T::Texto, 50, 5, " &Halitosis"},
    {"tCroquis0_TX", "sCroquisRojo", T::Multilinea, 200, 6, nullptr},
    {"tCroquis1_TX", "sCroquisAzul", T::Multilinea, 200, 6, nullptr},
    {"tCroquis2_TX", "sCroquisVerde", T::Multilinea, 200, 6, nullptr},
    {"tCroquis3_TX", "sCroquisAmarillo", T::Multilinea, 200, 6, nullptr},
    {"tCroquis4_TX", "sCroquisVioleta", T::Multilinea, 200, 6, nullptr},
};

// Frame 0 spans both columns of the tab and sets its fields in four. Below it, frames 1, 2 and 3
// fill column 0 at rows 1 to 3, while column 1 holds frame 4 at row 1 and frame 5 from row 2,
// spanning two rows to end level with frame 3.
const MarcoHoja marcos[] = {
    {0, 0, nullptr, 0, 0, 1, 2, 4},
    {1, 0, "&Placa Bacteriana", 1, 0, 1, 1, 1},
    {2, 0, "&Limpieza de boca", 2, 0, 1, 1, 1},
    {3, 0, "&Observaciones", 3, 0, 1, 1, 1},
    {4, 0, "Piezas &dentales", 1, 1, 1, 1, 1},
    {5, 0, nullptr, 2, 1, 2, 1, 1},
    {6, 1, nullptr, 0, 0, 1, 1, 1},
};

const PestanaHoja pestanas[] = {
    {"Exploración", "kDientesPersistentes_TX"},
    {"Detalle Gráfico", "tCroquis0_TX"},
};

// Frame 6 is the only one on tab 1.
const CroquisHoja croquis[] = {
    {"pCroquis_DW", 6, "ODO", "DientesCanino", "DientesFelino", 420, 330},
};

void informe(qint32 nIdConsulta, QWidget* parent)
{
    ConsultasInformes::CnsOdontologia(nIdConsulta, parent);
}

} // namespace

const DefinicionHoja& CnsOdontologia::Hoja()
{
    // Made on the first call and shared after that by all sheets of this kind.
    static const DefinicionHoja hoja{"CnsOdontologia", "Odontología", campos, marcos, pestanas, croquis, true,
                                     informe};
    return hoja;
}

CnsOdontologia::CnsOdontologia(const ConsultaContexto& contexto, QWidget* parent)
    : HojaEspecialidad(Hoja(), contexto, parent)
{
}
