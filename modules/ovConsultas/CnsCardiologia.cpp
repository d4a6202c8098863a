/*
 * Describes the cardiology sheet as data and leaves the building, loading and saving to
 * HojaEspecialidad. The three tables are tied together by position and name: a field gives the
 * number of its frame, a frame the number of its tab, and a tab the name of a control. Hoja
 * gathers them with the report function, and the constructor hands the result to the base class.
 */
#include "CnsCardiologia.h"

#include "ConsultasInformes.h"

namespace {

using T = TipoCampo;

// Each row links a control to its database field. Go by the pair, not by likeness of names:
// tMucosas_TX holds sTPerfusion, while sMucosas belongs to cboMucosas_TX. The fifth value is the
// frame's number in marcos, so tRadiografia_TX with 6 lands in "Radiografía".
const CampoHoja campos[] = {
    {"cboPostura_TX", "sPostura", T::Combo, 0, 0, " Po&stura"},
    {"cboRespiracion_TX", "sRespiracion", T::Combo, 0, 0, " Respiración"},
    {"cboTos_TX", "sTos", T::Combo, 0, 0, " &Tos"},
    {"kTosDiurna_TX", "bTosDiurna", T::Casilla, 0, 0, "Diurna"},
    {"kTosNocturna_TX", "bTosNocturna", T::Casilla, 0, 0, "Nocturna"},
    {"tEdemas_TX", "sEdemas", T::Multilinea, 50, 0, " &Edemas"},
    {"kHepatomegalia_TX", "bHepatomegalia", T::Casilla, 0, 0, "Hepatomegalia"},
    {"kEsplenomegalia_TX", "bEsplenomegalia", T::Casilla, 0, 0, "Esplenomegalia"},
    {"cboMucosas_TX", "sMucosas", T::Combo, 0, 0, " &Mucosas"},
    {"tMucosas_TX", "sTPerfusion", T::Multilinea, 50, 0, " T Perf&usión"},
    {"tAuscultacion1_TX", "sAuscultacion1", T::Texto, 50, 1, nullptr},
    {"tAuscultacion2_TX", "sAuscultacion2", T::Texto, 50, 1, nullptr},
    {"tAuscultacion3_TX", "sAuscultacion3", T::Texto, 50, 1, nullptr},
    {"tAuscultacion4_TX", "sAuscultacion4", T::Texto, 50, 1, nullptr},
    {"tSonidos1_TX", "sSonidos1", T::Texto, 50, 2, nullptr},
    {"tSonidos2_TX", "sSonidos2", T::Texto, 50, 2, nullptr},
    {"tSonidos3_TX", "sSonidos3", T::Texto, 50, 2, nullptr},
    {"tSonidos4_TX", "sSonidos4", T::Texto, 50, 2, nullptr},
    {"tPulso1_TX", "sPulsoArterial1", T::Texto, 50, 3, " Frecuencia"},
    {"tPulso2_TX", "sPulsoArterial2", T::Texto, 50, 3, " Ritmo"},
    {"tPulso3_TX", "sPulsoArterial3", T::Texto, 50, 3, " Intensidad"},
    {"tPulso4_TX", "sPulsoArterial4", T::Texto, 50, 3, " Ausencia"},
    {"tPulso5_TX", "sPulsoArterial5", T::Texto, 50, 3, " P Yugular"},
    {"tExploracionObservaciones_TX", "mObservaciones", T::Multilinea, 0, 4, nullptr},
    // The electrocardiogram's three columns of four measures, row by row.
    {"tEcg1_TX", "sRitmo", T::Texto, 50, 5, " Ritmo"},
    {"tEcg5_TX", "sIntervaloPR", T::Texto, 50, 5, " Intervalo P-R"},
    {"tEcg8_TX", "sIntervaloQT", T::Texto, 50, 5, " Intervalo Q-T"},
    {"tEcg2_TX", "sFrecuencia", T::Texto, 50, 5, " Frecuencia"},
    {"tEcg6_TX", "sPR", T::Texto, 50, 5, " P R"},
    {"tEcg9_TX", "sSegSTD", T::Texto, 50, 5, " Seg. S-T(Depr)"},
    {"tEcg3_TX", "sEje", T::Texto, 50, 5, " Eje Eléctrico"},
    {"tEcg7_TX", "sQrs", T::Texto, 50, 5, " Q R S"},
    {"tEcg10_TX", "sSegSTE", T::Texto, 50, 5, " Seg. S-T(Elev)"},
    {"tEcg4_TX", "sOndaP", T::Texto, 50, 5, " Onda P"},
    {"tEcg12_TX", "sR", T::Texto, 50, 5, " R"},
    {"tEcg11_TX", "sOndaT", T::Texto, 50, 5, " Onda T"},
    {"tObservacionesECG_TX", "sObservacionesPruebas", T::Texto, 150, 5, " &Observaciones", true},
    {"tDiagnosticoECG_TX", "sDiagnosticoEcg", T::Multilinea, 200, 5, " Diagnóstico ECG", true},
    {"tRadiografia_TX", "sRadiografia", T::Multilinea, 255, 6, nullptr},
    {"tEcografia_TX", "sEcografia", T::Multilinea, 255, 7, nullptr},
    {"tAnalitica_TX", "sAnalitica", T::Multilinea, 255, 8, nullptr},
};

// The first value is the number the fields refer to, and the second the tab, counted from 0 in the
// order of pestanas: frames 0 to 4 are on "Exploración" and 5 to 8 on "Pruebas". Renumbering a
// frame means changing its fields too.
const MarcoHoja marcos[] = {
    {0, 0, nullptr, 0, 0, 2, 1, 1},
    {1, 0, "&Auscultación", 0, 1, 1, 1, 1},
    {2, 0, "&Sonidos", 1, 1, 1, 1, 1},
    {3, 0, "&Pulso Arterial", 2, 0, 1, 1, 1},
    {4, 0, "&Observaciones", 2, 1, 1, 1, 1},
    {5, 1, "E&lectrocardiograma", 0, 0, 1, 3, 3},
    {6, 1, "Radiografía", 1, 0, 1, 1, 1},
    {7, 1, "Ecografía", 1, 1, 1, 1, 1},
    {8, 1, "Analítica", 1, 2, 1, 1, 1},
};

// The second text names the first control of the tab as listed in campos, so a control renamed
// there must be renamed here.
const PestanaHoja pestanas[] = {
    {"Exploración", "cboPostura_TX"},
    {"Pruebas", "tEcg1_TX"},
};

void informe(qint32 nIdConsulta, QWidget* parent)
{
    ConsultasInformes::CnsCardiologia(nIdConsulta, parent);
}

} // namespace

const DefinicionHoja& CnsCardiologia::Hoja()
{
    // Built on the first call and shared by every later one, so the reference returned stays valid
    // for the whole run. The constructor can call it before the object exists because it is
    // static.
    static const DefinicionHoja hoja{"CnsCardiologia", "Cardiología", campos, marcos, pestanas, {}, false, informe};
    return hoja;
}

CnsCardiologia::CnsCardiologia(const ConsultaContexto& contexto, QWidget* parent)
    : HojaEspecialidad(Hoja(), contexto, parent)
{
}
