/*
 * Describes the ophthalmology sheet as constant tables and passes them to HojaEspecialidad. The
 * first tab holds the general signs; each of the other three holds a pair of frames, the left eye
 * in column 0 and the right eye in column 1. The fields are listed once for each eye with matching
 * types and captions, so a change to one eye's list normally needs its twin in the other. Four
 * sketches, one for each eye inside and outside, belong to the frames of the last two tabs.
 */
#include "CnsOftalmologia.h"

#include "ConsultasInformes.h"

namespace {

using T = TipoCampo;

// Each eye's controls and columns carry Izq (left) or Der (right).
const CampoHoja campos[] = {
    {"kDificultadParaVer_TX", "bDificultadParaVer", T::Casilla, 0, 0, "Dificultad para ver"},
    {"tDificultadParaVer_TX", "sDificultadParaVer", T::Texto, 100, 0, nullptr},
    {"kAntecedentesFamiliares_TX", "bAntecedentes", T::Casilla, 0, 0, "Antecedentes familiares"},
    {"tAntecedentesFamiliares_TX", "sAntecedentes", T::Texto, 100, 0, nullptr},
    {"kDolor_TX", "bDolor", T::Casilla, 0, 0, "Dolor"},
    {"tDolor_TX", "sDolor", T::Texto, 100, 0, nullptr},
    {"kDescargaOjo_TX", "bDescarga", T::Casilla, 0, 0, "Descarga a través del ojo"},
    {"tDescargaOjo_TX", "sDescarga", T::Texto, 100, 0, nullptr},
    {"kOjoMasRojo_TX", "bOjoRojo", T::Casilla, 0, 0, "Ojo más rojo de lo normal"},
    {"tOjoMasRojo_TX", "sOjoRojo", T::Texto, 100, 0, nullptr},
    {"kTranstornosLocomocion_TX", "bTranstornosLoc", T::Casilla, 0, 0, "Trastornos de locomoción"},
    {"tTranstornosLocomocion_TX", "sTranstornosLoc", T::Texto, 100, 0, nullptr},
    {"tObservaciones_TX", "sObservaciones", T::Multilinea, 0, 1, nullptr},
    {"kReflejosIzqDirecto_TX", "bReflejoDirectoIzq", T::Casilla, 0, 2, "Directo"},
    {"kReflejosIzqIndirecto_TX", "bReflejoIndirectoIzq", T::Casilla, 0, 2, "Indirecto"},
    {"kReflejosIzqConsensual_TX", "bReflejoConsensualIzq", T::Casilla, 0, 2, "Consensual"},
    {"tMicrobiologiaIzq_TX", "sMicrobiologiaIzq", T::Texto, 50, 2, " Microbiología"},
    {"tCitologiaIzq_TX", "sCitologiaIzq", T::Texto, 50, 2, " Citología"},
    {"tPioIzq_TX", "sPioIzq", T::Texto, 50, 2, " P.I.O.Schiotz"},
    {"tAplanacionIzq_TX", "sAplanacionIzq", T::Texto, 50, 2, " Aplanación"},
    {"tErgIzq_TX", "sErgIzq", T::Texto, 50, 2, " ERG"},
    {"tAngiografiaIzq_TX", "sAngiografiaIzq", T::Texto, 50, 2, " Angiografía"},
    {"tEcografiaIzq_TX", "sEcografiaIzq", T::Texto, 50, 2, " Ecografía"},
    {"tDiagnosticoIzq_TX", "sDiagnosticoIzq", T::Multilinea, 150, 2, " Diagnóstico"},
    {"tTratamientoIzq_TX", "sTratamientoIzq", T::Multilinea, 150, 2, " Tratamiento"},
    {"kReflejosDerDirecto_TX", "bReflejoDirectoDer", T::Casilla, 0, 3, "Directo"},
    {"kReflejosDerIndirecto_TX", "bReflejoIndirectoDer", T::Casilla, 0, 3, "Indirecto"},
    {"kReflejosDerConsensual_TX", "bReflejoConsensualDer", T::Casilla, 0, 3, "Consensual"},
    {"tMicrobiologiaDer_TX", "sMicrobiologiaDer", T::Texto, 50, 3, " Microbiología"},
    {"tCitologiaDer_TX", "sCitologiaDer", T::Texto, 50, 3, " Citología"},
    {"tPioDer_TX", "sPioDer", T::Texto, 50, 3, " P.I.O.Schiotz"},
    {"tAplanacionDer_TX", "sAplanacionDer", T::Texto, 50, 3, " Aplanación"},
    {"tErgDer_TX", "sErgDer", T::Texto, 50, 3, " ERG"},
    {"tAngiografiaDer_TX", "sAngiografiaDer", T::Texto, 50, 3, " Angiografía"},
    {"tEcografiaDer_TX", "sEcografiaDer", T::Texto, 50, 3, " Ecografía"},
    {"tDiagnosticoDer_TX", "sDiagnosticoDer", T::Multilinea, 150, 3, " Diagnóstico"},
    {"tTratamientoDer_TX", "sTratamientoDer", T::Multilinea, 150, 3, " Tratamiento"},
    {"tExIntIzqCamara_TX", "sCamaraIzq", T::Multilinea, 200, 4, " Cámara anterior y ángulo de drenaje"},
    {"tExIntIzqGonioscopia_TX", "sGonioscopiaIzq", T::Texto, 50, 4, " Gonioscopia"},
    {"tExIntIzqIris_TX", "sIrisIzq", T::Multilinea, 120, 4, " Iris y Pupila"},
    {"tExIntIzqCristalino_TX", "sCristalinoIzq", T::Multilinea, 120, 4, " Cristalino"},
    {"tExIntIzqFondo_TX", "sFondoIzq", T::Multilinea, 120, 4, " Fondo y Vítreo"},
    {"tExIntDerCamara_TX", "sCamaraDer", T::Multilinea, 200, 5, " Cámara anterior y ángulo de drenaje"},
    {"tExIntDerGonioscopia_TX", "sGonioscopiaDer", T::Texto, 50, 5, " Gonioscopia"},
    {"tExIntDerIris_TX", "sIrisDer", T::Multilinea, 120, 5, " Iris y Pupila"},
    {"tExIntDerCristalino_TX", "sCristalinoDer", T::Multilinea, 120, 5, " Cristalino"},
    {"tExIntDerFondo_TX", "sFondoDer", T::Multilinea, 120, 5, " Fondo y Vítreo"},
    {"tExExtIzqSistemaLagrimal_TX", "sLagrimalIzq", T::Multilinea, 200, 6, " Sistema Lagrimal"},
    {"tExExtIzqTestSchirmer_TX", "sTestIzq", T::Texto, 50, 6, " Test de Schirmer"},
    {"tExExtIzqConjuntiva_TX", "sConjuntivaIzq", T::Multilinea, 200, 6, " Conjuntiva"},
    {"tExExtIzqParpados_TX", "sParpadosIzq", T::Multilinea, 150, 6, " Párpados"},
    {"tExExtIzqCornea_TX", "sCorneaIzq", T::Multilinea, 150, 6, " Córnea"},
    {"tExExtDerSistemaLagrimal_TX", "sLagrimalDer", T::Multilinea, 200, 7, " Sistema Lagrimal"},
    {"tExExtDerTestSchirmer_TX", "sTestDer", T::Texto, 50, 7, " Test de Schirmer"},
    {"tExExtDerConjuntiva_TX", "sConjuntivaDer", T::Multilinea, 200, 7, " Conjuntiva"},
    {"tExExtDerParpados_TX", "sParpadosDer", T::Multilinea, 150, 7, " Párpados"},
    {"tExExtDerCornea_TX", "sCorneaDer", T::Multilinea, 150, 7, " Córnea"},
};

// From frame 2 on, even numbers are the left eye and odd numbers the right. For example,
// tPioDer_TX names frame 3, which lies on tab 1 at row 0, column 1, under the title "Ojo Derecho",
// opposite tPioIzq_TX in frame 2. Frame 0 sets its fields in two columns, which places each
// checkbox beside the free text that follows it in the list; inserting a single field among them
// would shift the pairs after it. The closing true is given to frames 4 to 7, the ones that hold a
// sketch.
const MarcoHoja marcos[] = {
    {0, 0, "&Aspecto", 0, 0, 1, 1, 2},
    {1, 0, "&Observaciones", 1, 0, 1, 1, 1},
    {2, 1, "Ojo &Izquierdo", 0, 0, 1, 1, 1},
    {3, 1, "Ojo &Derecho", 0, 1, 1, 1, 1},
    {4, 2, "Ojo &Izquierdo", 0, 0, 1, 1, 1, true},
    {5, 2, "Ojo &Derecho", 0, 1, 1, 1, 1, true},
    {6, 3, "Ojo &Izquierdo", 0, 0, 1, 1, 1, true},
    {7, 3, "Ojo &Derecho", 0, 1, 1, 1, 1, true},
};

// The position is the tab number that marcos uses. Each tab names the first field of its first
// frame, so the three tabs with a frame for each eye name a control of the left one: frames 2, 4
// and 6.
const PestanaHoja pestanas[] = {
    {"Detalles generales", "kDificultadParaVer_TX"},
    {"Pruebas", "kReflejosIzqDirecto_TX"},
    {"Exámen Interno", "tExIntIzqCamara_TX"},
    {"Exámen Externo", "tExExtIzqSistemaLagrimal_TX"},
};

// Boxes 1 to 4, in the order they load and save.
const CroquisHoja croquis[] = {
    {"pInternoIzquierdo_DW", 4, "OFa", "OjoInterno", nullptr, 200, 160},
    {"pInternoDerecho_DW", 5, "OFb", "OjoInterno", nullptr, 200, 160},
    {"pExternoIzquierdo_DW", 6, "OFc", "OjoExterno", nullptr, 200, 160},
    {"pExternoDerecho_DW", 7, "OFd", "OjoExterno", nullptr, 200, 160},
};

// Passed to the definition as the sheet's report; the parent goes along unchanged.
void informe(qint32 nIdConsulta, QWidget* parent)
{
    ConsultasInformes::CnsOftalmologia(nIdConsulta, parent);
}

} // namespace

// Static, so the definition can be had without opening a sheet.
const DefinicionHoja& CnsOftalmologia::Hoja()
{
    // Initialised on the first call and kept until the program ends, so the reference returned
    // stays valid for any sheet that holds it. The first text matches the name of the class and
    // the second is the title. Unlike the dermatology and odontology sheets, this one has no text
    // columns for the colours of its sketches.
    static const DefinicionHoja hoja{"CnsOftalmologia", "Oftalmología", campos, marcos, pestanas, croquis, false,
                                     informe};
    return hoja;
}

// The base class gets everything it needs here: the definition, then the consultation's context.
// Nothing is left for the body to do.
CnsOftalmologia::CnsOftalmologia(const ConsultaContexto& contexto, QWidget* parent)
    : HojaEspecialidad(Hoja(), contexto, parent)
{
}
