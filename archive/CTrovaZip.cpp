/*
 * Searches the open archive for entry names and hands the matches to the test, view and delete
 * operations. Trova fills a list of names and a list of archive indexes side by side, and a row of
 * the widget leads to its entry through m_aIndici. Whether the list is enabled doubles as the
 * state that tells real results from the placeholder row. A deletion moves the indexes, so Elimina
 * searches again at once, while the window behind is refreshed by Esegui after the dialog has
 * closed.
 */
#include "CTrovaZip.h"

#include "CComandoVisualizza.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "COperazioneEliminazione.h"
#include "COperazioneVerifica.h"
#include "IVistaLista.h"
#include "Testi.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The placeholder row shown while there are no results; it has no index behind it.
const char* const nessunaRicerca = "Effettuare una Ricerca";

platform::UiService& Ui()
{
    return platform::UiService::current();
}

// Push buttons in a QDialog are auto-default unless told otherwise: Enter would then press
// whichever button has the focus. Switching that off leaves Enter to "Trova", the one made
// default.
QPushButton* Pulsante(const QString& strTesto, const char* pszId, QWidget* pGenitore)
{
    auto* pPulsante = new QPushButton(strTesto, pGenitore);
    pPulsante->setObjectName(QString::fromLatin1(pszId));
    pPulsante->setAutoDefault(false);
    return pPulsante;
}

}  // namespace

CTrovaZip::CTrovaZip(CKerboDoc* pDoc, QWidget* pParent) : QDialog(pParent), m_pDoc(pDoc)
{
    setWindowTitle(caption());

    auto* pCercaGruppo = new QGroupBox(QStringLiteral("Cerca:"), this);
    m_pCerca = new QLineEdit(pCercaGruppo);
    m_pCerca->setObjectName(QStringLiteral("1011"));
    auto* pTrova = Pulsante(QStringLiteral("Trova"), "1012", pCercaGruppo);
    pTrova->setDefault(true);
    auto* pAnnulla = Pulsante(QStringLiteral("Annulla"), "1", pCercaGruppo);
    auto* pCercaLayout = new QGridLayout(pCercaGruppo);
    pCercaLayout->addWidget(m_pCerca, 0, 0);
    pCercaLayout->addWidget(pTrova, 0, 1);
    pCercaLayout->addWidget(pAnnulla, 1, 1);

    auto* pTrovatiGruppo = new QGroupBox(QStringLiteral("File trovati nello Zip"), this);
    m_pRisultati = new QListWidget(pTrovatiGruppo);
    m_pRisultati->setObjectName(QStringLiteral("1008"));
    m_pRisultati->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pVerifica = Pulsante(QStringLiteral("Verifica"), "1013", pTrovatiGruppo);
    m_pGuarda = Pulsante(QStringLiteral("Guarda"), "1014", pTrovatiGruppo);
    m_pElimina = Pulsante(QStringLiteral("Elimina"), "1015", pTrovatiGruppo);
    auto* pAzioni = new QVBoxLayout;
    pAzioni->addWidget(m_pVerifica);
    pAzioni->addWidget(m_pGuarda);
    pAzioni->addWidget(m_pElimina);
    pAzioni->addStretch();
    auto* pTrovatiLayout = new QGridLayout(pTrovatiGruppo);
    pTrovatiLayout->addWidget(m_pRisultati, 0, 0);
    pTrovatiLayout->addLayout(pAzioni, 0, 1);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pCercaGruppo);
    pLayout->addWidget(pTrovatiGruppo, 1);

    connect(pTrova, &QPushButton::clicked, this, &CTrovaZip::Trova);
    connect(pAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pVerifica, &QPushButton::clicked, this, &CTrovaZip::Verifica);
    connect(m_pGuarda, &QPushButton::clicked, this, &CTrovaZip::Guarda);
    connect(m_pElimina, &QPushButton::clicked, this, &CTrovaZip::Elimina);
    // The item clicked is not passed on: Guarda works from the selection, so a double click views
    // whatever is selected.
    connect(m_pRisultati, &QListWidget::itemDoubleClicked, this, &CTrovaZip::Guarda);

    MostraNessunaRicerca();
}

void CTrovaZip::Esegui(CKerboDoc& doc, IVistaLista& vista)
{
    CTrovaZip dialogo(&doc);
    Ui().runDialog(dialogo);
    // The flag is also set when a deletion broke off and the document closed its archive, so the
    // window is refreshed in that case too.
    if (dialogo.HaEliminato()) {
        doc.CalcolaTotali(false);
        vista.AggiornaLista();
    }
}

void CTrovaZip::ImpostaTesto(const QString& strTesto)
{
    m_pCerca->setText(strTesto);
}

// The list and its three buttons change together, since RisultatiAbilitati asks the list alone and
// answers for all of them.
void CTrovaZip::AbilitaRisultati(bool bAbilita)
{
    for (QWidget* pControllo : {static_cast<QWidget*>(m_pRisultati), static_cast<QWidget*>(m_pVerifica),
                                static_cast<QWidget*>(m_pGuarda), static_cast<QWidget*>(m_pElimina)})
        pControllo->setEnabled(bAbilita);
}

bool CTrovaZip::RisultatiAbilitati() const
{
    return m_pRisultati->isEnabled();
}

void CTrovaZip::MostraNessunaRicerca()
{
    // Names and indexes go together with the rows, so that no index of an earlier search outlives
    // the row that showed it.
    m_aNomi.clear();
    m_aIndici.clear();
    m_pRisultati->clear();
    m_pRisultati->addItem(QString::fromUtf8(nessunaRicerca));
    AbilitaRisultati(false);
}

