#include "CTipiFile.h"

#include <QMimeDatabase>

namespace {

QString UltimoComponente(const QString& strNome)
{
    return strNome.mid(strNome.lastIndexOf(QLatin1Char('\\')) + 1);
}

}  // namespace

QString CTipiFile::Ripiego(const QString& strNome)
{
    const QString strUltimo = UltimoComponente(strNome);
    const auto nPunto = strUltimo.lastIndexOf(QLatin1Char('.'));
    if (nPunto < 0)
        return QStringLiteral("File");
    return strUltimo.mid(nPunto + 1).toUpper() + QStringLiteral(" File");
}

const CTipiFile::Voce& CTipiFile::Cerca(const QString& strNome)
{
    const QString strUltimo = UltimoComponente(strNome);
    // A name without an extension gets the plain fallback; this also keeps extension-less
    // names from costing a lookup each.
    const auto nPunto = strUltimo.indexOf(QLatin1Char('.'));
    const QString strChiave = nPunto < 0 ? QString() : strUltimo.mid(nPunto);
    auto it = m_cache.constFind(strChiave);
    if (it != m_cache.constEnd())
        return *it;

    static const QMimeDatabase database;
    Voce voce;
    if (strChiave.isEmpty()) {
        voce.strTipo = QStringLiteral("File");
        return *m_cache.insert(strChiave, voce);
    }
    const QMimeType tipo = database.mimeTypeForFile(strUltimo, QMimeDatabase::MatchExtension);
    // The catch-all type names nothing.
    if (tipo.isValid() && !tipo.isDefault() && tipo.name() != QStringLiteral("application/octet-stream")) {
        voce.strTipo = tipo.comment();
        voce.strMime = tipo.name();
    }
    if (voce.strTipo.isEmpty())
        voce.strTipo = Ripiego(strUltimo);
    return *m_cache.insert(strChiave, voce);
}

QString CTipiFile::Tipo(const QString& strNome)
{
    return Cerca(strNome).strTipo;
}

QString CTipiFile::TipoMime(const QString& strNome)
{
    return Cerca(strNome).strMime;
}
