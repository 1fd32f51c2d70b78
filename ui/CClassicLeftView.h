#pragma once

#include "CHtmlCtrl.h"

#include <cstdint>

class CKerboDoc;

// The left pane of an archive window in the flat layout: "visclassica.htm" with the name and
// the two sizes of the entry last clicked in the list.
class CClassicLeftView : public CHtmlCtrl {
    Q_OBJECT
public:
    // strCartellaProgramma: the program folder. The page starts empty, without being shown.
    explicit CClassicLeftView(const QString& strCartellaProgramma, QWidget* pParent = nullptr);

    // Fills and shows the page for entry nIndice of the document.
    void MostraVoce(const CKerboDoc& doc, int nIndice);
    // Empties the page and shows it.
    void AzzeraPagina();

    QString CartellaPagine() const { return m_strCartellaPagine; }
    QString PercorsoPagina() const;

    // A size as the page shows it: bytes / 1024 with one decimal, then " Kb".
    static QString Dimensione(std::uint64_t nByte);

protected:
    // The maker's site goes to the browser; everything else is shown here.
    bool InstradaNavigazione(const QString& strDestinazione) override;

private:
    bool Riempi(const QString& strNome, const QString& strOriginale, const QString& strCompresso);

    QString m_strCartellaProgramma;
    QString m_strCartellaPagine;
};