QStringList CTrovaZip::VociLista() const
{
    QStringList aVoci;
    for (int i = 0; i < m_pRisultati->count(); ++i)
        aVoci << m_pRisultati->item(i)->text();
    return aVoci;
}

void CTrovaZip::SelezionaRisultati(const QList<int>& aRighe)
{
    m_pRisultati->clearSelection();
    // A row outside the list gives a null item and is skipped.
    for (int nRiga : aRighe)
        if (QListWidgetItem* pVoce = m_pRisultati->item(nRiga))
            pVoce->setSelected(true);
}

QList<int> CTrovaZip::IndiciSelezionati() const
{
    // Rows of the results, in list order; only while the list holds results.
    QList<int> aRighe;
    // Without this test a selected placeholder row would count as result 0.
    if (!RisultatiAbilitati())
        return aRighe;
    // These are rows, not archive indexes: callers must map them through m_aIndici. The second
    // bound keeps every row returned valid for that lookup.
    for (int i = 0; i < m_pRisultati->count() && i < m_aIndici.size(); ++i)
        if (m_pRisultati->item(i)->isSelected())
            aRighe << i;
    return aRighe;
}

// --- Buttons -----------------------------------------------------------------------------------

void CTrovaZip::Trova()
{
    // The searched text is kept apart from the field, which the user may edit afterwards; Elimina
    // needs it to repeat the same search.
    m_strTesto = m_pCerca->text();
    // Disabled before searching, so that a refused text leaves the earlier rows visible but out of
    // use.
    AbilitaRisultati(false);
    // Plain text searches for a part of the name; so an empty text finds every entry.
    const QString strModello = m_strTesto.contains(QLatin1Char('*')) ? m_strTesto : QLatin1Char('*') + m_strTesto;
    // "doc" is passed as "*doc", while "a*.txt" goes in unchanged. False means the text was
    // refused; a search that ran but matched nothing returns true with no names, handled below.
    if (!m_pDoc->TrovaFile(strModello, m_aNomi, m_aIndici)) {
        Ui().messageBox(platform::MessageIcon::Warning, Stringa(Testo::TitoloNomeDaCercare),
                        Stringa(Testo::NomeDaCercare));
        return;
    }
    m_pRisultati->clear();
    if (m_aNomi.isEmpty()) {
        Ui().messageBox(platform::MessageIcon::Warning, Stringa(Testo::TitoloRicercaEffettuata),
                        Stringa(Testo::NessunFileTrovato));
        // Puts back the placeholder that the clear above removed along with the old rows.
        MostraNessunaRicerca();
        return;
    }
    m_pRisultati->addItems(m_aNomi);
    AbilitaRisultati(true);
}

void CTrovaZip::Verifica()
{
    QList<int> aRighe = IndiciSelezionati();
    // With nothing selected all the results are tested, unlike Guarda and Elimina, which then do
    // nothing.
    if (aRighe.isEmpty())
        for (int i = 0; i < m_aIndici.size(); ++i)
            aRighe << i;
    QList<int> aIndici;
    // With m_aIndici holding 4, 9 and 12, a selection of row 1 tests entry 9.
    for (int nRiga : aRighe)
        aIndici << m_aIndici.at(nRiga);
    if (!aIndici.isEmpty())
        COperazioneVerifica(*m_pDoc, CContestoApplicazione::Corrente()).Esegui(aIndici, QStringLiteral("I Files "));
}

void CTrovaZip::Guarda()
{
    QList<int> aIndici;
    for (int nRiga : IndiciSelezionati())
        aIndici << m_aIndici.at(nRiga);
    // Also the way out when the list shows only the placeholder, as no row then counts as
    // selected.
    if (aIndici.isEmpty())
        return;
    CComandoVisualizza(*m_pDoc).Visualizza(aIndici);
}

void CTrovaZip::Elimina()
{
    QList<int> aIndici;
    for (int nRiga : IndiciSelezionati())
        aIndici << m_aIndici.at(nRiga);
    if (aIndici.isEmpty())
        return;
    // NonChiedere is passed and no question is put here either, so pressing the button starts the
    // deletion directly.
    const CEsitoOperazione esito = COperazioneEliminazione(*m_pDoc, CContestoApplicazione::Corrente())
                                       .Esegui(aIndici, COperazioneEliminazione::Conferma::NonChiedere);
    // Broken off by something other than the user's cancel: the indexes held here no longer lead
    // to an open archive, so the results are dropped instead of searched again.
    if (esito.Interrotta() && !esito.Annullata()) {
        // The document has closed its archive already.
        m_bEliminati = true;
        MostraNessunaRicerca();
        return;
    }
    // A cancelled or otherwise unsuccessful deletion leaves the results, and the flag, as they
    // were.
    if (!esito.Riuscita())
        return;
    m_bEliminati = true;
    // The entries after the deleted ones have moved: the results show their new indexes.
    m_pCerca->setText(m_strTesto);
    // Trova reads the field, which is why the searched text was put back first. If the deletion
    // took the last match, this shows the "nothing found" message and the placeholder.
    Trova();
}

// --- The dialog --------------------------------------------------------------------------------

QString CTrovaZip::caption() const
{
    return QStringLiteral("Trova Files nello Zip");
}

QString CTrovaZip::transcriptText() const
{
    return QStringLiteral("Cerca:");
}

int CTrovaZip::execInteractive()
{
    return exec();
}

// An Ok answer searches and then runs the dialog again, so each one nests a call deeper; the first
// other answer rejects the dialog, and its result is handed back through all of them.
int CTrovaZip::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.button != platform::Answer::Ok) {
        reject();
        return result();
    }
    // Without a text in the answer the field stays as it is, and the same search is repeated.
    if (answer.hasText)
        ImpostaTesto(answer.text);
    Trova();
    return Ui().runDialog(*this);
}
