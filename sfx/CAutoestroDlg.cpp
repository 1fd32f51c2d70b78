/*
 * Shows the self-extractor's window and drives the extraction from it. The constructor builds the
 * controls and fills the destination from the trailer in the program's own file; OnEstrai then
 * takes the field's text, runs CEstrattore on that same file and reports the outcome. Clicks,
 * accept and scripted answers all reach the extraction through OnEstrai, so its checks hold for
 * each of them. The dialog is accepted only when the extraction has gone through; after a failure
 * it stays open for another try.
 */
#include "CAutoestroDlg.h"

#include "CEstrattore.h"
#include "CPasswordAutoestro.h"
#include "CTestiAutoestro.h"
#include "LVProgressBar.h"
#include "StubTrailer.h"
#include "UnitaDialogo.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

using platform::MessageIcon;

void Messaggio(MessageIcon icona, int nDidascalia, const QString& strTesto)
{
    platform::UiService::current().messageBox(icona, CTestiAutoestro::Testo(nDidascalia), strTesto);
}

// A label no narrower than its text, centred where the template puts it.
void PosizionaEtichetta(QLabel* pEtichetta, const QRect& rettangolo)
{
    // The left edge moves out by half the missing width and setWidth then extends the right one,
    // which keeps the centre. With x 100, width 50 and a text 70 wide, the label gets x 90 and
    // width 70.
    QRect area = rettangolo;
    const int nLarghezza = std::max(area.width(), pEtichetta->sizeHint().width());
    area.adjust(-(nLarghezza - area.width()) / 2, 0, 0, 0);
    area.setWidth(nLarghezza);
    area.setHeight(std::max(area.height(), pEtichetta->sizeHint().height()));
    pEtichetta->setGeometry(area);
}

}  // namespace

CAutoestroDlg::CAutoestroDlg(const QString& strEseguibile, QWidget* pParent)
    : QDialog(pParent), m_strEseguibile(strEseguibile)
{
    setWindowTitle(caption());
    setWindowIcon(QIcon::fromTheme(QStringLiteral("package-x-generic")));
    // The controls must exist first: reading the suggested folder sets the bar's colours and the
    // field's text through their pointers.
    CostruisciControlli();
    LeggiCartellaSuggerita();
}

void CAutoestroDlg::CostruisciControlli()
{
    // Positions and sizes below are template units, converted with the dialog's own font, so the
    // layout follows the font.
    const UnitaDialogo unita(font());
    setFixedSize(unita.Larghezza(244), unita.Altezza(107));

    const auto etichetta = [this, &unita](const char* pTesto, int x, int y, int cx, int cy) {
        auto* pEtichetta = new QLabel(QString::fromUtf8(pTesto), this);
        pEtichetta->setAlignment(Qt::AlignCenter);
        PosizionaEtichetta(pEtichetta, unita.Rettangolo(x, y, cx, cy));
    };
    etichetta("Lumvane Kerbo", 99, 5, 45, 10);
    etichetta("Zip Auto Scompattante", 84, 18, 74, 8);
    etichetta("Destinazione :", 11, 36, 50, 10);

    m_pCampo = new QLineEdit(this);
    m_pCampo->setObjectName(QStringLiteral("1000"));
    // Two pixels more above and below than the template gives.
    m_pCampo->setGeometry(unita.Rettangolo(69, 34, 110, 12).adjusted(0, -2, 0, 2));

    m_pProgresso = new LVProgressBar(this);
    m_pProgresso->setObjectName(QStringLiteral("1002"));
    m_pProgresso->setGeometry(unita.Rettangolo(23, 60, 200, 15));

    // One row per button. The handlers are member pointers, so the inherited reject fits beside
    // the dialog's own methods, and being virtual it is still dispatched as such.
    struct Pulsante {
        const char* pTesto;
        int nId;
        QRect rettangolo;
        void (CAutoestroDlg::*pGestore)();
    };
    const Pulsante aPulsanti[] = {
        {"Sfoglia", 1001, unita.Rettangolo(190, 32, 36, 16), &CAutoestroDlg::OnBrowse},
        {"Info", 4, unita.Rettangolo(23, 90, 42, 14), &CAutoestroDlg::OnAbout},
        {"Esci", 2, unita.Rettangolo(75, 90, 42, 14), &CAutoestroDlg::reject},
        {"Estrai", 1, unita.Rettangolo(128, 90, 42, 14), &CAutoestroDlg::OnEstrai},
        {"Guida", 3, unita.Rettangolo(180, 90, 42, 14), &CAutoestroDlg::OnGuida},
    };
    for (const Pulsante& pulsante : aPulsanti) {
        auto* pPulsante = new QPushButton(QString::fromUtf8(pulsante.pTesto), this);
        pPulsante->setObjectName(QString::number(pulsante.nId));
        pPulsante->setGeometry(pulsante.rettangolo);
        pPulsante->setDefault(pulsante.nId == 1);
        // Qt makes an auto-default button the default while it has the focus. Turning that off for
        // the others keeps Enter on "Estrai" when one of them is focused.
        pPulsante->setAutoDefault(pulsante.nId == 1);
        connect(pPulsante, &QPushButton::clicked, this, pulsante.pGestore);
    }
}

