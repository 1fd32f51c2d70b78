#pragma once

#include <QIcon>

// The window's own artwork, from the resource file: archive, folders, the generic file, the
// toolbar images and the status icon.
namespace CImmaginiKerbo {

QIcon Archivio();
// Closed folder, with the open folder as the selected look.
QIcon Cartella();
QIcon FileGenerico();
// Toolbar image 0 to 11.
QIcon Barra(int nImmagine);
QIcon Stato();
// The icon the desktop theme has for a MIME type, else the generic file.
QIcon PerTipoMime(const QString& strMime);

}  // namespace CImmaginiKerbo
