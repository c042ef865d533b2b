#pragma once

#include <QString>

class QFile;

namespace OpenError
{

// Why `file` could not be opened for reading, as a person reads it: the common causes in
// Portuguese ("o arquivo não existe", "sem permissão de leitura", "é uma pasta, não um
// arquivo"), Qt's own text for anything else. No final period.
QString cause(const QFile &file);

} // namespace OpenError
