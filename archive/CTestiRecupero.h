#pragma once

#include "Recovery.h"

#include <QString>
#include <QStringList>

#include <vector>

// What Kerbo says about a damaged archive: what is wrong with which file, what was found in it and
// what was lost, and why each lost entry was lost.
class CTestiRecupero {
public:
    // A file that holds nothing of a ZIP archive.
    static QString NonZip(const QString& strPercorso);
    // What is wrong, by the cause of the ordinary open that failed: the central directory missing
    // (the file was cut) or damaged.
    static QString Guasto(int nCausaApertura);
    // Opened from its entries' headers without a window to show it in: the entries found, the
    // first ones lost, and what "Ripara" does.
    static QString Aperto(const QString& strPercorso, int nCausaApertura, const zip::RecoveryReport& rapporto);
    // Damaged, and not one entry could be read.
    static QString NienteTrovato(const QString& strPercorso, int nCausaApertura, const zip::RecoveryReport& rapporto);
    // The line of the archive window that shows it.
    static QString Riga(int nCausaApertura, const zip::RecoveryReport& rapporto);
    // No change can reach it.
    static QString RifiutoModifica();

    // The lost entries one a line, "name  -  reason", at most nMassimo of them, then how many more.
    static QStringList Perse(const std::vector<zip::LostEntry>& aPerse, qsizetype nMassimo);
    static QString NomePersa(const zip::LostEntry& persa);
    static QString Motivo(zip::LossReason motivo);

private:
    static QString Virgolette(const QString& strTesto);
};
