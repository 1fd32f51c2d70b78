#pragma once

#include "CHtmlCtrl.h"
#include "IGestoreComandi.h"

#include <cstdint>

class CKerboDoc;
class CKerboView;

// The left pane of an archive window in the flat layout: "visclassica.htm" with the name and
// the two sizes of the entry last clicked in the list. It passes the archive commands on to the
// list of its window.
class CClassicLeftView : public CHtmlCtrl, public IGestoreComandi {
    Q_OBJECT
public:
    // strCartellaProgramma: the program folder. The page starts empty, without being shown.
    explicit CClassicLeftView(const QString& strCartellaProgramma, QWidget* pParent = nullptr);

    // Fills and shows the page for entry nIndice of the document.
    void MostraVoce(const CKerboDoc& doc, int nIndice);
    // Empties the page and shows it.
    void AzzeraPagina();
    // Finds the page folder again and shows the page as it is (after a change of page style).
    void Ricarica();

    QString CartellaPagine() const { return m_strCartellaPagine; }
    QString PercorsoPagina() const;

    void ImpostaLista(CKerboView* pLista) { m_pLista = pLista; }

    // IGestoreComandi: the list's commands, extract and test on the whole list.
    bool AggiornaComando(int nComando, CStatoComando& stato) override;
    bool EseguiComando(int nComando) override;

    // A size as the page shows it: bytes / 1024 with one decimal, then " Kb".
    static QString Dimensione(std::uint64_t nByte);

signals:
    void focusRicevuto();

protected:
    void focusInEvent(QFocusEvent* pEvento) override;
    // The maker's site goes to the browser; everything else is shown here.
    bool InstradaNavigazione(const QString& strDestinazione) override;

private:
    bool Riempi(const QString& strNome, const QString& strOriginale, const QString& strCompresso);

    QString m_strCartellaProgramma;
    QString m_strCartellaPagine;
    CKerboView* m_pLista = nullptr;
};
