/*
 * Copies report fields, together with any subreport they own, and loads their pictures from files.
 */
#include "ReportField.h"

#include "Report.h"

#include <QFileInfo>
#include <QImageReader>

ReportField::ReportField() = default;
// Defined here, where Report is a complete type, because the unique_ptr to it can't delete a type
// that is only forward declared.
ReportField::~ReportField() = default;

ReportField::ReportField(const ReportField& other)
{
    *this = other;
}

// Members are copied one by one, so a new member of the class must be added here too or copies
// will lose it.
ReportField& ReportField::operator=(const ReportField& other)
{
    if (this == &other)
        return *this;
    format = other.format;
    font = other.font;
    foreColor = other.foreColor;
    backColor = other.backColor;
    align = other.align;
    valign = other.valign;
    wordWrap = other.wordWrap;
    canGrow = other.canGrow;
    border = other.border;
    line = other.line;
    lineWidth = other.lineWidth;
    visible = other.visible;
    pictureSizing = other.pictureSizing;
    m_name = other.m_name;
    m_text = other.m_text;
    m_calculated = other.m_calculated;
    m_picture = other.m_picture;
    m_pictureField = other.m_pictureField;
    m_left = other.m_left;
    m_top = other.m_top;
    m_width = other.m_width;
    m_height = other.m_height;
    // The subreport is cloned, so that each field owns its own Report and changes to one copy
    // don't reach the other.
    m_subreport = other.m_subreport ? std::make_unique<Report>(*other.m_subreport) : nullptr;
    return *this;
}

void ReportField::setSubreport(std::unique_ptr<Report> subreport)
{
    m_subreport = std::move(subreport);
}

bool ReportField::isPictureFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    // The format is detected from the file's bytes, not its extension.
    reader.setDecideFormatFromContent(true);
    return reader.canRead();
}

void ReportField::setPicture(const QString& path)
{
    // The old picture is dropped first, so a path that fails the check leaves the field empty.
    m_picture = QImage();
    if (!isPictureFile(path))
        return;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    m_picture = reader.read();
}
