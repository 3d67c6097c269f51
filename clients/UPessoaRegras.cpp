/*
 * Gives the rules shared by the person records: the protection of fields, a changed document
 * number, the copy of the billing address, the client's checks and the default values of new rows.
 * Decisions take plain values and return a result for the caller to apply, while the functions
 * that receive a dataset write to its current row. Those put the row in edit mode when needed and
 * leave it there, so posting remains with the caller.
 */
#include "UPessoaRegras.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace vemo::clients {

namespace {

QString texto(const ClientDataSet* ds, const char* campo)
{
    return ds->FieldByName(QString::fromLatin1(campo))->AsString();
}

// Shared writer of the default rows below. It overwrites whatever the listed fields hold, so it
// belongs on a row just created, before the user's own values are set. An insertion already under
// way is not restarted, because Edit is called only when the dataset is not editing.
void padroes(ClientDataSet* ds, std::initializer_list<std::pair<const char*, int>> valores)
{
    if (!ds->IsEditing())
        ds->Edit();
    for (const auto& [campo, valor] : valores)
        ds->FieldByName(QString::fromLatin1(campo))->SetAsInteger(valor);
}

} // namespace

// Three cases: a new record, where bLiberado is ignored, an existing one released, and an existing
// one protected. The caption and hint name what the next click will do, not the present state, so
// a released record reads "Proteger Campos".
EstadoProtecao fEstadoProtecao(bool bExistente, bool bLiberado)
{
    if (!bExistente)
        return {false, false, QStringLiteral("Libera alteração"), QStringLiteral("Libera os campos protegidos para alteração.")};
    if (bLiberado)
        return {false, true, QStringLiteral("Proteger Campos"), QStringLiteral("Protege os campos liberados para alteração.")};
    return {true, true, QStringLiteral("Libera alteração"), QStringLiteral("Libera os campos protegidos para alteração.")};
}

// Returns the new value of bLiberado. Protecting again needs no permission; releasing calls
// fAutoriza and succeeds only on a result above 0, so a result of 0 or less keeps the fields
// protected.
bool fAlternaProtecao(bool bLiberado, const std::function<int()>& fAutoriza)
{
    if (bLiberado)
        return false;
    return fAutoriza() > 0;
}

// Say "111" was shown and "222" is typed. Answer 0 keeps "222" with flag 0 and hands back "111" to
// be remembered; answer 1 keeps "222" with flag 1 and remembers nothing; another answer restores
// "111" and leaves the flag as it was.
DecisaoDocumento fDecisaoDocumento(const QString& sMostrado, const QString& sAtual, int iObrig, int iResposta)
{
    if (sAtual == sMostrado)
        return {sAtual, iObrig, QString()};
    switch (iResposta) {
    case 0:
        return {sAtual, 0, sMostrado};
    case 1:
        return {sAtual, 1, QString()};
    default:
        return {sMostrado, iObrig, QString()};
    }
}

// Applies fDecisaoDocumento to the row and returns the old number to remember, or an empty text.
// An unchanged number returns early, without calling fTesta or putting the row in edit mode.
QString pMudancaDocumento(ClientDataSet* Pessoa, const QString& sMostrado,
                          const std::function<int(const QString&, int)>& fTesta)
{
    Field* docto = Pessoa->FieldByName(QStringLiteral("Nro_Docto"));
    Field* obrig = Pessoa->FieldByName(QStringLiteral("NroDocto_Obrig"));
    const QString atual = docto->AsString();
    if (atual == sMostrado)
        return QString();
    const int resposta = fTesta(atual, Pessoa->FieldByName(QStringLiteral("Tipo_Pessoa"))->AsInteger());
    const DecisaoDocumento d = fDecisaoDocumento(sMostrado, atual, obrig->AsInteger(), resposta);
    // Needed for a rejected number too, because the typed one is then replaced in the row by the
    // one shown before.
    if (!Pessoa->IsEditing())
        Pessoa->Edit();
    docto->SetAsString(d.nroDocto);
    obrig->SetAsInteger(d.nroDoctoObrig);
    return d.antigoLembrado;
}

