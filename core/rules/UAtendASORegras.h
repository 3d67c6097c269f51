#pragma once
// The company's rules for printing and releasing an attendance's
// occupational health certificate (ASO), and the checks of the release
// itself, without a screen or a server: the attendance record and the
// release dialog ask them before they send anything, and VemoServer asks the
// same ones of the attendance as an apply leaves it.
//
// The settings ASO_ExSemRes (exams without result) and ASO_ExAlt (exams with
// an altered result) each say 0 "Não Libera e nem Imprime", 1 "Imprime
// Somente" or 2 "Libera e Imprime". A print is refused below 1, a release
// below 2. The release is also refused while the employee has an open
// referral slip, unless ASO_ExSemRes is 2.

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

namespace vemo::clinic {

// What the attendance's exams hold.
struct ExamesASO {
    bool semResultado = false; // some exam with Resultado 0
    bool alterado = false;     // some exam with Resultado 3
};

// The refusal of the print (bLiberar false) or of the release (true), or an
// empty text when allowed. The checks run in a fixed order and the first
// refusal wins: without result, then (release only) the open referral slip,
// then altered. fGuiaAberta returns the id of the employee's open referral
// slip, empty for none; it is called only when that check is reached.
QString fRecusaASO(bool bLiberar, int iASO_ExSemRes, int iASO_ExAlt, const ExamesASO& Exames,
                   const std::function<QString()>& fGuiaAberta);

// The statement of the employee's open referral slip: column ID_GuiaEnc,
// parameters :ID_Cliente and :ID_Funcionario.
QString fSQLGuiaAberta();

// A release without an examining doctor is refused with this text.
QString fMsgSemMedicoExaminador();

// --- The release's checks (the dialog's mode 0) -------------------------------------------------------------

enum class ControleLiberacao { Nenhum, Parecer, DtaAtestado, DtaInicio, DtaDemissao };

struct DadosLiberacao {
    QString parecer;      // the opinion's text shown
    QDate dtaAtestado;    // invalid: empty
    QDate hoje;           // the server's date
    int tipoExame = 0;
    QDate dtaInicio;
    QString rotuloInicio; // "Data Admissão" or "Data Início"
    QDate dtaDemissao;
};

struct RecusaLiberacao {
    QString mensagem; // empty: every check passed
    ControleLiberacao controle = ControleLiberacao::Nenhum;
    bool recusada() const { return !mensagem.isEmpty(); }
};

// The checks of a release in their order; the first refusal, with the
// control that takes the focus.
RecusaLiberacao fVerificaLiberacao(const DadosLiberacao& d);
// The opinion a release writes: the default opinions follow the result
// chosen, 1 ("Apto para a função") for "Apto" (0) and 2 ("Inapto para a
// função") for "Inapto" (1), so that an attendance released "Inapto",
// reopened and released "Apto" does not keep the other one; any other
// opinion stays as chosen.
QVariant fParecerLiberacao(int iResultado, const QVariant& parecer);

// Whether the start date is asked (kinds 2 and 5) and its label.
bool fMostraInicio(int iTipoExame);
QString fRotuloInicio(int iTipoExame);

} // namespace vemo::clinic
