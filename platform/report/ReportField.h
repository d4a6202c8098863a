#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <memory>

class Report;

// One field of a report section, placed in twips from the section's
// top-left corner: a caption (its text shown as it is), a calculated field
// (its text an expression over the record), a picture, a line, or a
// subreport with its own record source and fields.
class ReportField
{
public:
    enum PictureSizing { PictureZoom, PictureStretch, PictureClip };

    ReportField();
    ~ReportField();
    ReportField(const ReportField& other);
    ReportField& operator=(const ReportField& other);

    QString Name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString Text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    bool Calculated() const { return m_calculated; }
    void setCalculated(bool calculated) { m_calculated = calculated; }

    // The picture read from a file; a file that is missing or holds no
    // picture leaves the field without one (it prints nothing).
    void setPicture(const QString& path);
    void setPicture(const QImage& image) { m_picture = image; }
    QImage Picture() const { return m_picture; }
    // A field the template made for a picture (it names a Picture, maybe
    // an empty one): a value that is no picture leaves it empty.
    bool isPictureField() const { return m_pictureField; }
    void setPictureField(bool on) { m_pictureField = on; }
    // True when the path names an existing file that reads as a picture by
    // its content (pet photos carry no extension).
    static bool isPictureFile(const QString& path);

    qreal Left() const { return m_left; }
    void setLeft(qreal twips) { m_left = twips; }
    qreal Top() const { return m_top; }
    void setTop(qreal twips) { m_top = twips; }
    qreal Width() const { return m_width; }
    void setWidth(qreal twips) { m_width = twips; }
    qreal Height() const { return m_height; }
    void setHeight(qreal twips) { m_height = twips; }

    // The subreport this field shows, or null.
    Report* Subreport() const { return m_subreport.get(); }
    void setSubreport(std::unique_ptr<Report> subreport);

    // How the field looks.
    QString format;            // Jet Format of a calculated value; empty: as it comes
    QFont font;
    QColor foreColor = Qt::black;
    QColor backColor;          // invalid: transparent
    Qt::Alignment align = Qt::AlignLeft;
    Qt::Alignment valign = Qt::AlignTop;
    bool wordWrap = true;
    bool canGrow = false;
    bool border = false;
    bool line = false;         // a line from the top-left to the bottom-right corner
    qreal lineWidth = 15;      // of a line or a border, twips
    bool visible = true;
    PictureSizing pictureSizing = PictureZoom;

private:
    QString m_name;
    QString m_text;
    bool m_calculated = false;
    QImage m_picture;
    bool m_pictureField = false;
    qreal m_left = 0;
    qreal m_top = 0;
    qreal m_width = 0;
    qreal m_height = 0;
    std::unique_ptr<Report> m_subreport;
};
