#pragma once

#include <QString>

// One row of the archive list: seven display strings and the entry index, -1 for a folder row.
class CElementoLista {
public:
    CElementoLista() = default;
    virtual ~CElementoLista() = default;
    CElementoLista(const CElementoLista&) = default;
    CElementoLista& operator=(const CElementoLista&) = default;
    CElementoLista(CElementoLista&&) = default;
    CElementoLista& operator=(CElementoLista&&) = default;

    bool IsCartella() const { return m_nIndice == -1; }

    QString m_strNome;
    QString m_strTipo;
    QString m_strDimensione;
    QString m_strData;
    QString m_strPercentuale;
    QString m_strAttributi;
    QString m_strCommento;
    int m_nIndice = 0;
};
