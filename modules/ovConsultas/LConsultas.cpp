/*
 * Reads the starting pet and consultation from the command line into globals, and flattens a
 * sketch's picture and strokes into one image for box and disk.
 */
#include "LConsultas.h"

#include "GConsultas.h"

#include "G.h"

#include "CUniversal.h"

#include "PicFormat32.h"
#include "PictureBox.h"

#include <QPainter>

namespace L {

void LeerArgumentos()
{
    CUniversal& u = G::Universal();
    const auto field = [&u](int n) {
        return u.Str_SplitAndGet(G::gsCommandLine, QStringLiteral("|"), n).trimmed().toInt();
    };
    G::gnIdMascota = field(3);
    G::gnIdConsultaInicio = field(4);
}

void GuardarCroquis(PictureBox* pic, const QString& sFileName)
{
    // The box shows its picture with the drawing over it; both go into the file.
    QImage sketch(pic->image().size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so this fill is what shows wherever neither layer
    // paints.
    sketch.fill(pic->BackColor().isValid() ? pic->BackColor() : QColor(Qt::white));
    {
        // The inner block ends the painter before the image is copied and saved.
        QPainter painter(&sketch);
        if (!pic->Picture().isNull())
            painter.drawPixmap(0, 0, pic->Picture());
        painter.drawImage(0, 0, pic->image());
    }
    pic->setPicture(QPixmap::fromImage(sketch));
    pic->Cls();
    PicFormat32::SaveImageToJpeg(sketch, sFileName, PicFormat32::kSuiteQuality);
}

} // namespace L
