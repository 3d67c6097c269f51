#pragma once
// The rules of the reception's new-attendance dialog, without a screen: which
// exam kinds an employee may get, and the attendance kind's text.

#include <QString>

namespace vemo::clinic {

// What the exam-kind group offers for a newly shown employee.
struct HabilitacaoExames {
    bool admissional = false;
    bool periodico = false;
    bool retorno = false;
    bool mudanca = false;
    bool demissional = false;
    bool consulta = false;
    bool complementares = true;
    bool confirmar = true;
    int marcado = 2; // the exam kind checked (Tipo_Exame)
};

// iAtendimento: 0 contract, 1 walk-in, 2 partner; bAdmissaoAtiva: the
// employee's admission is active; iOcupacao: 0 not loaded, 1 the employee's
// occupation loaded, 2 an active admission without workplace. A walk-in or
// partner attendance offers every kind with the periodic checked; a contract
// attendance offers the kinds of an admitted employee only with an active
// admission, the admissional and the confirm only below state 2.
// bAdmissaoNova: the active admission is dated today or later, so the
// employee comes for his admission exam: "Admissional" is checked, not
// "Periódico".
HabilitacaoExames fHabilitaTiposExame(int iAtendimento, bool bAdmissaoAtiva, int iOcupacao,
                                      bool bAdmissaoNova = false);

// "Atendimento Avulso", "Atendimento Contrato" or "Atendimento Parceiro: " + the partner.
QString fTextoTipoAtendimento(int iAtendimento, const QString& sParceiro);

} // namespace vemo::clinic