void CAutoestroDlg::LeggiCartellaSuggerita()
{
    QByteArray cartella;
    // Without a known file or a readable trailer the destination stays empty and the bar keeps the
    // colours it was built with. A trailer with length 0 is readable and gives an empty
    // suggestion.
    if (m_strEseguibile.isEmpty() || !StubTrailer::readFolder(m_strEseguibile, cartella))
        return;
    m_strCartellaSuggerita = QString::fromUtf8(cartella);
    // Only the destination changes later; the suggestion keeps what the trailer said.
    m_strDestinazione = m_strCartellaSuggerita;
    m_pProgresso->m_crInizio = QColor(255, 255, 255);
    m_pProgresso->m_crFine = QColor(159, 173, 242);
    m_pProgresso->m_crSfondo = QColor(255, 255, 255);
    m_pProgresso->m_crTesto = QColor(159, 173, 242);
    AggiornaCampo();
}

void CAutoestroDlg::AggiornaCampo()
{
    m_pCampo->setText(m_strDestinazione);
}

QString CAutoestroDlg::caption() const
{
    return QStringLiteral("Lumvane Kerbo Autoestro");
}

QString CAutoestroDlg::transcriptText() const
{
    // Read from the field, so it includes text not yet taken into m_strDestinazione.
    return m_pCampo->text();
}

int CAutoestroDlg::execInteractive()
{
    return exec();
}

int CAutoestroDlg::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.button != platform::Answer::Ok) {
        reject();
        return result();
    }
    if (!answer.paths.isEmpty())
        m_pCampo->setText(answer.paths.constFirst());
    // The outcome is read from result(), as OnEstrai returns nothing. While it is not Accepted,
    // the dialog goes back to the UI service for the next answer, and the value of that nested run
    // is passed on as this one's.
    OnEstrai();
    if (result() != QDialog::Accepted)
        return platform::UiService::current().runDialog(*this);
    return result();
}

void CAutoestroDlg::accept()
{
    // Does not close the dialog by itself: OnEstrai calls QDialog::accept once the extraction has
    // succeeded.
    OnEstrai();
}

void CAutoestroDlg::OnBrowse()
{
    platform::FileDialogRequest richiesta;
    richiesta.kind = platform::FileDialogRequest::Kind::Folder;
    richiesta.caption = CTestiAutoestro::Testo(CTestiAutoestro::TitoloSfoglia);
    // The browser starts from the stored destination, not from text typed since. The field is
    // refilled from it afterwards, even when the choice was cancelled.
    richiesta.directory = m_strDestinazione;
    const platform::FileDialogResult scelta = platform::UiService::current().fileDialog(richiesta);
    if (scelta.accepted && !scelta.paths.isEmpty())
        m_strDestinazione = scelta.paths.constFirst();
    AggiornaCampo();
}

void CAutoestroDlg::OnEstrai()
{
    // The typed text becomes the destination here, before the empty test and before the messages
    // that quote it.
    m_strDestinazione = m_pCampo->text();
    if (m_strDestinazione.isEmpty()) {
        Messaggio(MessageIcon::Warning, CTestiAutoestro::Attenzione,
                  CTestiAutoestro::Testo(CTestiAutoestro::NessunaDestinazione));
        return;
    }
    if (m_strEseguibile.isEmpty())
        return;

    // The archive is the program's own file, behind the stub and the trailer. The call blocks
    // until the end and reports progress through the lambda, so capturing this is enough. The
    // password is asked for only if an encrypted entry turns up.
    const CEstrattore::Esito esito = CEstrattore::EstraiTutto(
        m_strEseguibile, m_strDestinazione,
        [this](int nPosizione, int nTotale) { MostraAvanzamento(nPosizione, nTotale); }, &CPasswordAutoestro::Chiedi);
    if (!esito.bRiuscito) {
        // The dialog stays open: another folder may do, or Esci ends it.
        Messaggio(MessageIcon::Error, CTestiAutoestro::Attenzione, CTestiAutoestro::Errore(esito, m_strDestinazione));
        return;
    }
    // The base class is named on purpose: the override would call OnEstrai again without end.
    // Refused entries still count as accepted; they only change the message that follows.
    QDialog::accept();
    if (esito.aRifiutati.isEmpty())
        Messaggio(MessageIcon::Warning, CTestiAutoestro::TitoloEstratto,
                  CTestiAutoestro::Testo(CTestiAutoestro::Estratto) + m_strDestinazione);
    else
        Messaggio(MessageIcon::Warning, CTestiAutoestro::Attenzione,
                  CTestiAutoestro::Rifiutati(esito, m_strDestinazione));
}

void CAutoestroDlg::MostraAvanzamento(int nPosizione, int nTotale)
{
    // Position 0 comes once, before the first entry, and brings the range: with 5 entries the bar
    // runs from 0 to 5.
    if (nPosizione == 0)
        m_pProgresso->SetRange32(0, nTotale);
    m_pProgresso->SetPos(nPosizione);
    // No event loop runs while extracting: paint now.
    if (m_pProgresso->isVisible())
        m_pProgresso->repaint();
}

void CAutoestroDlg::OnAbout()
{
    Messaggio(MessageIcon::None, CTestiAutoestro::TitoloInfo,
              CTestiAutoestro::Testo(CTestiAutoestro::InfoAutoestro) + CTestiAutoestro::SitoWeb());
}

void CAutoestroDlg::OnGuida()
{
    Messaggio(MessageIcon::None, CTestiAutoestro::TitoloIstruzioni,
              CTestiAutoestro::Testo(CTestiAutoestro::Istruzioni));
}
