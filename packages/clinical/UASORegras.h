#pragma once
// The texts of the occupational health certificate (ASO) that depend on the
// data alone: its title, the columns of an attendance's exam rows, the risk
// text grouped by risk, a physician's council line and the employee's
// receipt.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vemo::packs {

// The title: the convocation's (variant 1) "ATESTADO DE SAÚDE OCUPACIONAL
// (ASO) - PERIÓDICO"; else "ATESTADO DE SAÚDE OCUPACIONAL (ASO) " followed by
// the kind of exam (2 " - ADMISSIONAL" ... 6 " - DEMISSIONAL"), and kind 7
// "ATESTADO DE SAÚDE".
QString fTituloASO(int iVariante, int iTipoExame);

// The procedure of an exam row: "(" + code + ")    " + name, or iBrancos
// blanks + name without a code.
QString fProcedimentoExameASO(const QString& sCodigo, const QString& sNome, int iBrancos);

// The date column of an attendance's exam: "Solicitado" for a requested
// exam (result 1); "___/___/____" when neither the exam nor the
// certificate has a date; "Não Realizado" for an exam without a date on a
// dated certificate printed with results; else the exam's date (empty
// without one).
QString fDataExameASO(int iResultado, const QDate& dExame, bool bCertificadoDatado, bool bSemResultado);

// The validity column of an attendance's exam, only for an exam with a
// validity that was not merely requested: at a dismissal (kind 6) the days
// of exam 6 (" dias") and "-" for the others; else " mês" below 2, or
// " meses".
QString fValidadeExameASO(std::optional<int> iValidade, int iResultado, int iTipoExame, int iID_Exame);

// One agent of a risk, in the order the certificate lists them.
struct RiscoAgenteASO {
    QString Risco;
    QString Agente;
};
// "Risco: agente, agente" one risk a line ("\r" between lines), the agents
// of consecutive rows of the same risk together.
QString fTextoRiscosASO(const QList<RiscoAgenteASO>& Riscos);
// The risk names the text sets in bold: the usual group names ("Físico:",
// "Químico:", "Biológico:", "Ergonômico:", "Acidentes:", "Sem Riscos:") and
// the name that opens each line of sTexto, whatever the risk table calls
// the group ("Ergonômico/Psicossocial:", "Outros:").
QStringList fRiscosNegritoASO(const QString& sTexto);

// "CRM: " + number + "/" + state, with bRQE followed by " - RQE: " +
// registry + "/" + its state when there is a registry number.
QString fCRMMedicoASO(const QString& sCRM, const QString& sUFCRM, const QString& sRQE, const QString& sUFRQE,
                      bool bRQE);

// The employee's receipt under the signature line, three lines.
QString fTextoReciboASO();

} // namespace vemo::packs
