#pragma once
// The referral slips' rules without a screen: the slip editor's number
// text, kind and status items, which controls an open or a concluded slip
// enables, the conclusion's checks and messages, its statements; and the
// new-slip dialog's opening state, occupation mode and required choices.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vemo::clinic {

// --- The slip editor (TFrmGuia_Enc) --------------------------------------------------------------------------

// "nº " followed by the number on seven digits with leading zeros; a longer
// number is shown whole.
QString fNumeroGuia(const QVariant& ID_GuiaEnc);

// The "Tipo Exame" items: the occupational kinds 2 to 7 in order, then the
// complementary exams (8).
QStringList fItensTipoExameGuia();
// The item of a kind (kind - 2); -1 for a kind the list does not have.
int fItemTipoExameGuia(const QVariant& Tipo_Exame);
// The "Status" items: 0 "Em Aberto", 1 "Concluído".
QStringList fItensStatusGuiaEditor();

// What an open (0) or concluded slip enables.
struct HabGuia {
    bool unidade = false;     // the attendance unit's lookup
    bool status = false;      // "Status"
    bool data = false;        // "Data Conclusão"
    bool incluir = false;     // "&Incluir" of the exams
    bool excluir = false;     // "&Excluir" of the exams
    bool realizado = false;   // the "Realizado" marks can be toggled
    bool atendimento = false; // "nº Atendimento" editable
};
// iStatus the slip's status, iOrigem its Orig_Registro, bSemAtendimento
// whether it names no attendance yet, bExames whether it has exams.
HabGuia fHabGuia(int iStatus, int iOrigem, bool bSemAtendimento, bool bExames);

// The conclusion's checks at a save, in order.
enum class PassoConclusao {
    Nenhum,             // the slip was concluded already, or is not being concluded
    FaltaData,          // "Data Conclusão" empty
    FaltaAtendimento,   // "nº Atendimento" empty
    ConfereAtendimento, // from the employee record: the attendance must be an open one of the employee
    Conclui,            // the checks pass
};
struct DadosConclusao {
    int statusMostrado = 0; // the status remembered (at opening, or after a conclusion here)
    int status = 0;         // the status now
    bool dataVazia = true;
    bool atendimentoVazio = true;
    int origem = 0; // Orig_Registro: 1 from an attendance, 0 from the employee record
};
PassoConclusao fPassoConclusao(const DadosConclusao& d);
// The message of a failed step (empty for the others).
QString fMsgConclusao(PassoConclusao Passo);
// The attendance named is not an open one of the employee at the client.
QString fMsgAtendimentoGuiaInvalido();
// No attendance unit chosen.
QString fMsgLaboratorioObrigatorio();

// The slip's details (:ID_GuiaEnc): the unit with its name, the creator's
// login and, with bOcupacao, the workplace (Dsc_Amb, codAmb), the position
// (Dsc_Cargo, Cod_Cargo) and the establishment (Nome_Estab, Cod_Estab; none
// when ID_Local is 0).
QString fSQLDetalhesGuia(bool bOcupacao);
// The units a slip is sent to: accredited partners and laboratories.
QString fSQLUnidadesGuia();
// An open attendance of the employee at the client (:ID_Cliente,
// :ID_Funcionario, :ID_Atendimento): column Status.
QString fSQLAtendimentoAbertoGuia();
// The package's parameter string of a slip.
QString fParametrosGuia(const QVariant& ID_Empresa, const QVariant& ID_GuiaEnc);

// --- The new-slip dialog (TFrmNovaGuiaEnc) -------------------------------------------------------------------

// The occupation state of the employee (the Tag of CdsFunc_Lotacoes): 0 no
// active admission, 1 its occupations loaded, 2 an admission without
// workplace.
struct AberturaNovaGuia {
    bool novaOcupacao = false; // "Incluir Nova Ocupação" enabled
    bool confirmar = true;     // "&Confirmar" (and "Admissional") enabled
    bool aviso = false;        // the heading warns of the admission without workplace
    bool ocupacaoAtual = false; // the current occupation's mode (else free choice)
    bool periodico = true;     // "Periódico" enabled, and with it the other kinds but "Admissional"
    bool marcaPeriodico = false; // "Periódico" chosen at start
    bool lookups = true;       // the establishment, workplace and position lookups enabled
};
// bContrato: the client's attendance setting is "0"; bAtivo: the status row
// is an active admission; iEstado the occupation state.
AberturaNovaGuia fAberturaNovaGuia(bool bContrato, bool bAtivo, int iEstado);
// The occupation mode after a request type is chosen (iTipo 2 to 8): the
// current occupation, or free choice (false).
bool fOcupacaoAtualNovaGuia(int iTipo, bool bContrato, int iEstado);
// The required choices at "&Confirmar": the message of the first one
// missing, empty when none is.
QString fMsgEscolhaNovaGuia(bool bOcupacaoAtual, bool bSemEstabelecimento, bool bSemAmbiente, bool bSemCargo);

} // namespace vemo::clinic
