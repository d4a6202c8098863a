#pragma once

#include <QString>

class PictureBox;

// The program's own routines of its start module.
namespace L {

// The program's own fields of the command line (G::gsCommandLine): 3 the
// pet to show (G::gnIdMascota), 4 a consultation of it to select
// (G::gnIdConsultaInicio); 0 for a field that is missing or no number.
void LeerArgumentos();

// Stores the sketch drawn on a picture box: what was drawn becomes the box's
// picture and is written to sFileName (used as given: the sketches' names
// have no extension) as a JPEG of the suite's quality. A file that cannot be
// written raises, leaving the old one whole.
void GuardarCroquis(PictureBox* pic, const QString& sFileName);

} // namespace L
