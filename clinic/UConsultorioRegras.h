#pragma once
// The consulting room's plain rules (clinic/UConsultorio): the queue's status
// filter, order, status mark and provider, the detail texts, the heading by
// the logged user's flags, the calendar's limit and the button's caption.

#include <QDate>
#include <QString>
#include <QVariant>

namespace vemo::clinic {

// CmbAtendimento's items.
enum class AtendimentoFila { ExameMedico = 0, Audiometria = 1 };

// The local filter of the queue for CmbEStatus (0 "Todos", 1 "Em Aberto",
// 2 "Liberado"): the attendances of kinds below 8 by their medical exam's
// result (RExMedico), the audiometries by their own Resultado.
QString fFiltroStatus(AtendimentoFila eAtendimento, int iStatus);

// CmbOrdem (0 "Horário Chegada", 1 "Senha"): the order word, which is also
// the title of the column moved first, and the index field.
QString fPalavraOrdem(int iOrdem);   // "Hora" / "Senha"
QString fIndiceOrdem(int iOrdem);    // "Dta_IniAtend" / "Cod_Senha"

// The status mark of a row by its value (RExMedico or Resultado): none for
// NULL, "Em Aberto" for 0, "Liberado" for any other value.
enum class MarcaStatus { Nenhuma, EmAberto, Liberado };
MarcaStatus fMarcaStatus(const QVariant& vValor);

// "Descrição (código)"; "Estabelecimento" of a row: its site's, or the
// company's with " (0)" when the attendance is of the client itself
// (ID_Local 0).
QString fComCodigo(const QString& sDescricao, const QString& sCodigo);
QString fEstabelecimento(const QVariant& vID_Local, const QString& sNome_Estab, const QString& sCod_Estab,
                         const QString& sNome_Cliente);

// The heading and the kind by the logged user's flags (Medico and
// Fonoaudiologo "0" meaning yes): a doctor "Consultório - Dr(a). " + name; a
// speech therapist who is not a doctor the same, fixed on "Audiometria";
// anybody else "Consultório - " + name, marked as neither.
struct CabecalhoConsultorio {
    QString sTitulo;
    bool bSomenteAudiometria = false;
    bool bNenhum = false; // neither doctor nor speech therapist
};
CabecalhoConsultorio fCabecalhoConsultorio(const QVariant& vMedico, const QVariant& vFonoaudiologo, const QString& sNome);

// The calendar never goes past today; "Atender Paciente" on today,
// "Consultar Resultado" on an earlier day.
bool fDiaPermitido(const QDate& dDia, const QDate& dHoje);
QString fTextoAtender(const QDate& dDia, const QDate& dHoje);

// "Grade de Atendimento - " + the day's long form.
QString fTituloGrade(const QDate& dDia);

// "Tipo" of a digitised record page: empty for 0 or below, else 1 "Ficha
// Clínica" to 10 "Outros".
QString fTipoDoctoProntuario(int iTipo_Docto);

// The employee record's context for "Editar Funcionário": 3 for a partner's
// attendance (Atendimento 2), else 1.
int fContextoFuncionario(const QVariant& vAtendimento);

// The employee's folder of the file store ("Funcionarios\ID_Func" + id) and
// of his digitised record (+ "\Prontuario_Anexo").
QString fPastaFuncionario(int iID_Funcionario);
QString fPastaProntuarioFuncionario(int iID_Funcionario);

} // namespace vemo::clinic
