#pragma once

#include <QHash>
#include <QString>

#include <string_view>

// Type names of entry names, from the MIME database by name alone, looked up once per name
// pattern: the part of the last component from its first ".".
class CTipiFile {
public:
    // The type name: the MIME type's description, else "TXT File" from the extension, else
    // "File".
    QString Tipo(const QString& strNome);
    // The MIME type name used for icons ("text/plain"), empty when the database knows none.
    QString TipoMime(const QString& strNome);

    static QString Ripiego(const QString& strNome);
    // What the type of a stored (UTF-8) entry name depends on: its last component from the first
    // "."; empty when that component has none. Names with the same pattern have the same type.
    static std::string_view Modello(std::string_view nome);

private:
    struct Voce {
        QString strTipo;
        QString strMime;
    };
    const Voce& Cerca(const QString& strNome);

    QHash<QString, Voce> m_cache;
    QString m_strChiave;
};