// Returns true only when something was copied: the person must have a street and the billing
// address must still be blank.
bool pCopiaEnderecoCobranca(const ClientDataSet* Pessoa, ClientDataSet* Juridica)
{
    if (texto(Pessoa, "Endereco").trimmed().isEmpty())
        return false;
    // One filled field among these four is enough to keep the billing address as it is. The other
    // copied fields, such as UF or Tipo_End, are not tested, so values already in them do not
    // prevent the copy and are replaced by it.
    for (const char* campo : {"Endereco", "Bairro", "Cod_Municipio", "Cep"}) {
        if (!texto(Juridica, campo).trimmed().isEmpty())
            return false;
    }
    if (!Juridica->IsEditing())
        Juridica->Edit();
    for (const char* campo :
         {"Tipo_End", "Endereco", "End_Nro", "Complemento", "Bairro", "Cod_Municipio", "Cep", "UF", "ID_Regiao"}) {
        const QString nome = QString::fromLatin1(campo);
        Juridica->FieldByName(nome)->SetValue(Pessoa->FieldByName(nome)->Value());
    }
    return true;
}

// The marker counts only while editing: nonzero gives 2 and zero gives 0. Outside editing the mode
// is 1 whatever the marker holds.
int fModoCliente(bool bEditando, int iMarcador)
{
    if (!bEditando)
        return 1;
    return iMarcador != 0 ? 2 : 0;
}

void pPadroesPess_Juridica(ClientDataSet* Cds)
{
    padroes(Cds, {{"admPublica", 1}, {"Enquadramento", 0}, {"Tipo_Sociedade", 2}});
}

QStringList fItensEnquadramento()
{
    return {QStringLiteral("Lucro Real"), QStringLiteral("Lucro Presumido"), QStringLiteral("Simples Nacional"),
            QStringLiteral("Lucro Arbitrado")};
}

QStringList fItensTipoSociedade()
{
    return {QStringLiteral("Sociedade Comum"),          QStringLiteral("Sociedade Simples"),
            QStringLiteral("Sociedade Limitada"),       QStringLiteral("Contribuinte Individual"),
            QStringLiteral("Sociedade Comandita Simples"), QStringLiteral("Sociedade Nome Coletivo"),
            QStringLiteral("Sociedade Comandita Ações  S/A"), QStringLiteral("Sociedade Conta de Participação")};
}

void pPadroesFor_Cfg(ClientDataSet* Cds)
{
    // The hours are hhmm numbers, not minutes: 800 is 08:00 and 1300 is 13:00.
    padroes(Cds, {{"Laboratorio", 1}, {"Engenharia", 1}, {"Atend_Hora_Ini", 800}, {"Atend_Inter_Ini", 1200},
                  {"Atend_Inter_Fin", 1300}, {"Atend_Hora_Fin", 1800}, {"Atend_Intervalo", 5},
                  {"Atend_Max_Manha", 150}, {"Atend_Max_Tarde", 150}, {"Cons_Agen_Prz", 5}, {"Cons_Canc_Prz", 2}});
}

void pPadroesParc_Cfg(ClientDataSet* Cds)
{
    // In this table 0 means ticked, so a new partner starts as "Credenciado" and "Prestador"
    // without "Contabilidade", a combination that fTiposHabilitados allows.
    padroes(Cds, {{"Credenciada", 0},      {"Prestadora", 0},       {"Contabilidade", 1},    {"Contrato_Cred", 0},
                  {"Contrato_Prest", 1},   {"Atend_Hora_Ini", 800}, {"Atend_Inter_Ini", 1200}, {"Atend_Inter_Fin", 1300},
                  {"Atend_Hora_Fin", 1800}, {"Atend_Intervalo", 10}, {"Atend_Max_Manha", 150}, {"Atend_Max_Tarde", 150},
                  {"Cons_Agen_Prz", 5},    {"Cons_Canc_Prz", 2},    {"Atend_Recepcao", 0},   {"ID_AnamProntuario", 1},
                  {"ID_AnamExFisico", 2},  {"ID_AnamAudio", 3},     {"ID_FrmProntuario", 1}, {"ID_FrmExFisico", 1},
                  {"ID_FrmAudio", 1},      {"ID_FrmASO", 1}});
}

