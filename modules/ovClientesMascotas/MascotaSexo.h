#pragma once

#include <QString>
#include <QStringList>

// The words a pet's sex may be stored as, read from the translation table:
// each session stores the word of its own language, so a sex shown in one
// language stands for the words of all three.
namespace MascotaSexo {

// The words of the sex shown ("Hembra", "Female", "Fêmea" for any of them,
// in any case). A text that is no sex word stands for itself.
QStringList Words(const QString& sSexo);

} // namespace MascotaSexo
