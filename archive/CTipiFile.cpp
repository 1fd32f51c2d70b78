#include "CTipiFile.h"

#include <QMimeDatabase>

QString CTipiFile::Ripiego(const QString& strNome)
{
    const QString strUltimo = strNome.mid(strNome.lastIndexOf(QLatin1Char('\\')) + 1);
    const auto nPunto = strUltimo.lastIndexOf(QLatin1Char('.'));
    if (nPunto < 0)
        return QStringLiteral("File");
    return strUltimo.mid(nPunto + 1).toUpper() + QStringLiteral(" File");
}

std::string_view CTipiFile::Modello(std::string_view nome)
{
    const std::string_view ultimo = nome.substr(nome.rfind('\\') + 1);  // npos + 1 is 0
    const std::size_t nPunto = ultimo.find('.');
    return nPunto == std::string_view::npos ? std::string_view() : ultimo.substr(nPunto);
}

const CTipiFile::Voce& CTipiFile::Cerca(const QString& strNome)
{
    const QStringView ultimo = QStringView(strNome).mid(strNome.lastIndexOf(QLatin1Char('\\')) + 1);
    // A name without an extension gets the plain fallback; this also keeps extension-less
    // names from costing a lookup each. The key goes into a buffer kept between calls, so
    // looking up a known pattern allocates nothing.
    const auto nPunto = ultimo.indexOf(QLatin1Char('.'));
    m_strChiave.resize(0);
    if (nPunto >= 0)
        m_strChiave.append(ultimo.mid(nPunto));
    if (auto it = m_cache.constFind(m_strChiave); it != m_cache.constEnd())
        return *it;

    const QString strChiave = m_strChiave;
    const QString strUltimo = ultimo.toString();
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