void pPadroesCli_Ad(ClientDataSet* Cds)
{
    // The closing and due days start at 31 and 10, both above 0 as fValidaCliente requires of
    // them.
    padroes(Cds, {{"Atendimento", 0},      {"Tipo_Empresa", 0},      {"Bloqueado", 1},        {"Dia_Fechamento", 31},
                  {"Dia_Vencimento", 10},  {"Venc_APartir", 0},      {"Venc_DiasUteis", 1},   {"Tx_Adm", 0},
                  {"Recibo", 1},           {"Tributacao", 0},        {"Deducao_ISS", 1},      {"Deducao_IR", 1},
                  {"Deducao_PCC", 1},      {"Deducao_INSS", 1},      {"Tipo_Prontuario", 0},  {"Tipo_ExFisico", 0},
                  {"Tipo_Audio", 0},       {"Tipo_ASO", 0},          {"Tipo_GuiaEnc", 0},     {"ID_AnamProntuario", 1},
                  {"ID_AnamExFisico", 2},  {"ID_AnamAudio", 3},      {"ID_FrmProntuario", 1}, {"ID_FrmExFisico", 1},
                  {"ID_FrmAudio", 1},      {"ID_FrmASO", 1},         {"ID_FrmGuiaEnc", 1},    {"Ass_MedCoord", 1},
                  {"Ass_MedExam", 1},      {"Ass_ProfTec", 1},       {"Aproveit_Exame", 0},   {"Cipa", 0},
                  {"Logotipop", 1},        {"ID_AreaAtuacao", 1},    {"SESMT_UnidAtend", 0},  {"tpAmb", 2},
                  {"faixaFat", 2},         {"gerEveSocial", 1},      {"gerEvS2230", 1},       {"procGerEveSocial", 1},
                  {"eSocial", 1},          {"Transmissor", 2}});
}

void pPadroesCli_PPPCfg(ClientDataSet* Cds)
{
    padroes(Cds, {{"Ini_Exposicao", 0}, {"Ex_Resultados", 0}});
}

// The checks run in order and the first failure is returned alone; an empty text means the client
// is accepted. Text fields are trimmed, so spaces count as blank.
QString fValidaCliente(const DadosValidacaoCliente& d)
{
    if (d.codCNAE.trimmed().isEmpty() || d.dscCNAE.trimmed().isEmpty())
        return QStringLiteral("Na aba geral, é obrigatório o preenchimento da Classificação Nacional de Atividade "
                              "Econômica - CNAE");
    // The main financial e-mail is optional until a copy address is given; with both blank the
    // check passes.
    if (!d.copiaEmailFinanceiro.trimmed().isEmpty() && d.emailFinanceiro.trimmed().isEmpty())
        return QStringLiteral("Na aba financeiro, é obrigatório o preenchimento do e-mail principal do financeiro "
                              "para que seja possível enviar copia do mesmo.");
    if (d.nroDocto.trimmed().isEmpty())
        return QStringLiteral("É obrigatório o preenchimento do ") + d.rotuloDocto;
    if (d.diaFechamento <= 0 || d.diaVencimento <= 0)
        return QStringLiteral("Na aba financeira, é obrigatório preenchimento correto do dia do fechamento e "
                              "vencimento da fatura.");
    return QString();
}

void pPadroesPess_Fisica(ClientDataSet* Cds)
{
    padroes(Cds, {{"Cod_Pais", 105},
                  {"CategoriaCNH", 0},
                  {"Sexo", 0},
                  {"Est_Civil", 0},
                  {"indTreiCapProf", 1},
                  {"Foto", 1},
                  {"Mailing", 0}});
}

void pPadroesProf_Cfg(ClientDataSet* Cds)
{
    // A flag of 1 is unticked, so a new professional has no profession and fCamposHabilitados
    // opens nothing. The last two entries are council codes, not flags: ideOCSeg 1 is "CREA" in
    // fRotuloNumeroSeg.
    padroes(Cds, {{"Eng_Seguranca", 1},
                  {"Eng_Ambiental", 1},
                  {"Tec_Seguranca", 1},
                  {"Tecnologo_Seg", 1},
                  {"Medico", 1},
                  {"Med_Coordenador", 1},
                  {"Fonoaudiologo", 1},
                  {"Ergonomista", 1},
                  {"Bombeiro", 1},
                  {"Enf_Trabalho", 1},
                  {"Assinatura", 1},
                  {"ideOC", 1},
                  {"ideOCSeg", 1}});
}

} // namespace vemo::clients
