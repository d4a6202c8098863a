#pragma once

#include "InformeTexts.h"

#include <QString>

class QWidget;

// What the viewer is handed for one consultation's report, and whether its
// export is offered as PDF only.
struct ConsultaInforme
{
    InformeTexts texts;
    bool bExportOnlyPdf = false;
};

// The printed reports of one consultation, one per specialty sheet, each
// previewed through the report viewer. The texts are built from the ids
// alone (the analyses report also from the type's name); an error ends the
// program through the error report.
namespace ConsultasInformes {

// A sketch file of a consultation: the prefix and the id in five digits,
// no extension, in the pictures folder.
QString Croquis(const QString& sPicsPath, const QString& sPrefix, qint32 nIdConsulta);

ConsultaInforme CnsCardiologiaTexts(qint32 nIdConsulta);
ConsultaInforme CnsDermatologiaTexts(qint32 nIdConsulta, const QString& sPicsPath);
ConsultaInforme CnsOdontologiaTexts(qint32 nIdConsulta, const QString& sPicsPath);
ConsultaInforme CnsOftalmologiaTexts(qint32 nIdConsulta, const QString& sPicsPath);
ConsultaInforme CnsHospitalizacionTexts(qint32 nIdConsulta);
ConsultaInforme AnalisisTexts(qint32 nIdConsulta, qint32 nIdTipoAnalisis, const QString& sTipoAnalisis);

void CnsCardiologia(qint32 nIdConsulta, QWidget* parent = nullptr);
void CnsDermatologia(qint32 nIdConsulta, QWidget* parent = nullptr);
void CnsOdontologia(qint32 nIdConsulta, QWidget* parent = nullptr);
void CnsOftalmologia(qint32 nIdConsulta, QWidget* parent = nullptr);
void CnsHospitalizacion(qint32 nIdConsulta, QWidget* parent = nullptr);
// Reads the type's name, then shows the analyses report.
void Analisis(qint32 nIdConsulta, qint32 nIdTipoAnalisis, QWidget* parent = nullptr);

} // namespace ConsultasInformes
