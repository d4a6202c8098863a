/*
 * Builds, for one consultation, the report's file name, its page names, the SELECT behind each
 * page and the label values, and hands them to the viewer. The functions ending in Texts only
 * compose strings and need no database. Those taking a parent widget call them through run, which
 * shows the result and turns a Q4Error from either step into a logged end of the program. Page
 * names and sources are parallel lists, as are labels and values, so an entry added to one needs
 * its partner at the same position in the other.
 */
#include "ConsultasInformes.h"

#include "G.h"
#include "Viewer.h"

#include "CAdo.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QDir>

namespace ConsultasInformes {

namespace {

// The ids are integers, so they go into the SQL as plain digits without quotes.
QString id(qint32 n)
{
    return QString::number(n);
}

const QString selectAll = QStringLiteral("SELECT * ");
// Ends with a closing parenthesis that the FROM text before it must have opened. The sources of
// cabeceraSql open two, the second closed after the Clientes join; cabeceraAnalisisSql opens one.
const QString mascotasJoin = QStringLiteral(" LEFT JOIN Mascotas ON Consultas.nIdMascota=Mascotas.nIdMascota)");

// The consultation with its pet and its client.
QString cabeceraSql(qint32 nIdConsulta, const QString& sFrom = QStringLiteral(" FROM ((Consultas "),
                    const QString& sWhere = QStringLiteral(" WHERE Consultas.nIdConsulta = "))
{
    // The LEFT JOINs keep the consultation's row even when its pet or client has none. The WHERE
    // names its table because nIdConsulta alone would depend on no joined table having that
    // column.
    return selectAll + sFrom + mascotasJoin
           + QStringLiteral(" LEFT JOIN Clientes ON Consultas.nIdCliente=Clientes.nIdCliente) ") + sWhere
           + id(nIdConsulta);
}

// Joins the same three tables as cabeceraSql, but leaves the Clientes join outside the
// parentheses, so its FROM opens just one.
QString cabeceraAnalisisSql(qint32 nIdConsulta)
{
    return selectAll + QStringLiteral(" FROM (Consultas ") + mascotasJoin
           + QStringLiteral(" LEFT JOIN Clientes ON Consultas.nIdCliente=Clientes.nIdCliente ")
           + QStringLiteral(" WHERE Consultas.nIdConsulta = ") + id(nIdConsulta);
}

// The sheet's own row.
QString fichaSql(const QString& sFrom, qint32 nIdConsulta)
{
    // The column is unqualified here, so sFrom must name a single table that has nIdConsulta.
    return selectAll + sFrom + QStringLiteral(" WHERE nIdConsulta = ") + id(nIdConsulta);
}

// Does not compare the list lengths: the caller must pass as many sources as reports and as many
// values as labels.
ConsultaInforme informe(const QString& sFileName, const QStringList& reports, const QStringList& sources,
                        const QStringList& labels, const QStringList& values, bool bExportOnlyPdf)
{
    ConsultaInforme informe;
    informe.texts.sFileName = sFileName;
    informe.texts.reports = reports;
    informe.texts.recordSources = sources;
    informe.texts.labels = labels;
    informe.texts.labelValues = values;
    informe.bExportOnlyPdf = bExportOnlyPdf;
    return informe;
}

void show(const ConsultaInforme& informe, QWidget* parent)
{
    // The viewer is a local object, destroyed when this function returns, so nothing of the
    // preview can outlive the ShowXml call.
    Viewer viewer(parent);
    viewer.bExportOnlyPdf = informe.bExportOnlyPdf;
    QString file = informe.texts.sFileName;
    viewer.ShowXml(file, informe.texts.reports, informe.texts.recordSources, informe.texts.labels,
                   informe.texts.labelValues);
}

// Being noreturn, it relies on EndProgram not coming back. The log entry carries the error's
// number followed by its description.
[[noreturn]] void failed(const char* procedure, const Q4Error& e)
{
    G::ErrorLog(QLatin1String(procedure), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
    G::EndProgram(1);
}

// The texts are built inside the try, so a database error while building them ends in failed just
// like one from the viewer. Exceptions of other types pass through to the caller.
template <class Build>
void run(const char* procedure, QWidget* parent, Build build)
{
    try {
        show(build(), parent);
    } catch (const Q4Error& e) {
        failed(procedure, e);
    }
}

} // namespace

// Prefix DER and id 42 give DER00042. Five digits are a minimum, so id 123456 stays whole as
// DER123456. An empty folder gives the bare name. The sheets name their sketch files through this
// function too, so the path written and the path printed change together.
QString Croquis(const QString& sPicsPath, const QString& sPrefix, qint32 nIdConsulta)
{
    const QString name = sPrefix + QStringLiteral("%1").arg(nIdConsulta, 5, 10, QLatin1Char('0'));
    return sPicsPath.isEmpty() ? name : QDir(sPicsPath).filePath(name);
}

ConsultaInforme CnsCardiologiaTexts(qint32 nIdConsulta)
{
    // Both pages read the same sheet row; the last source brings the consultation with its pet and
    // client.
    const QString ficha = fichaSql(QStringLiteral(" FROM CnsCardiologia "), nIdConsulta);
    return informe(QStringLiteral("CnsCardiologia.xml"),
                   {QStringLiteral("Pagina1"), QStringLiteral("Pagina2"), QStringLiteral("CnsCardiologia")},
                   {ficha, ficha,
                    cabeceraSql(nIdConsulta, QStringLiteral(" FROM ((Consultas "),
                                QStringLiteral(" WHERE Consultas.nIdConsulta="))},
                   {QStringLiteral("Mascotas"), QStringLiteral("Clientes")}, {QString(), QString()}, true);
}

// The prefix has to be the one the sheet's definition gives its sketch, or the report looks for a
// file the sheet did not write.
ConsultaInforme CnsDermatologiaTexts(qint32 nIdConsulta, const QString& sPicsPath)
{
    const QString ficha = fichaSql(QStringLiteral(" FROM CnsDermatologia "), nIdConsulta);
    return informe(QStringLiteral("CnsDermatologia.xml"),
                   {QStringLiteral("Pagina1"), QStringLiteral("Pagina2"), QStringLiteral("Pagina3"),
                    QStringLiteral("CnsDermatologia")},
                   {ficha, ficha, ficha, cabeceraSql(nIdConsulta)}, {QStringLiteral("DermatoPic")},
                   {Croquis(sPicsPath, QStringLiteral("DER"), nIdConsulta)}, true);
}

ConsultaInforme CnsOdontologiaTexts(qint32 nIdConsulta, const QString& sPicsPath)
{
    const QString ficha = fichaSql(QStringLiteral(" FROM CnsOdontologia "), nIdConsulta);
    return informe(QStringLiteral("CnsOdontologia.xml"),
                   {QStringLiteral("Pagina1"), QStringLiteral("Pagina2"), QStringLiteral("CnsOdontologia")},
                   {ficha, ficha, cabeceraSql(nIdConsulta)}, {QStringLiteral("PicDiente")},
                   {Croquis(sPicsPath, QStringLiteral("ODO"), nIdConsulta)}, true);
}

ConsultaInforme CnsOftalmologiaTexts(qint32 nIdConsulta, const QString& sPicsPath)
{
    // Both joined tables have nIdConsulta, so the condition must name one of them or the column
    // would be ambiguous.
    const QString conConsulta = selectAll + QStringLiteral(" FROM CnsOftalmologia")
                                + QStringLiteral(" LEFT JOIN Consultas ON CnsOftalmologia.nIdConsulta=Consultas.nIdConsulta")
                                + QStringLiteral(" WHERE CnsOftalmologia.nIdConsulta= ") + id(nIdConsulta);
    // The four sketches are matched to their labels by position, and the prefixes run backwards,
    // from OFd to OFa. Changing the order of one list alone would print an eyelid or iris under
    // another's label.
    return informe(QStringLiteral("CnsOftalmologia.xml"),
                   {QStringLiteral("Pagina1"), QStringLiteral("Pagina2"), QStringLiteral("CnsOftalmologia")},
                   {fichaSql(QStringLiteral(" FROM CnsOftalmologia "), nIdConsulta), conConsulta,
                    cabeceraSql(nIdConsulta, QStringLiteral(" FROM ((Consultas"))},
                   {QStringLiteral("PicParpadoDerecho"), QStringLiteral("PicParpadoIzquierdo"),
                    QStringLiteral("PicIrisDerecho"), QStringLiteral("PicIrisIzquierdo")},
                   {Croquis(sPicsPath, QStringLiteral("OFd"), nIdConsulta),
                    Croquis(sPicsPath, QStringLiteral("OFc"), nIdConsulta),
                    Croquis(sPicsPath, QStringLiteral("OFb"), nIdConsulta),
                    Croquis(sPicsPath, QStringLiteral("OFa"), nIdConsulta)},
                   true);
}

ConsultaInforme CnsHospitalizacionTexts(qint32 nIdConsulta)
{
    // The LEFT JOIN keeps a treatment in the report even when its product or service has no row.
    const QString tratamientos =
        selectAll + QStringLiteral(" FROM CnsHospitalizacionTratamiento ")
        + QStringLiteral(" LEFT JOIN ProductosServicios ON "
                         "ProductosServicios.nIdProductoServicio=CnsHospitalizacionTratamiento.nIdProductoServicio ")
        + QStringLiteral(" WHERE CnsHospitalizacionTratamiento.nIdConsulta=") + id(nIdConsulta);
    return informe(QStringLiteral("CnsHospitalizacion.xml"),
                   {QStringLiteral("Pagina1"), QStringLiteral("Pagina2"), QStringLiteral("CnsHospitalizacionTratamiento")},
                   {fichaSql(QStringLiteral(" FROM CnsHospitalizacion"), nIdConsulta), tratamientos,
                    cabeceraSql(nIdConsulta)},
                   {}, {}, true);
}

ConsultaInforme AnalisisTexts(qint32 nIdConsulta, qint32 nIdTipoAnalisis, const QString& sTipoAnalisis)
{
    // Filtering on TipoAnalisis drops the rows whose joins found no type, so only results of the
    // requested type remain. The unqualified nIdConsulta works while just one of the three tables
    // has that column.
    const QString resultados =
        selectAll + QStringLiteral(" FROM ((CnsAnalisisConsulta ")
        + QStringLiteral(" LEFT JOIN CnsAnalisis ON CnsAnalisisConsulta.nIdAnalisis=CnsAnalisis.nIdAnalisis)")
        + QStringLiteral(" LEFT JOIN TipoAnalisis ON TipoAnalisis.nIdTipoAnalisis=CnsAnalisis.nIdTipoAnalisis)")
        + QStringLiteral(" WHERE nIdConsulta = ") + id(nIdConsulta) + QStringLiteral(" AND TipoAnalisis.nIdTipoAnalisis=")
        + id(nIdTipoAnalisis);
    // The one report here that passes false, so its export is not limited to PDF.
    return informe(QStringLiteral("CnsAnalisisConsulta.xml"),
                   {QStringLiteral("Pagina1"), QStringLiteral("CnsAnalisisConsulta")},
                   {resultados, cabeceraAnalisisSql(nIdConsulta)}, {QStringLiteral("TipoAnalisis")},
                   {sTipoAnalisis}, false);
}

void CnsCardiologia(qint32 nIdConsulta, QWidget* parent)
{
    // Capturing by reference holds because run calls the lambda before it returns.
    run("Informes::CnsCardiologia", parent, [&]() { return CnsCardiologiaTexts(nIdConsulta); });
}

void CnsDermatologia(qint32 nIdConsulta, QWidget* parent)
{
    run("Informes::CnsDermatologia", parent, [&]() { return CnsDermatologiaTexts(nIdConsulta, G::gsPicsPath); });
}

void CnsOdontologia(qint32 nIdConsulta, QWidget* parent)
{
    run("Informes::CnsOdontologia", parent, [&]() { return CnsOdontologiaTexts(nIdConsulta, G::gsPicsPath); });
}

void CnsOftalmologia(qint32 nIdConsulta, QWidget* parent)
{
    run("Informes::CnsOftalmologia", parent, [&]() { return CnsOftalmologiaTexts(nIdConsulta, G::gsPicsPath); });
}

void CnsHospitalizacion(qint32 nIdConsulta, QWidget* parent)
{
    run("Informes::CnsHospitalizacion", parent, [&]() { return CnsHospitalizacionTexts(nIdConsulta); });
}

void Analisis(qint32 nIdConsulta, qint32 nIdTipoAnalisis, QWidget* parent)
{
    run("Informes::Analisis", parent, [&]() {
        // Read inside the lambda, so a failed lookup goes through the error handling of run.
        const QString name = vbText(G::Ado().GetValue(QStringLiteral("TipoAnalisis"),
                                                      QStringLiteral("nIdTipoAnalisis=") + id(nIdTipoAnalisis),
                                                      QStringLiteral("sTipoAnalisis")));
        return AnalisisTexts(nIdConsulta, nIdTipoAnalisis, name);
    });
}

} // namespace ConsultasInformes
