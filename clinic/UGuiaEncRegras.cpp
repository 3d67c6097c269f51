/*
 * Decides what the referral slip editor and the new-slip dialog show, enable and demand, from
 * plain values passed in by the caller. It opens no dataset: the statements are returned as text,
 * and a check that needs the database is handed back as a step to carry out. At a conclusion the
 * caller asks fPassoConclusao for the step and fMsgConclusao for its message; the new-slip dialog
 * starts from fAberturaNovaGuia, then follows fOcupacaoAtualNovaGuia and fMsgEscolhaNovaGuia. The
 * functions share no state.
 */
#include "UGuiaEncRegras.h"

#include "UAbrirAtendimentoRegras.h"

namespace vemo::clinic {

QString fNumeroGuia(const QVariant& ID_GuiaEnc)
{
    // A null id counts as 0 and shows as "nº 0000000"; 1234 shows as "nº 0001234".
    const qint64 numero = ID_GuiaEnc.isNull() ? 0 : ID_GuiaEnc.toLongLong();
    return QStringLiteral("nº ") + QStringLiteral("%1").arg(numero, 7, 10, QLatin1Char('0'));
}

QStringList fItensTipoExameGuia()
{
    // The order is fixed by fItemTipoExameGuia, which finds an item by subtracting the first kind:
    // kind 4 gives item 2, "Retorno ao Trabalho".
    return {QStringLiteral("Admissional"),       QStringLiteral("Periódico"),
            QStringLiteral("Retorno ao Trabalho"), QStringLiteral("Mudança de Função"),
            QStringLiteral("Demissional"),       QStringLiteral("Monitoração Pontual / Consulta"),
            QStringLiteral("Complementares")};
}

int fItemTipoExameGuia(const QVariant& Tipo_Exame)
{
    if (Tipo_Exame.isNull() || !Tipo_Exame.isValid())
        return -1;
    const int tipo = Tipo_Exame.toInt();
    return tipo >= teAdmissional && tipo <= teComplementares ? tipo - teAdmissional : -1;
}

QStringList fItensStatusGuiaEditor()
{
    return {QStringLiteral("Em Aberto"), QStringLiteral("Concluído")};
}

HabGuia fHabGuia(int iStatus, int iOrigem, bool bSemAtendimento, bool bExames)
{
    const bool aberta = iStatus == 0;
    HabGuia h;
    h.unidade = h.status = h.data = h.incluir = h.realizado = aberta;
    h.excluir = aberta && bExames;
    // The number can be typed just for a slip made from the employee record and not yet tied to an
    // attendance; one made from an attendance keeps its link.
    h.atendimento = aberta && iOrigem == 0 && bSemAtendimento;
    return h;
}

PassoConclusao fPassoConclusao(const DadosConclusao& d)
{
    // Comparing with the remembered status limits the checks to the save that moves the slip from
    // open to concluded; later saves of a concluded slip pass by them.
    if (d.statusMostrado >= 1 || d.status != 1)
        return PassoConclusao::Nenhum;
    if (d.dataVazia)
        return PassoConclusao::FaltaData;
    if (d.atendimentoVazio)
        return PassoConclusao::FaltaAtendimento;
    // Not yet a pass: the typed number still has to be looked up with fSQLAtendimentoAbertoGuia. A
    // slip that came from an attendance skips this.
    if (d.origem == 0)
        return PassoConclusao::ConfereAtendimento;
    return PassoConclusao::Conclui;
}

QString fMsgConclusao(PassoConclusao Passo)
{
    switch (Passo) {
    case PassoConclusao::FaltaData:
        return QStringLiteral("É obrigatório o preenchimento da data conclusão.");
    case PassoConclusao::FaltaAtendimento:
        return QStringLiteral("É obrigatório o preenchimento do número do atendimento que essa guia de encaminhamento"
                              " será associada.");
    // ConfereAtendimento gives no text here either; its failure has a message of its own in
    // fMsgAtendimentoGuiaInvalido.
    default:
        return QString();
    }
}

QString fMsgAtendimentoGuiaInvalido()
{
    return QStringLiteral("Número de atendimento inválido. Infome um número válido de atendimento em aberto deste"
                          " funcionário.");
}

QString fMsgLaboratorioObrigatorio()
{
    return QStringLiteral("É obrigatório o preenchimento do laboratório.");
}

QString fSQLDetalhesGuia(bool bOcupacao)
{
    QString sql = QStringLiteral("SELECT GE.ID_UnidAtend, UA.Nome AS Nome_UnidAtend, U.Usuario");
    // These columns use the aliases CL, CG and CLE, which exist only through the joins added under
    // the same flag below.
    if (bOcupacao)
        sql += QStringLiteral(", CL.Descricao AS Dsc_Amb, CL.codAmb, CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo,"
                              " CLE.Descricao AS Nome_Estab, CLE.codAmb AS Cod_Estab");
    sql += QStringLiteral(" FROM Guia_Enc GE LEFT OUTER JOIN Pessoas UA ON UA.ID_Pessoa = GE.ID_UnidAtend"
                          " LEFT OUTER JOIN Usu_Cfg U ON U.ID_Usuario = GE.ID_Usu_Cad");
    // Cli_Lotacoes is joined twice, as workplace and as establishment. The test on ID_Local
    // belongs in the join: in the WHERE clause it would drop the slip itself when the place is the
    // client.
    if (bOcupacao)
        sql += QStringLiteral(" LEFT OUTER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = GE.ID_Lotacao"
                              " LEFT OUTER JOIN Cli_Cargos CG ON CG.ID_Cargo = GE.ID_Cargo"
                              " LEFT OUTER JOIN Cli_Lotacoes CLE ON CLE.ID_Lotacao = GE.ID_Local AND GE.ID_Local <> 0");
    return sql + QStringLiteral(" WHERE GE.ID_GuiaEnc = :ID_GuiaEnc");
}

QString fSQLUnidadesGuia()
{
    // For Credenciada and Laboratorio the selected value is 0. A person without the matching
    // configuration row has null there and fails that side of the condition.
    return QStringLiteral("SELECT P.ID_Pessoa AS ID_UnidAtend, P.Nome AS Nome_UnidAtend FROM Pessoas P"
                          " LEFT OUTER JOIN Parc_Cfg PC ON PC.ID_Parceiro = P.ID_Pessoa"
                          " LEFT OUTER JOIN For_Cfg FC ON FC.ID_Fornecedor = P.ID_Pessoa"
                          " WHERE (P.Parceiro = 1 AND PC.Credenciada = 0) OR (P.Fornecedor = 1 AND FC.Laboratorio = 0)"
                          " ORDER BY Nome_UnidAtend");
}

QString fSQLAtendimentoAbertoGuia()
{
    // Status is filtered as well as returned, so finding a row is the whole answer.
    return QStringLiteral("SELECT Status FROM Atendimentos WHERE ID_Cliente = :ID_Cliente"
                          " AND ID_Funcionario = :ID_Funcionario AND ID_Atendimento = :ID_Atendimento AND Status = 0");
}

QString fParametrosGuia(const QVariant& ID_Empresa, const QVariant& ID_GuiaEnc)
{
    // The last value is closed by a semicolon too: 12 and 345 give "12;345;". A null becomes 0.
    return QString::number(ID_Empresa.toLongLong()) + u';' + QString::number(ID_GuiaEnc.toLongLong()) + u';';
}

AberturaNovaGuia fAberturaNovaGuia(bool bContrato, bool bAtivo, int iEstado)
{
    AberturaNovaGuia a;
    a.novaOcupacao = bAtivo;
    // Has to run before the bContrato block, which copies novaOcupacao: an active admission in
    // state 2 with bContrato thus ends with periodico and lookups off as well.
    if (bAtivo && iEstado == 2) {
        a.confirmar = false;
        a.novaOcupacao = false;
        a.aviso = true;
    }
    a.ocupacaoAtual = bContrato && iEstado == 1;
    if (bContrato) {
        a.periodico = a.novaOcupacao;
        a.lookups = iEstado < 2;
    }
    // periodico keeps its default of true without bContrato, so the flag is tested again to leave
    // "Periódico" unmarked there.
    a.marcaPeriodico = bContrato && a.periodico;
    return a;
}

bool fOcupacaoAtualNovaGuia(int iTipo, bool bContrato, int iEstado)
{
    // A change of function never keeps the current occupation, since a new one has to be chosen.
    return iTipo != teMudancaFuncao && bContrato && iEstado == 1;
}

QString fMsgEscolhaNovaGuia(bool bOcupacaoAtual, bool bSemEstabelecimento, bool bSemAmbiente, bool bSemCargo)
{
    // Tested before the mode, because the establishment is required in both; workplace and
    // position are asked for only in free choice.
    if (bSemEstabelecimento)
        return QStringLiteral("É obrigatório o preenchimento do estabelecimento.");
    if (bOcupacaoAtual)
        return QString();
    if (bSemAmbiente)
        return QStringLiteral("É obrigatório o preenchimento do ambiente de trabalho.");
    if (bSemCargo)
        return QStringLiteral("É obrigatório o preenchimento da cargo.");
    return QString();
}

} // namespace vemo::clinic
