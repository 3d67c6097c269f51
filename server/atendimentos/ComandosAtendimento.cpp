#include "ComandosAtendimento.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"
#include "server/clientes/ExamesPCMSO.h"
#include "server/funcionarios/ComandoEvento.h"
#include "server/funcionarios/ComandosAdmissao.h"
#include "server/methods/PesquisaModulos.h"
#include "server/methods/ServerMethods.h"
#include "server/usuarios/Login.h"

#include "core/rules/UAtendASORegras.h"
#include "core/rules/UPeriodicidadeExames.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <QHash>
#include <QRegularExpression>

namespace vemo::server {

using clinic::DadosLiberacao;
using clinic::ExamesASO;
using clinic::RecusaLiberacao;
using clinic::fMsgSemMedicoExaminador;
using clinic::fParecerLiberacao;
using clinic::fRecusaASO;
using clinic::fRotuloInicio;
using clinic::fVerificaLiberacao;

namespace {

constexpr int kMenuAtendimentos = 4;
constexpr int kModuloAtendimentos = 320;
constexpr int kRecursoLiberacaoASO = 11; // ASO release, reopening, status and ASO dates

[[noreturn]] void recusaAbertura(const QString& motivo)
{
    raiseUserMessage(QStringLiteral("Comando de abertura do atendimento recusado: %1").arg(motivo));
}

[[noreturn]] void recusaExclusao(const QString& motivo)
{
    raiseUserMessage(QStringLiteral("Exclusão do atendimento recusada: %1").arg(motivo));
}

[[noreturn]] void recusaExame(const QString& motivo)
{
    raiseUserMessage(QStringLiteral("Inclusão do procedimento recusada: %1").arg(motivo));
}

[[noreturn]] void recusaUnidade(const QString& motivo)
{
    raiseUserMessage(QStringLiteral("Alteração da unidade de atendimento do procedimento recusada: %1").arg(motivo));
}

using Recusa = void (*)(const QString&);

const QString kMsgConcluido = QStringLiteral("Não é possível realizar esta operação. Este atendimento já foi concluído.");

const QString kMsgLiberado = QStringLiteral(
    "Não é possível alterar o atendimento nº %1: ele já foi concluído e o seu atestado (ASO) está liberado. Para"
    " alterá-lo, exclua a data do atestado (\"Excluir Data Atestado\", na aba \"Liberação ASO\"), faça as"
    " alterações e libere o atestado novamente.");

const QString kMsgAtestadoEmAberto = QStringLiteral(
    "Não é possível gravar a data do atestado de um atendimento em aberto: ela é gravada com a liberação do"
    " atestado (ASO), que conclui o atendimento.");

// An occupational attendance (kinds 2 to 7) is concluded by its
// certificate's release.
bool ocupacional(const QVariant& tipoExame)
{
    return tipoExame.toInt() >= 2 && tipoExame.toInt() <= 7;
}

bool liberado(const QVariant& status, const QVariant& tipoExame)
{
    return status.toInt() == 1 && ocupacional(tipoExame);
}

[[noreturn]] void recusaLiberacao(const QString& motivo)
{
    raiseUserMessage(QStringLiteral("Comando de liberação do atestado recusado: %1").arg(motivo));
}

// Each value's pattern, captured and closed by ";".
QString padraoValores(std::initializer_list<const char*> valores)
{
    QString padrao;
    for (const char* v : valores)
        padrao += QStringLiteral("(%1);").arg(QString::fromLatin1(v));
    return padrao;
}

// The pattern of a command: the letter, then each value's pattern closed by
// ";", and nothing else.
QRegularExpression formaComando(QChar letra, std::initializer_list<const char*> valores)
{
    return QRegularExpression(QStringLiteral("^") + letra + padraoValores(valores) + u'$');
}

// Value i (from 1) of a matched command; an empty one reads as -1.
int valorComando(const QRegularExpressionMatch& m, int i)
{
    const QString t = m.captured(i);
    return t.isEmpty() ? -1 : t.toInt();
}

bool vazio(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The questionnaire items of a kind of exam: the column of Cfg_AnamGrupos
// and Cfg_AnamItens that marks them (0: asked in that kind).
QString colunaTipoExame(int iTipoExame)
{
    switch (iTipoExame) {
    case 2:
        return QStringLiteral("Admissional");
    case 3:
        return QStringLiteral("Periodico");
    case 4:
        return QStringLiteral("RetTrabalho");
    case 5:
        return QStringLiteral("MudFuncao");
    case 6:
        return QStringLiteral("Demissional");
    default:
        return QStringLiteral("Consulta");
    }
}

// The attendance as stored, locked for the rest of the apply.
struct AtendimentoGravado {
    bool existe = false;
    QVariant empresa, tipoExame, unidAtend, funcionario, frmProntuario, cliente, local, mapRisco, admissao, ocupacao,
        lotacao, cargo, atendimento, eSocial, ordExame, origem, app, usuario, status, tipoUnidAtend, prestadora,
        evS2221, demissao, lotaNova, medCoord;
};

AtendimentoGravado atendimentoGravado(QSqlDatabase& db, int iAtendimento)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ID_Empresa, Tipo_Exame, ID_UnidAtend, ID_Funcionario, ID_FrmProntuario,"
                                             " ID_Cliente, ID_Local, ID_MapRisco, ID_Admissao, ID_Ocupacao, ID_Lotacao,"
                                             " ID_Cargo, Atendimento, eSocial, ordExame, Orig_Registro, App, ID_Usu_Cad,"
                                             " Status, Tipo_UnidAtend, ID_Prestadora, ID_EvS2221, Dta_Demissao,"
                                             " Lota_Nova, ID_MedCoord FROM Atendimentos"
                                             " WHERE ID_Atendimento = $1"
                                             " FOR UPDATE"),
                              {iAtendimento});
    AtendimentoGravado g;
    if (r.rowCount() == 0)
        return g;
    g.existe = true;
    QVariant* campos[] = {&g.empresa,  &g.tipoExame, &g.unidAtend, &g.funcionario, &g.frmProntuario,
                          &g.cliente,  &g.local,     &g.mapRisco,  &g.admissao,    &g.ocupacao,
                          &g.lotacao,  &g.cargo,     &g.atendimento, &g.eSocial,   &g.ordExame,
                          &g.origem,   &g.app,       &g.usuario,   &g.status,      &g.tipoUnidAtend,
                          &g.prestadora, &g.evS2221, &g.demissao, &g.lotaNova, &g.medCoord};
    for (int i = 0; i < int(std::size(campos)); ++i)
        *campos[i] = r.isNull(0, i) ? QVariant() : r.value(0, i);
    return g;
}

bool existe(QSqlDatabase& db, const QString& sql, const QList<QVariant>& valores)
{
    return pgExec(db, sql, valores).rowCount() > 0;
}

// A value of the command against the column as stored: -1 (an empty value)
// stands for NULL; with bZeroVazio a 0 does too (a map of none). A mismatch
// is refused by recusa, naming where the value was found (sOnde).
void confere(const QString& sNome, int iComando, const QVariant& gravado, bool bZeroVazio = false,
             Recusa recusa = recusaAbertura, const char* sOnde = "do atendimento gravado")
{
    const bool comandoVazio = iComando < 0 || (bZeroVazio && iComando == 0);
    const bool gravadoVazio = vazio(gravado) || (bZeroVazio && gravado.toInt() == 0);
    if (comandoVazio && gravadoVazio)
        return;
    if (comandoVazio != gravadoVazio || gravado.toInt() != iComando)
        recusa(QStringLiteral("%1 do comando (%2) não é o %3 (%4).")
                   .arg(sNome, comandoVazio ? QStringLiteral("vazio") : QString::number(iComando),
                        QString::fromUtf8(sOnde), gravadoVazio ? QStringLiteral("vazio") : gravado.toString()));
}

// The command's values are the attendance's as the apply stored it, the
// user the logged one, and the places, map, contract, questionnaires and
// occupation it names belong to the client.
void confereAbertura(Session& s, const ComandoAbertura& c, const AtendimentoGravado& g)
{
    if (!g.existe)
        recusaAbertura(QStringLiteral("o atendimento %1 não existe.").arg(c.iAtendimento));
    checkCompanyAccess(s, {c.iEmpresa, g.empresa.toLongLong()});
    confere(QStringLiteral("o cliente"), c.iCliente, g.cliente);
    confere(QStringLiteral("o funcionário"), c.iFuncionario, g.funcionario);
    confere(QStringLiteral("a empresa"), c.iEmpresa, g.empresa);
    confere(QStringLiteral("o tipo de exame"), c.iTipoExame, g.tipoExame);
    confere(QStringLiteral("a unidade de atendimento"), c.iUnidAtend, g.unidAtend);
    confere(QStringLiteral("o formulário do prontuário"), c.iFrmProntuario, g.frmProntuario);
    confere(QStringLiteral("o estabelecimento"), c.iLocal, g.local);
    confere(QStringLiteral("o mapeamento de riscos"), c.iMapRisco, g.mapRisco, true);
    confere(QStringLiteral("o ambiente de trabalho"), c.iLotacao, g.lotacao);
    confere(QStringLiteral("o cargo"), c.iCargo, g.cargo);
    confere(QStringLiteral("o tipo de atendimento"), c.iAtendimentoTipo, g.atendimento);
    confere(QStringLiteral("o eSocial"), c.ieSocial, g.eSocial);
    confere(QStringLiteral("a ordem do exame"), c.iOrdExame, g.ordExame);
    confere(QStringLiteral("a origem"), c.iOrigem, g.origem);
    confere(QStringLiteral("a aplicação"), c.iApp, g.app);
    if (c.iAdmissao != 0 || c.iOcupacao != 0) {
        confere(QStringLiteral("a admissão"), c.iAdmissao, g.admissao);
        confere(QStringLiteral("a ocupação"), c.iOcupacao, g.ocupacao);
    }
    if (c.iUsuario != s.user().id)
        recusaAbertura(QStringLiteral("o usuário %1 não é o usuário conectado.").arg(c.iUsuario));
    if (g.status.toInt() != 0)
        recusaAbertura(QStringLiteral("o atendimento %1 não foi gravado em aberto.").arg(c.iAtendimento));

    QSqlDatabase& db = s.database();
    if (const QString alheio = fLugarAlheio(db, c.iCliente, c.iLocal, c.iLotacao, c.iCargo, c.iMapRisco);
        !alheio.isEmpty())
        recusaAbertura(alheio);
    if (c.iContrato > 0
        && !existe(db, QStringLiteral("SELECT 1 FROM Cli_Contratos WHERE ID_Contrato = $1 AND ID_Cliente = $2"),
                   {c.iContrato, c.iCliente}))
        recusaAbertura(QStringLiteral("o contrato %1 não é do cliente.").arg(c.iContrato));
    const struct {
        int id;
        int tipo;
        const char* nome;
    } questionarios[] = {{c.iAnamProntuario, 0, "do prontuário clínico"}, {c.iAnamExFisico, 1, "do exame físico"}};
    for (const auto& q : questionarios) {
        if (q.id > 0
            && !existe(db, QStringLiteral("SELECT 1 FROM Cfg_Anamnese WHERE ID_AnamCFG = $1 AND Tipo_AnamCFG = $2"),
                       {q.id, q.tipo}))
            recusaAbertura(QStringLiteral("o questionário %1 não é um questionário %2.")
                               .arg(q.id)
                               .arg(QString::fromUtf8(q.nome)));
    }
    if ((c.iAdmissao != 0 || c.iOcupacao != 0)
        && !existe(db,
                   QStringLiteral("SELECT 1 FROM Func_Lotacoes FL INNER JOIN Func_Admissoes FA"
                                  " ON FA.ID_Admissao = FL.ID_Admissao WHERE FL.ID_Ocupacao = $1 AND FA.ID_Admissao = $2"
                                  " AND FA.ID_Cliente = $3 AND FA.ID_Funcionario = $4"),
                   {c.iOcupacao, c.iAdmissao, c.iCliente, c.iFuncionario}))
        recusaAbertura(QStringLiteral("a ocupação %1 não é da admissão %2 deste funcionário do cliente.")
                           .arg(c.iOcupacao)
                           .arg(c.iAdmissao));
}

// The attendance's regime is the client's, not the command's word: a
// partner attendance only for a partners' client, else the regime of the
// client's settings (0 contract, 1 walk-in; none: contract). A walk-in
// client's exams are paid at the cash desk: the attendance cannot be opened
// as a contract's or a partner's to pass them by.
void pConfereRegime(QSqlDatabase& db, const ComandoAbertura& c)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT COALESCE(P.Cli_Parceiro, 0), COALESCE(CA.Atendimento, 0) FROM Pessoas P"
                                             " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = P.ID_Pessoa WHERE P.ID_Pessoa = $1"),
                              {c.iCliente});
    if (r.rowCount() == 0)
        recusaAbertura(QStringLiteral("o cliente %1 não existe.").arg(c.iCliente));
    if (c.iAtendimentoTipo == 2) {
        if (r.value(0, 0).toInt() != 1)
            recusaAbertura(QStringLiteral("o cliente %1 não é cliente de um parceiro.").arg(c.iCliente));
        return;
    }
    const int regime = r.value(0, 1).toInt();
    if (c.iAtendimentoTipo != regime)
        recusaAbertura(QStringLiteral("o tipo de atendimento do comando (%1) não é o do cliente (%2).")
                           .arg(c.iAtendimentoTipo)
                           .arg(regime));
}

// The exams left to the cash desk (Pgto 1) carry what the desk charges, with
// the cost of the attendance's company. The table price is the client's
// price table's (table 1 without one, or when it lacks the exam), else the
// exam's own sale value of the company. A contract attendance of kinds 2 to
// 6 charges what its contract says, as the convocation prices it: the
// clinical exam (2 to 7) by the contract's value of the kind when it is
// charged per attendance or apart (the medical services' value next),
// nothing when the contract covers it; another exam by the contract's value
// of the exam and kind when the contract does not cover it, else nothing.
// Any other attendance (walk-in, kinds 7 and 8) charges the table price.
void pValoresCaixa(QSqlDatabase& db, const ComandoAbertura& c)
{
    const auto porTipo = [](const QString& prefixo) {
        return QStringLiteral("CASE A.Tipo_Exame WHEN 2 THEN %1Adm WHEN 3 THEN %1Per WHEN 4 THEN %1Ret"
                              " WHEN 5 THEN %1Mud WHEN 6 THEN %1Dem END")
            .arg(prefixo);
    };
    const QString tabela = QStringLiteral(
        "COALESCE(NULLIF(TPPC.Vlr_Venda, 0), NULLIF(TPPP.Vlr_Venda, 0), PE.Vlr_Venda)");
    const QString contrato =
        QStringLiteral("CASE WHEN AE.ID_Exame <= 7 THEN"
                       " CASE WHEN CC.Cobr_ServMed = 1 THEN COALESCE(NULLIF(%1, 0), %3)"
                       " WHEN %2 = 0 THEN COALESCE(NULLIF(%1, 0), NULLIF(CC.Vlr_ServMed, 0), %3) ELSE 0 END"
                       " ELSE CASE WHEN %4 = 1 OR %5 = 1 THEN COALESCE(NULLIF(%6, 0), %3) ELSE 0 END END")
            .arg(porTipo(QStringLiteral("CC.Vlr_ExMed")), porTipo(QStringLiteral("CC.Cobr_ExMed")), tabela,
                 porTipo(QStringLiteral("CC.Cob_ExCompl")), porTipo(QStringLiteral("CCEC.Cob_ExCompl")),
                 porTipo(QStringLiteral("CCEC.Vlr_ExCompl")));
    pgExec(db,
           QStringLiteral("WITH P AS (SELECT AE.ID_Exame,"
                          " CASE WHEN A.Atendimento = 0 AND CC.ID_Contrato IS NOT NULL AND A.Tipo_Exame BETWEEN 2 AND 6"
                          " THEN %1 ELSE %2 END AS Vlr_Exame, PE.Vlr_Custo"
                          " FROM Atend_Exames AE INNER JOIN Atendimentos A ON A.ID_Atendimento = AE.ID_Atendimento"
                          " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = A.ID_Cliente"
                          " LEFT JOIN Cli_Contratos CC ON CC.ID_Contrato = $2"
                          " LEFT JOIN Cli_ContrExCompl CCEC ON CCEC.ID_Contrato = CC.ID_Contrato"
                          " AND CCEC.ID_Exame = AE.ID_Exame"
                          " LEFT JOIN Tab_PrecosProd TPPC ON TPPC.ID_Empresa = A.ID_Empresa"
                          " AND TPPC.ID_TabPreco = NULLIF(CA.ID_TabPreco, 0) AND TPPC.ID_Produto = AE.ID_Exame"
                          " LEFT JOIN Tab_PrecosProd TPPP ON TPPP.ID_Empresa = A.ID_Empresa AND TPPP.ID_TabPreco = 1"
                          " AND TPPP.ID_Produto = AE.ID_Exame"
                          " LEFT JOIN Prod_Emp PE ON PE.ID_Empresa = A.ID_Empresa AND PE.ID_Produto = AE.ID_Exame"
                          " WHERE AE.ID_Atendimento = $1 AND AE.Pgto = 1)"
                          " UPDATE Atend_Exames AE SET Vlr_Exame = P.Vlr_Exame, Vlr_Custo = P.Vlr_Custo FROM P"
                          " WHERE AE.ID_Atendimento = $1 AND AE.ID_Exame = P.ID_Exame")
               .arg(contrato, tabela),
           {c.iAtendimento, c.iContrato > 0 ? QVariant(c.iContrato) : QVariant()});
}

// A contract attendance opened at the reception whose contract is invoiced
// ("Atendimento na Recepção": Pgto 1 "Faturamento") does not go to the cash
// desk: its exams are invoiced.
bool fContratoFaturado(QSqlDatabase& db, const ComandoAbertura& c)
{
    if (c.iAtendimentoTipo != 0 || c.iContrato <= 0)
        return false;
    const PgResult r = pgExec(db, QStringLiteral("SELECT COALESCE(Pgto, 1) FROM Cli_Contratos WHERE ID_Contrato = $1"),
                              {c.iContrato});
    return r.rowCount() > 0 && r.value(0, 0).toInt() == 1;
}

// A contract attendance of kinds 2 to 6 is refused while the employee has
// another open attendance at the client. The employee's link row is locked
// first, so that two workstations opening at once are served one after the
// other, and the second sees the first one's attendance.
void pRecusaOutroAberto(QSqlDatabase& db, const ComandoAbertura& c)
{
    if (c.iAtendimentoTipo != 0 || c.iTipoExame >= 7)
        return;
    pgExec(db,
           QStringLiteral("SELECT 1 FROM Cli_Funcionarios WHERE ID_Cliente = $1 AND ID_Funcionario = $2"
                          " FOR NO KEY UPDATE"),
           {c.iCliente, c.iFuncionario});
    const PgResult aberto = pgExec(db,
                                   QStringLiteral("SELECT ID_Atendimento FROM Atendimentos WHERE ID_Cliente = $1"
                                                  " AND ID_Funcionario = $2 AND Status = 0 AND ID_Atendimento <> $3"
                                                  " ORDER BY ID_Atendimento LIMIT 1"),
                                   {c.iCliente, c.iFuncionario, c.iAtendimento});
    if (aberto.rowCount() > 0)
        raiseUserMessage(QStringLiteral("Existe atendimento em aberto. Atendimento nº: %1").arg(aberto.text(0, 0)));
}

// The exam rows the attendance starts with take the values the attendance
// record gives an exam it adds: $1 the attendance, $2 the payment, $3 the
// PPP and annual report flags, $4 the unit's kind, $5 the unit, $6 eSocial,
// $7 the user; the source's own values follow from $8. The map's exams take
// its certificate, PPP, annual report and requirement flags.
const QString kInsereExames = QStringLiteral(
    "INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, DscExame, procRealizado, Resultado, Status, Pgto,"
    " Cobrado, Estavel, Ocupacional, ASO, PPP, Rel_Anual, DeveLaudo, Exigencia, Realizacao, indRecusa, eSocial,"
    " Tipo_UnidAtend, ID_UnidAtend, Orig_Registro, ID_Usu_Cad)"
    " SELECT $1, P.ID_Produto, P.Descricao, P.procRealizado, 0, 0, $2, 1, 0, 0, %1, %2, %3, 1, %4, 0, 1, $6, $4, $5,"
    " 0, $7 %5");

QList<QVariant> valoresExame(const ComandoAbertura& c, const AtendimentoGravado& g, int iUsuario, bool bFaturado)
{
    const int pgto = c.iOrigem == 1 || c.iAtendimentoTipo >= 2 || bFaturado ? 2 : 1;
    const int ppp = c.iTipoExame == 7 ? 1 : 0;
    return {c.iAtendimento, pgto, ppp, g.tipoUnidAtend, g.unidAtend, c.ieSocial, iUsuario};
}

// What the opening knows of the employee and of his earlier exams at the
// client, for the exams his attendance takes.
struct HistoricoExames {
    QDate hoje;
    std::optional<int> idade;
    int valExCompl = 0; // days before expiry at which an exam falls due
    // The last result of each exam family: every kind below dismissal, and
    // as the convocation counts it (return to work left out on request).
    QHash<int, UltimoExame> ultimos, ultimosPeriodico;
    bool demissaoNaValidade = false;
};

std::optional<int> inteiroOpcional(const PgResult& r, int linha, int coluna)
{
    if (r.isNull(linha, coluna))
        return std::nullopt;
    return r.value(linha, coluna).toInt();
}

// The employee's earlier results at the client, the installation's settings
// and today's date on the server.
HistoricoExames historicoExames(QSqlDatabase& db, const ComandoAbertura& c, const QDate& nascimento)
{
    HistoricoExames h;
    h.hoje = pgExec(db, QStringLiteral("SELECT CURRENT_DATE")).value(0, 0).toDate();
    h.idade = fIdadeCompleta(nascimento, h.hoje);
    const PgResult cfg = pgExec(db,
                                QStringLiteral("SELECT COALESCE(Val_ExCompl, 0), COALESCE(RetTrabConvoca, 0)"
                                               " FROM Vemo_Cfg WHERE ID_Empresa = 1"));
    const bool semRetorno = cfg.rowCount() > 0 && cfg.value(0, 1).toInt() == 1;
    h.valExCompl = cfg.rowCount() > 0 ? cfg.value(0, 0).toInt() : 0;
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT AE.ID_Exame, AE.Dta_Exame, AE.Validade, A.Tipo_Exame, AE.Resultado"
                                             " FROM Atend_Exames AE INNER JOIN Atendimentos A"
                                             " ON A.ID_Atendimento = AE.ID_Atendimento"
                                             " WHERE A.ID_Cliente = $1 AND A.ID_Funcionario = $2"
                                             " AND A.ID_Atendimento <> $3 AND A.Tipo_Exame < 6 AND AE.Resultado > 1"
                                             " AND AE.Dta_Exame IS NOT NULL"
                                             " ORDER BY AE.Dta_Exame DESC, A.ID_Atendimento DESC"),
                              {c.iCliente, c.iFuncionario, c.iAtendimento});
    for (int i = 0; i < r.rowCount(); ++i) {
        const int familia = fFamiliaExame(r.value(i, 0).toInt());
        const int tipo = r.value(i, 3).toInt();
        const UltimoExame u{r.value(i, 1).toDate(), inteiroOpcional(r, i, 2), tipo};
        if (!h.ultimos.contains(familia) && fContaComoUltimoExame(tipo, r.value(i, 4).toInt(), false))
            h.ultimos.insert(familia, u);
        if (!h.ultimosPeriodico.contains(familia) && fContaComoUltimoExame(tipo, r.value(i, 4).toInt(), semRetorno))
            h.ultimosPeriodico.insert(familia, u);
    }
    return h;
}

std::optional<UltimoExame> ultimoDe(const QHash<int, UltimoExame>& ultimos, int familia)
{
    const auto u = ultimos.constFind(familia);
    return u == ultimos.constEnd() ? std::nullopt : std::optional<UltimoExame>(*u);
}

// A dismissal inside the validity of the last clinical exam, as the map's
// clinical exam (exam 1) of the position sets it; the risk degree's days
// are the client's main activity's.
bool fDemissaoNaValidadeMapa(QSqlDatabase& db, const ComandoAbertura& c, const HistoricoExames& h)
{
    if (c.iTipoExame != 6 || c.iMapRisco <= 0 || c.iLotacao <= 0 || c.iCargo <= 0)
        return false;
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ME.Tipo_ValAdmDem, ME.Val_AdmDem, GR.Val_AdmDem, ME.Tipo_ValPerDem,"
                                             " ME.Val_PerDem, GR.Val_PerDem FROM Cli_MRExames ME"
                                             " LEFT JOIN Pess_Juridica PJ ON PJ.ID_Pessoa = $4"
                                             " LEFT JOIN CNAE CN ON CN.ID_CNAE = PJ.ID_CNAE"
                                             " LEFT JOIN GR_Cfg GR ON GR.Grau_Risco = CN.Grau_Risco"
                                             " WHERE ME.ID_MapRisco = $1 AND ME.ID_Lotacao = $2 AND ME.ID_Cargo = $3"
                                             " AND ME.ID_Exame = 1 AND %1")
                                  .arg(fExameEmVigencia(QStringLiteral("ME"))),
                              {c.iMapRisco, c.iLotacao, c.iCargo, c.iCliente});
    if (r.rowCount() == 0)
        return false;
    const ValidadeDemissao v{inteiroOpcional(r, 0, 0), inteiroOpcional(r, 0, 1), inteiroOpcional(r, 0, 2),
                             inteiroOpcional(r, 0, 3), inteiroOpcional(r, 0, 4), inteiroOpcional(r, 0, 5)};
    return fDemissaoNaValidade(ultimoDe(h.ultimos, 1), v, h.hoje);
}

// The medical exam of the kind (product 2 to 7), unless the attendance is
// one without it or a dismissal inside the validity of the last one.
void pExameMedico(QSqlDatabase& db, const ComandoAbertura& c, const QList<QVariant>& valores,
                  const HistoricoExames& h)
{
    if (c.bSemExameMedico || h.demissaoNaValidade)
        return;
    const PgResult r = pgExec(db,
                              kInsereExames.arg(QStringLiteral("0"), QStringLiteral("$3"), QStringLiteral("$3"),
                                                QStringLiteral("0"),
                                                QStringLiteral("FROM Produtos P WHERE P.ID_Produto = $8")),
                              valores + QList<QVariant>{c.iTipoExame});
    if (r.affectedRows() == 0)
        recusaAbertura(QStringLiteral("o exame médico (produto %1) não está cadastrado. Consulte o Suporte Técnico.")
                           .arg(c.iTipoExame));
}

// The exams the risk map asks of the position in that environment for the
// kind (active in the PCMSO in force; a product of the employee's sex or of
// both), other than the system's own, that the attendance takes by the
// exams' rules (fExameNoAtendimento).
void pExamesMapa(QSqlDatabase& db, const ComandoAbertura& c, const QList<QVariant>& valores, int iSexo,
                 const HistoricoExames& h)
{
    if (c.iMapRisco <= 0 || c.iLotacao <= 0 || c.iCargo <= 0 || c.iTipoExame > 6)
        return;
    // The position's exams of the kind, its values from $p on.
    const auto pedidos = [&c](int p) {
        return QStringLiteral(" FROM Cli_MRExames ME INNER JOIN Produtos P ON P.ID_Produto = ME.ID_Exame"
                              " WHERE ME.ID_MapRisco = $%1 AND ME.ID_Lotacao = $%2 AND ME.ID_Cargo = $%3"
                              " AND ME.%5 = 0 AND %6 AND ME.ID_Exame > 7 AND P.Sexo IN (2, $%4)")
            .arg(p)
            .arg(p + 1)
            .arg(p + 2)
            .arg(p + 3)
            .arg(colunaTipoExame(c.iTipoExame), fExameEmVigencia(QStringLiteral("ME")));
    };
    const QList<QVariant> posicao{c.iMapRisco, c.iLotacao, c.iCargo, iSexo};
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ME.ID_Exame, ME.Tipo_Convocacao, ME.LimIdade1, ME.Tipo_LimIdade1,"
                                             " ME.RepIdade1, ME.LimIdade2, ME.RepLimInfIdade2, ME.RepLimSupIdade2,"
                                             " ME.LimInfIdade3, ME.RepLimInfIdade3, ME.RepLimInterIdade3, ME.LimSupIdade3,"
                                             " ME.RepLimSupIdade3, COALESCE(ME.Obrig_Dem, P.Obrig_Dem, 1),"
                                             " ME.RepAposAdmissao")
                                  + pedidos(1) + QStringLiteral(" ORDER BY ME.ID_Exame"),
                              posicao);
    const QHash<int, UltimoExame>& ultimos = c.iTipoExame == 3 ? h.ultimosPeriodico : h.ultimos;
    for (int i = 0; i < r.rowCount(); ++i) {
        ExameDoAtendimento e;
        if (!r.isNull(i, 1)) {
            RegraConvocacao regra;
            regra.iTipo = r.value(i, 1).toInt();
            std::optional<int>* colunas[] = {&regra.LimIdade1,       &regra.Tipo_LimIdade1,    &regra.RepIdade1,
                                             &regra.LimIdade2,       &regra.RepLimInfIdade2,   &regra.RepLimSupIdade2,
                                             &regra.LimInfIdade3,    &regra.RepLimInfIdade3,   &regra.RepLimInterIdade3,
                                             &regra.LimSupIdade3,    &regra.RepLimSupIdade3};
            for (int k = 0; k < int(std::size(colunas)); ++k)
                *colunas[k] = inteiroOpcional(r, i, k + 2);
            regra.RepAposAdmissao = inteiroOpcional(r, i, 14);
            e.Regra = regra;
        }
        e.bObrigDem = r.value(i, 13).toInt() == 0;
        const int exame = r.value(i, 0).toInt();
        if (!fExameNoAtendimento(c.iTipoExame, e, h.idade, ultimoDe(ultimos, fFamiliaExame(exame)), h.valExCompl,
                                 h.hoje, h.demissaoNaValidade))
            continue;
        pgExec(db,
               kInsereExames.arg(QStringLiteral("COALESCE(ME.ASO, 0)"), QStringLiteral("COALESCE(ME.PPP, $3)"),
                                 QStringLiteral("COALESCE(ME.Rel_Anual, $3)"), QStringLiteral("COALESCE(ME.Exigencia, 0)"),
                                 pedidos(8)
                                     + QStringLiteral(" AND ME.ID_Exame = $12 AND NOT EXISTS (SELECT 1 FROM Atend_Exames AE"
                                                      " WHERE AE.ID_Atendimento = $1 AND AE.ID_Exame = ME.ID_Exame)")),
               valores + posicao + QList<QVariant>{exame});
    }
}

// The risk factors of the map at the environment and position: each agent's
// row of its latest survey in force (the initial one or an addendum in
// force: a draft changes nothing until it is in force) that is not
// finished, unless that row deactivates it; with the map's certificate flag.
void pRiscosMapa(QSqlDatabase& db, const ComandoAbertura& c)
{
    if (c.iMapRisco <= 0 || c.iLotacao <= 0 || c.iCargo <= 0)
        return;
    pgExec(db,
           QStringLiteral("INSERT INTO Atend_Riscos (ID_Atendimento, ID_Agente, ID_Risco, codFatRisR, codFatRisA, ASO)"
                          " SELECT $1, R.ID_Agente, R.ID_Risco, RG.codFatRis, AG.codFatRis, COALESCE(R.ASO, 0)"
                          " FROM (SELECT DISTINCT ON (MR.ID_Agente) MR.ID_Agente, MR.ID_Risco, MR.ASO, MR.Opc_Adendo,"
                          " MR.ID_AdendoSeq FROM Cli_MRRiscos MR WHERE MR.ID_MapRisco = $2 AND MR.ID_Lotacao = $3"
                          " AND MR.ID_Cargo = $4 AND %1 ORDER BY MR.ID_Agente, MR.ID_Levantamento DESC) R"
                          " LEFT JOIN Riscos RG ON RG.ID_Risco = R.ID_Risco"
                          " LEFT JOIN Agentes AG ON AG.ID_Agente = R.ID_Agente"
                          // A deactivation by an addendum still being drafted does not count yet.
                          " WHERE R.Opc_Adendo = 0 OR EXISTS (SELECT 1 FROM Cli_MRAdendos D WHERE D.ID_MapRisco = $2"
                          " AND D.ID_Adendo = R.ID_AdendoSeq AND D.Status <> 1)")
               .arg(fRiscoAtivoNoMapa(QStringLiteral("MR"))),
           {c.iAtendimento, c.iMapRisco, c.iLotacao, c.iCargo});
}

// Answers "no" to the questionnaire's active items, in its order, as rows
// of the table (Pront_Anamnese, Atend_ExFisAnam, Atend_AudioAnam) under the
// key columns and their values; with a kind (above 0) only the items asked
// in that kind and of the sex or of both.
void pRespondeQuestionario(QSqlDatabase& db, const QString& sTabela, const QStringList& Chaves,
                           const QList<QVariant>& ValoresChave, int iQuestionario, int iTipoExame, int iSexo)
{
    QList<QVariant> valores = ValoresChave;
    QStringList marcas;
    for (int i = 1; i <= ValoresChave.size(); ++i)
        marcas << QStringLiteral("$%1").arg(i);
    valores << iQuestionario;
    const QString questionario = QStringLiteral("$%1").arg(valores.size());
    QString filtro;
    if (iTipoExame > 0) {
        valores << iSexo;
        filtro = QStringLiteral(" AND G.%1 = 0 AND I.%1 = 0 AND PG.Sexo IN (2, $%2) AND PA.Sexo IN (2, $%2)")
                     .arg(colunaTipoExame(iTipoExame))
                     .arg(valores.size());
    }
    pgExec(db,
           QStringLiteral("INSERT INTO %1 (%2, ID_PergGrupo, ID_Pergunta, Resposta, Pos_Grup, Pos_Perg)"
                          " SELECT %3, I.ID_PergGrupo, I.ID_Pergunta, 1, G.Posicao, I.Posicao FROM Cfg_AnamItens I"
                          " INNER JOIN Cfg_AnamGrupos G ON G.ID_AnamCFG = I.ID_AnamCFG"
                          " AND G.ID_PergGrupo = I.ID_PergGrupo"
                          " INNER JOIN Perg_Grupos PG ON PG.ID_PergGrupo = I.ID_PergGrupo"
                          " INNER JOIN Perg_Anamnese PA ON PA.ID_Pergunta = I.ID_Pergunta"
                          " WHERE I.ID_AnamCFG = %4 AND I.Status = 0 AND G.Status = 0 AND PG.Status = 0"
                          " AND PA.Status = 0%5")
               .arg(sTabela, Chaves.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")), questionario,
                    filtro),
           valores);
}

// The employee's medical record with the client, when he has none yet: made
// by this attendance, with a "no" answer to every item of the record's
// questionnaire.
void pProntuario(QSqlDatabase& db, const ComandoAbertura& c, int iUsuario)
{
    if (existe(db, QStringLiteral("SELECT 1 FROM Prontuarios WHERE ID_Cliente = $1 AND ID_Funcionario = $2"),
               {c.iCliente, c.iFuncionario}))
        return;
    const int id = fNovoID(db, 0, QStringLiteral("ID_Prontuario"));
    const QVariant questionario = c.iAnamProntuario > 0 ? QVariant(c.iAnamProntuario) : QVariant();
    // Another workstation's attendance may have made it meanwhile: that one stays.
    const PgResult novo = pgExec(db,
                                 QStringLiteral("INSERT INTO Prontuarios (ID_Prontuario, ID_Cliente, ID_Funcionario,"
                                                " ID_Atendimento, ID_AnamCFG, ID_Usu_Cad) VALUES ($1, $2, $3, $4, $5, $6)"
                                                " ON CONFLICT (ID_Cliente, ID_Funcionario) DO NOTHING"),
                                 {id, c.iCliente, c.iFuncionario, c.iAtendimento, questionario, iUsuario});
    if (novo.affectedRows() > 0 && c.iAnamProntuario > 0)
        pRespondeQuestionario(db, QStringLiteral("Pront_Anamnese"), {QStringLiteral("ID_Prontuario")}, {id},
                              c.iAnamProntuario, 0, 2);
}

// The physical examination's questionnaire of the kind and the employee's
// sex, every item answered "no".
void pAnamneseExFisico(QSqlDatabase& db, const ComandoAbertura& c, int iSexo)
{
    if (c.iAnamExFisico > 0)
        pRespondeQuestionario(db, QStringLiteral("Atend_ExFisAnam"), {QStringLiteral("ID_Atendimento")}, {c.iAtendimento},
                              c.iAnamExFisico, c.iTipoExame, iSexo);
}

// An occupation recorded before the PCMSO of its site comes with the
// occupation pair and without a map: the attendance takes the map in force
// of the site (of the client at the head office), where its workplace and
// position must be; else the exams and risks it takes cannot be known.
int fMapaDaOcupacao(QSqlDatabase& db, const ComandoAbertura& c)
{
    if (c.iMapRisco > 0 || (c.iAdmissao <= 0 && c.iOcupacao <= 0))
        return c.iMapRisco;
    const PgResult r = c.iLocal > 0
        ? pgExec(db, QStringLiteral("SELECT ID_MapRisco FROM Cli_LotaSub WHERE ID_Lotacao = $1"), {c.iLocal})
        : pgExec(db, QStringLiteral("SELECT ID_MapRisco FROM Cli_AD WHERE ID_Cliente = $1"), {c.iCliente});
    const int mapa = r.rowCount() > 0 && !r.isNull(0, 0) ? r.value(0, 0).toInt() : 0;
    if (mapa <= 0 || c.iLotacao <= 0 || c.iCargo <= 0
        || !existe(db,
                   QStringLiteral("SELECT 1 FROM Cli_MRCargos WHERE ID_MapRisco = $1 AND ID_Lotacao = $2"
                                  " AND ID_Cargo = $3"),
                   {mapa, c.iLotacao, c.iCargo}))
        raiseUserMessage(QStringLiteral(
            "Não é possível saber os exames e os riscos deste atendimento: a ocupação do funcionário foi registrada"
            " antes do PCMSO do estabelecimento, e o seu ambiente de trabalho e cargo não estão no PCMSO em vigência."
            " Corrija a ocupação no Registro de Admissão e abra o atendimento novamente."));
    pgExec(db, QStringLiteral("UPDATE Atendimentos SET ID_MapRisco = $2 WHERE ID_Atendimento = $1"),
           {c.iAtendimento, mapa});
    return mapa;
}

// The reception opened the attendance of a patient booked for that day at
// that unit: the booking leaves "Agendado" (0) for "Aguardando" (1), the
// patient now waiting to be seen. A booking in any other state stays. The
// attendance takes the booked doctor (the earliest booking's, when there are
// two) unless the reception named one: it is in that doctor's queue.
void pAgendamentoAguardando(QSqlDatabase& db, const ComandoAbertura& c)
{
    if (c.iOrigem != 0)
        return;
    pgExec(db,
           QStringLiteral("WITH Aguardando AS (UPDATE Agendamento SET Status = 1 WHERE ID_Cliente = $1"
                          " AND ID_Funcionario = $2 AND ID_UnidAtend = $3 AND Tipo_Agendamento = 0 AND Status = 0"
                          " AND Dta_Agendamento = (SELECT COALESCE(A.Dta_Cad, CURRENT_DATE) FROM Atendimentos A"
                          " WHERE A.ID_Atendimento = $4) RETURNING ID_Medico, Hora_IniAgendamento, ID_Agendamento)"
                          " UPDATE Atendimentos SET ID_Medico = (SELECT G.ID_Medico FROM Aguardando G"
                          " WHERE COALESCE(G.ID_Medico, 0) > 0 ORDER BY G.Hora_IniAgendamento, G.ID_Agendamento LIMIT 1)"
                          " WHERE ID_Atendimento = $4 AND COALESCE(ID_Medico, 0) = 0"
                          " AND EXISTS (SELECT 1 FROM Aguardando G WHERE COALESCE(G.ID_Medico, 0) > 0)"),
           {c.iCliente, c.iFuncionario, c.iUnidAtend, c.iAtendimento});
}

// Whether the delta changes a column (an inserted row: sets it).
bool alteraColuna(const LinhaDelta& l, const char* campo)
{
    if (!l.tem(campo))
        return false;
    if (l.estado() == RowState::Inserted)
        return !vazio(l.novo(campo));
    return l.alterado(campo);
}

void pExclusao(Session& s, const QVariant& ownerData, const LinhaDelta& l)
{
    const int id = l.chave("ID_Atendimento").toInt();
    const std::optional<int> comando = fLeComandoExclusao(ownerData.isNull() ? QString() : ownerData.toString());
    if (!comando || *comando != id)
        recusaExclusao(QStringLiteral("um atendimento só é excluído com o comando que o nomeia (E%1;).").arg(id));
    QSqlDatabase& db = s.database();
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT Status, ID_Cliente, ID_Funcionario, ID_Empresa FROM Atendimentos"
                                             " WHERE ID_Atendimento = $1 FOR UPDATE"),
                              {id});
    if (r.rowCount() == 0)
        recusaExclusao(QStringLiteral("o atendimento %1 não existe.").arg(id));
    checkCompanyAccess(s, {r.isNull(0, 3) ? 0 : r.value(0, 3).toLongLong()});
    if (r.value(0, 0).toInt() != 0)
        raiseUserMessage(kMsgConcluido);
    if (existe(db, QStringLiteral("SELECT 1 FROM Guia_Enc WHERE ID_Atendimento = $1"), {id}))
        raiseUserMessage(QStringLiteral("Exclusão não permitida: este atendimento possui guias de encaminhamento."
                                        " Exclua-as antes de excluir o atendimento."));
    // A charged exam is part of the client's bill: it keeps its attendance.
    if (existe(db, QStringLiteral("SELECT 1 FROM Atend_Exames WHERE ID_Atendimento = $1 AND Cobrado = 0"), {id}))
        raiseUserMessage(QStringLiteral("Exclusão não permitida: este atendimento possui procedimento já cobrado."));
    pExcluiEventosRegistro(s, QStringLiteral("Atendimentos"), id);
    // The medical record this attendance made goes with it while no other
    // attendance of the employee at the client uses it.
    pgExec(db,
           QStringLiteral("DELETE FROM Prontuarios P WHERE P.ID_Atendimento = $1 AND NOT EXISTS (SELECT 1"
                          " FROM Atendimentos A WHERE A.ID_Cliente = P.ID_Cliente AND A.ID_Funcionario = P.ID_Funcionario"
                          " AND A.ID_Atendimento <> $1)"),
           {id});
}

// An exam's command (the insert's "I", the unit's "V"): its values are the
// row's and the stored attendance's, which is open. With bAppVazio an empty
// App is not compared (the rows of the consulting room and of the exam
// results carry none).
void confereComandoExame(Session& s, const ComandoExame& c, const LinhaDelta& l, Recusa recusa, const char* sOnde,
                         bool bAppVazio)
{
    const auto confereLinha = [&](const QString& sNome, int iComando, const char* campo) {
        confere(sNome, iComando, l.valor(campo), false, recusa, sOnde);
    };
    confereLinha(QStringLiteral("o atendimento"), c.iAtendimento, "ID_Atendimento");
    confereLinha(QStringLiteral("o exame"), c.iExame, "ID_Exame");
    confereLinha(QStringLiteral("o tipo de unidade"), c.iTipoUnidAtend, "Tipo_UnidAtend");
    confereLinha(QStringLiteral("a unidade de atendimento"), c.iUnidAtend, "ID_UnidAtend");

    const AtendimentoGravado g = atendimentoGravado(s.database(), c.iAtendimento);
    if (!g.existe)
        recusa(QStringLiteral("o atendimento %1 não existe.").arg(c.iAtendimento));
    checkCompanyAccess(s, {c.iEmpresa, g.empresa.toLongLong()});
    const struct {
        const char* nome;
        int comando;
        const QVariant& gravado;
    } valores[] = {
        {"a aplicação", c.iApp, g.app},
        {"a empresa", c.iEmpresa, g.empresa},
        {"a prestadora", c.iPrestadora, g.prestadora},
        {"o cliente", c.iCliente, g.cliente},
        {"o estabelecimento", c.iLocal, g.local},
        {"o funcionário", c.iFuncionario, g.funcionario},
        {"o tipo de exame", c.iTipoExame, g.tipoExame},
        {"a origem", c.iOrigem, g.origem},
        {"o tipo de atendimento", c.iAtendimentoTipo, g.atendimento},
    };
    for (const auto& v : valores) {
        if (bAppVazio && &v == &valores[0] && v.comando < 0)
            continue;
        confere(QString::fromUtf8(v.nome), v.comando, v.gravado, false, recusa);
    }
    if (g.status.toInt() != 0)
        raiseUserMessage(kMsgConcluido);
}

// A new exam: the insert's command describes it.
void pInclusaoExame(Session& s, const QVariant& ownerData, const LinhaDelta& l)
{
    const int exame = l.inteiro("ID_Exame");
    if (exame <= 7)
        raiseUserMessage(QStringLiteral("Os exames médicos são lançados pelo sistema na abertura do atendimento e não"
                                        " podem ser incluídos. Inclua somente os demais procedimentos."));
    const std::optional<ComandoExame> comando =
        fLeComandoExame(ownerData.isNull() ? QString() : ownerData.toString());
    if (!comando)
        recusaExame(QStringLiteral("um procedimento só é incluído com o comando que o descreve (I e 13 valores)."));
    confereComandoExame(s, *comando, l, recusaExame, "do procedimento incluído", false);
}

// A changed exam with the unit's command: the command describes the row as
// changed.
void pAlteracaoUnidade(Session& s, const ComandoExame& c, const LinhaDelta& l)
{
    confereComandoExame(s, c, l, recusaUnidade, "do procedimento alterado", true);
}

// A deleted exam is judged as stored, with its attendance's S-2221 event.
void pExclusaoExame(Session& s, const LinhaDelta& l)
{
    const PgResult r = pgExec(s.database(),
                              QStringLiteral("SELECT AE.Cobrado, AE.ID_Exame, A.ID_EvS2221, A.ID_Empresa FROM Atend_Exames AE"
                                             " INNER JOIN Atendimentos A ON A.ID_Atendimento = AE.ID_Atendimento"
                                             " WHERE AE.ID_Atendimento = $1 AND AE.ID_Exame = $2 FOR UPDATE OF AE"),
                              {l.chave("ID_Atendimento"), l.chave("ID_Exame")});
    if (r.rowCount() == 0)
        return; // the delete finds no row and says so
    checkCompanyAccess(s, {r.isNull(0, 3) ? 0 : r.value(0, 3).toLongLong()});
    const QString recusa = fRecusaExclusaoExame(r.value(0, 0).toInt(), r.value(0, 1).toInt(),
                                                r.isNull(0, 2) ? 0 : r.value(0, 2).toInt());
    if (!recusa.isEmpty())
        raiseUserMessage(recusa);
}

QDate dataDe(const QVariant& v)
{
    return vazio(v) ? QDate() : v.toDate();
}

QString textoData(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("vazia");
}

// A changed status must start from the one stored: a client that read the
// row before another workstation concluded or reopened it is told so, and
// nothing is written.
void pConfereStatusGravado(Session& s, const LinhaDelta& l)
{
    const PgResult r = pgExec(s.database(),
                              QStringLiteral("SELECT Status FROM Atendimentos WHERE ID_Atendimento = $1 FOR UPDATE"),
                              {l.chave("ID_Atendimento")});
    if (r.rowCount() == 0)
        return; // the update finds no row and says so
    if (r.value(0, 0).toInt() != l.chave("Status").toInt())
        raiseUserMessage(fMsgRegistroAlterado());
}

// The certificate's date is written by the release, which concludes the
// attendance: an open attendance (included, or stored open and left open)
// takes none. A reopening has its own checks.
void pConfereAtestadoEmAberto(Session& s, const LinhaDelta& l)
{
    if (!alteraColuna(l, "Dta_Atestado") || vazio(l.valor("Dta_Atestado")) || l.inteiro("Status") != 0)
        return;
    if (l.estado() == RowState::Modified) {
        const PgResult r = pgExec(s.database(),
                                  QStringLiteral("SELECT Status FROM Atendimentos WHERE ID_Atendimento = $1"),
                                  {l.chave("ID_Atendimento")});
        if (r.rowCount() == 0 || r.value(0, 0).toInt() != 0)
            return; // no row (the update says so), or a reopening
    }
    raiseUserMessage(kMsgAtestadoEmAberto);
}

// A released attendance's row (stored, locked) changes only by what the
// release dialog does to it: withdrawing the release (the status back to
// open), recording or removing the dismissal date; the eSocial events'
// columns take only what their own apply already linked.
void pConfereLiberado(Session& s, const LinhaDelta& l)
{
    const int id = l.chave("ID_Atendimento").toInt();
    const PgResult r = pgExec(s.database(),
                              QStringLiteral("SELECT Status, Tipo_Exame, ID_EvS2220, ID_EvS2221 FROM Atendimentos"
                                             " WHERE ID_Atendimento = $1 FOR UPDATE"),
                              {id});
    if (r.rowCount() == 0 || !liberado(r.value(0, 0), r.value(0, 1)))
        return;
    if (alteraColuna(l, "Status") && l.inteiro("Status", -1) == 0)
        return;
    for (const QString& campo : l.alterados()) {
        if (campo.compare(QStringLiteral("Dta_Demissao"), Qt::CaseInsensitive) == 0)
            continue;
        const int evento = campo.compare(QStringLiteral("ID_EvS2220"), Qt::CaseInsensitive) == 0   ? 2
                           : campo.compare(QStringLiteral("ID_EvS2221"), Qt::CaseInsensitive) == 0 ? 3
                                                                                                   : -1;
        const QVariant novo = l.valor(campo.toLatin1().constData());
        if (evento > 0 && !vazio(novo) && !r.isNull(0, evento) && r.value(0, evento).toInt() == novo.toInt())
            continue;
        raiseUserMessage(kMsgLiberado.arg(id));
    }
}

// The row as this apply leaves it must be what the operation says: a
// release concludes an attendance found "Apto" with the dates of the
// command; a withdrawal reopens it without certificate date (a dismissal
// exam without dismissal date); a dismissal writes the command's date, its
// withdrawal clears it.
void pConfereLinhaLiberacao(const ComandoLiberacao& c, const LinhaDelta& l)
{
    const auto data = [&l](const char* campo) { return dataDe(l.valor(campo)); };
    const auto confereData = [&data](const char* campo, const QDate& esperada, const char* nome) {
        if (data(campo) != esperada)
            recusaLiberacao(QStringLiteral("a %1 do comando (%2) não é a do atendimento gravado (%3).")
                                .arg(QString::fromUtf8(nome), textoData(esperada), textoData(data(campo))));
    };
    switch (c.iOperacao) {
    case 0:
        if (l.inteiro("Status") != 1)
            recusaLiberacao(QStringLiteral("o atendimento liberado com o comando é gravado concluído."));
        if (l.inteiro("Resultado") != 0)
            recusaLiberacao(QStringLiteral("somente o atestado \"Apto\" é liberado com o comando."));
        if (c.iTipoExame == 6)
            confereData("Dta_Demissao", c.dDemissao, "data de demissão");
        else
            confereData("Dta_Inicio", c.dInicio, "data de início");
        break;
    case 1:
        if (l.inteiro("Status") != 0 || data("Dta_Atestado").isValid())
            recusaLiberacao(QStringLiteral("o atendimento é gravado em aberto e sem a data do atestado."));
        if (c.iTipoExame == 6)
            confereData("Dta_Demissao", QDate(), "data de demissão");
        break;
    case 2:
        confereData("Dta_Demissao", c.dDemissao, "data de demissão");
        break;
    default:
        confereData("Dta_Demissao", QDate(), "data de demissão");
        break;
    }
}

// The release command with the attendance's changed row: the release right,
// the stored row (locked) in the status the operation starts from and with
// the command's ids, the row written as the operation says; then the
// admission dismissed or reactivated when the operation does so.
void pLiberacao(Session& s, const ComandoLiberacao& c, const LinhaDelta& l)
{
    const int id = l.chave("ID_Atendimento").toInt();
    if (c.iAtendimento != id)
        recusaLiberacao(QStringLiteral("o comando é do atendimento %1, não do atendimento %2 gravado.")
                            .arg(c.iAtendimento)
                            .arg(id));
    if (s.registry().userLoginRequired())
        checkResourceRights(s, kMenuAtendimentos, kModuloAtendimentos, kRecursoLiberacaoASO, opAcesso);
    QSqlDatabase& db = s.database();
    const AtendimentoGravado g = atendimentoGravado(db, id);
    if (!g.existe || !fOperacaoCabeNoStatus(c.iOperacao, g.status.toInt()))
        raiseUserMessage(fMsgRegistroAlterado());
    checkCompanyAccess(s, {c.iEmpresa, g.empresa.toLongLong()});
    // The user the command names acts: the logged one, or the one whose
    // release ("Liberação") this session confirmed for him.
    if (c.iUsuario != s.user().id && !fLiberacaoConfirmada(s, c.iUsuario))
        recusaLiberacao(QStringLiteral("o usuário %1 não é o usuário conectado nem o que liberou a operação nesta"
                                       " estação.")
                            .arg(c.iUsuario));
    if (g.atendimento.toInt() != 0)
        recusaLiberacao(QStringLiteral("o atendimento avulso ou de parceiro é gravado sem comando."));
    // What the command names is the stored row's, and this apply keeps it.
    for (const char* campo : {"ID_Empresa", "ID_Cliente", "ID_Local", "ID_Funcionario", "ID_Admissao", "ID_Ocupacao",
                              "Tipo_Exame", "Lota_Nova", "Atendimento", "ID_MapRisco", "ID_Lotacao", "ID_Cargo",
                              "ID_MedCoord"}) {
        if (l.tem(campo) && l.alterado(campo))
            recusaLiberacao(QStringLiteral("o campo %1 não muda junto com o comando.").arg(QString::fromLatin1(campo)));
    }
    const auto confereGravado = [](const char* nome, int iComando, const QVariant& gravado, bool bZeroVazio = false) {
        confere(QString::fromUtf8(nome), iComando, gravado, bZeroVazio, recusaLiberacao);
    };
    confereGravado("o tipo de exame", c.iTipoExame, g.tipoExame);
    confereGravado("a empresa", c.iEmpresa, g.empresa);
    confereGravado("o cliente", c.iCliente, g.cliente);
    confereGravado("o estabelecimento", c.iLocal, g.local);
    confereGravado("o funcionário", c.iFuncionario, g.funcionario);
    confereGravado("a admissão", c.iAdmissao, g.admissao);
    confereGravado("a ocupação", c.iOcupacao, g.ocupacao);
    confereGravado("a lotação nova", c.iLotaNova, g.lotaNova);
    if (c.iOperacao == 0 && c.iTipoExame != 6) {
        confereGravado("o mapeamento de riscos", c.iMapRisco, g.mapRisco, true);
        confereGravado("o ambiente de trabalho", c.iLotacao, g.lotacao);
        confereGravado("o cargo", c.iCargo, g.cargo);
        confereGravado("o médico coordenador", c.iMedCoord, g.medCoord);
        confereGravado("o tipo de atendimento", c.iAtendimentoTipo, g.atendimento);
    }
    pConfereLinhaLiberacao(c, l);

    if (fDesligaAdmissao(c)) {
        if (c.iAdmissao <= 0) {
            if (c.iOperacao == 2)
                recusaLiberacao(QStringLiteral("o atendimento não tem admissão a desligar."));
            return; // a dismissal exam of an employee without admission dismisses nothing
        }
        pDesligaAdmissoes(s, c.iCliente, {Desligamento{c.iFuncionario, c.iAdmissao, c.dDemissao}},
                          [](const Desligamento&, const QString& motivo) { recusaLiberacao(motivo); });
    } else if (fReativaAdmissao(c) && c.iAdmissao > 0 && !vazio(g.demissao)) {
        // Only the dismissal this attendance recorded, on its date, is undone.
        pReativaAdmissao(s, c.iCliente, c.iFuncionario, c.iAdmissao, g.demissao.toDate());
    }
}

// The attendance as the apply left it, for the checks of its release or
// its reopening; existe false when it is not an occupational one (kinds 2 to
// 7: the others are not released).
struct LiberacaoGravada {
    bool existe = false;
    int tipoExame = 0;
    int atendimento = 0; // 0 contract, 1 walk-in, 2 partner
    int resultado = 0;   // 0 "Apto", 1 "Inapto"
    QVariant parecer, medico, cliente, funcionario;
    QString descParecer;
    QDate atestado, inicio, demissao;
    QDate hoje; // the server's
};

LiberacaoGravada liberacaoGravada(QSqlDatabase& db, int id)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT A.Tipo_Exame, A.Atendimento, A.Resultado, A.ID_Parecer, AP.Descricao,"
                                             " A.ID_Medico, A.Dta_Atestado, A.Dta_Inicio, A.Dta_Demissao, A.ID_Cliente,"
                                             " A.ID_Funcionario, CURRENT_DATE FROM Atendimentos A"
                                             " LEFT JOIN Atend_Parecer AP ON AP.ID_Parecer = A.ID_Parecer"
                                             " WHERE A.ID_Atendimento = $1"),
                              {id});
    LiberacaoGravada g;
    const auto valor = [&r](int i) { return r.isNull(0, i) ? QVariant() : r.value(0, i); };
    if (r.rowCount() == 0 || !ocupacional(valor(0)))
        return g;
    g.existe = true;
    g.tipoExame = valor(0).toInt();
    g.atendimento = valor(1).toInt();
    g.resultado = valor(2).toInt();
    g.parecer = valor(3);
    g.descParecer = valor(4).toString();
    g.medico = valor(5);
    g.atestado = dataDe(valor(6));
    g.inicio = dataDe(valor(7));
    g.demissao = dataDe(valor(8));
    g.cliente = valor(9);
    g.funcionario = valor(10);
    g.hoje = dataDe(valor(11));
    return g;
}

// On a client company's own installation only a doctor (Prof_Cfg.Medico 0)
// releases a certificate or withdraws it.
void pConfereMedicoInstalacaoCliente(Session& s)
{
    QSqlDatabase& db = s.database();
    const int usuario = s.user().id;
    if (!fUsuarioEmpresasCliente(db, usuario))
        return;
    const PgResult r = pgExec(db, QStringLiteral("SELECT Medico FROM Prof_Cfg WHERE ID_Profissional = $1"), {usuario});
    if (r.rowCount() > 0 && !r.isNull(0, 0) && r.value(0, 0).toInt() == 0)
        return;
    raiseUserMessage(QStringLiteral("Na instalação da empresa cliente somente um(a) médico(a) libera o atestado (ASO) ou"
                                    " exclui a sua data. Peça a liberação a um(a) médico(a)."));
}

// The release as this apply stored it passes every check of the release
// dialog and of the attendance record: an "Apto" attendance of a contract
// client only with its release command; the examining doctor; the
// company's rules on exams without result or altered and on an open
// referral slip; the opinion, the certificate's date (not after the
// server's), the start or dismissal date; the opinion that goes with the
// result. Then who released it is stored: the command's user, else the
// logged one.
void pConfereLiberacaoGravada(Session& s, int id, const std::optional<ComandoLiberacao>& comando)
{
    QSqlDatabase& db = s.database();
    const LiberacaoGravada g = liberacaoGravada(db, id);
    if (!g.existe)
        return;
    pConfereMedicoInstalacaoCliente(s);
    const bool comComando = comando && comando->iOperacao == 0 && comando->iAtendimento == id;
    if (g.resultado == 0 && g.atendimento == 0 && !comComando)
        raiseUserMessage(QStringLiteral("Liberação do atestado recusada: o atestado \"Apto\" do atendimento nº %1, de um"
                                        " cliente de contrato, é liberado somente com o comando de liberação que a"
                                        " tela \"Liberar Atestado\" envia. Feche o atendimento, abra-o novamente e"
                                        " libere o atestado pela aba \"Liberação ASO\".")
                             .arg(id));
    if (vazio(g.medico) || g.medico.toInt() <= 0)
        raiseUserMessage(fMsgSemMedicoExaminador());

    const PgResult cfg = pgExec(db, QStringLiteral("SELECT ASO_ExSemRes, ASO_ExAlt FROM Vemo_Cfg WHERE ID_Empresa = 1"));
    const auto ajuste = [&cfg](int i) { return cfg.rowCount() == 0 || cfg.isNull(0, i) ? 0 : cfg.value(0, i).toInt(); };
    const PgResult exames = pgExec(db,
                                   QStringLiteral("SELECT COUNT(*) FILTER (WHERE Resultado = 0),"
                                                  " COUNT(*) FILTER (WHERE Resultado = 3) FROM Atend_Exames"
                                                  " WHERE ID_Atendimento = $1"),
                                   {id});
    const QString recusa = fRecusaASO(true, ajuste(0), ajuste(1),
                                      ExamesASO{exames.value(0, 0).toInt() > 0, exames.value(0, 1).toInt() > 0}, [&] {
                                          const PgResult guia = pgExec(
                                              db,
                                              QStringLiteral("SELECT ID_GuiaEnc FROM Guia_Enc WHERE ID_Cliente = $1"
                                                             " AND ID_Funcionario = $2 AND Status = 0"
                                                             " ORDER BY ID_GuiaEnc LIMIT 1"),
                                              {g.cliente, g.funcionario});
                                          return guia.rowCount() > 0 ? guia.value(0, 0).toString() : QString();
                                      });
    if (!recusa.isEmpty())
        raiseUserMessage(recusa);

    DadosLiberacao d;
    d.parecer = g.descParecer;
    d.dtaAtestado = g.atestado;
    d.hoje = g.hoje;
    d.tipoExame = g.tipoExame;
    d.dtaInicio = g.inicio;
    d.rotuloInicio = fRotuloInicio(g.tipoExame);
    d.dtaDemissao = g.demissao;
    if (const RecusaLiberacao r = fVerificaLiberacao(d); r.recusada())
        raiseUserMessage(r.mensagem);
    if (fParecerLiberacao(g.resultado, g.parecer).toInt() != g.parecer.toInt())
        raiseUserMessage(QStringLiteral("Liberação do atestado recusada: o parecer \"%1\" não corresponde ao resultado"
                                        " \"%2\". Escolha o parecer do resultado e libere o atestado novamente.")
                             .arg(g.descParecer,
                                  g.resultado == 0 ? QStringLiteral("Apto") : QStringLiteral("Inapto")));

    const int liberador = comComando ? comando->iUsuario : s.user().id;
    pgExec(db, QStringLiteral("UPDATE Atendimentos SET ID_Usu_Lib = $1 WHERE ID_Atendimento = $2"),
           {liberador > 0 ? QVariant(liberador) : QVariant(), id});
}

// The attendance's S-2220 and S-2221 rows not yet sent follow its release.
// Reopened, an available one (status 1) is held back ("Em Andamento", 0):
// the transmission component does not take what the attendance, being
// changed, may no longer say. Released again, the held ones are available
// once more, the S-2220 with the attendance's exam kind as it now stands.
// A row already taken or sent stays as it is; the attendance's tab tells
// that it needs a rectification or an exclusion.
void pEventosSeguemLiberacao(QSqlDatabase& db, int id, bool bLiberado)
{
    if (bLiberado)
        pgExec(db,
               QStringLiteral("UPDATE eSocial_Eventos EE SET Status = 1, ID_RegFilho = CASE WHEN EE.codEvento = 2220"
                              " THEN A.Tipo_Exame ELSE EE.ID_RegFilho END FROM Atendimentos A"
                              " WHERE A.ID_Atendimento = $1 AND EE.ID_Registro = A.ID_Atendimento"
                              " AND EE.codEvento IN (2220, 2221) AND EE.Situacao = 1 AND EE.Status = 0"),
               {id});
    else
        pgExec(db,
               QStringLiteral("UPDATE eSocial_Eventos SET Status = 0 WHERE ID_Registro = $1"
                              " AND codEvento IN (2220, 2221) AND Situacao = 1 AND Status = 1"),
               {id});
}

// A reopened attendance keeps nothing of its release: no certificate date,
// no start date (nor the dismissal exam's dismissal date), the result back
// at "Apto" and no releasing user.
void pConfereReaberturaGravada(Session& s, int id)
{
    QSqlDatabase& db = s.database();
    const LiberacaoGravada g = liberacaoGravada(db, id);
    if (!g.existe)
        return;
    pConfereMedicoInstalacaoCliente(s);
    const bool demissao = g.tipoExame == 6;
    if (g.atestado.isValid() || g.inicio.isValid() || g.resultado != 0 || (demissao && g.demissao.isValid()))
        raiseUserMessage(QStringLiteral("Reabertura do atendimento nº %1 recusada: o atendimento reaberto volta sem a data"
                                        " do atestado, sem a data de admissão ou de início%2 e com o resultado"
                                        " \"Apto\". Feche o atendimento, abra-o novamente e exclua a data do atestado"
                                        " outra vez.")
                             .arg(id)
                             .arg(demissao ? QStringLiteral(", sem a data de demissão") : QString()));
    pgExec(db, QStringLiteral("UPDATE Atendimentos SET ID_Usu_Lib = NULL WHERE ID_Atendimento = $1"), {id});
}

} // namespace

std::optional<ComandoAbertura> fLeComandoAbertura(const QString& sOwnerData)
{
    if (!sOwnerData.startsWith(u'I'))
        return std::nullopt;
    // The 26 values, each closed by ";".
    static const QRegularExpression forma = formaComando(
        u'I', {"[0-9]{1,9}", "[2-7]",      "[01]",       "[0-9]{1,9}", "[0-9]{1,9}", "[0-9]{0,4}", "[0-9]{1,9}",
               "[0-9]{0,5}", "[0-9]{0,5}", "[0-9]{0,5}", "[0-9]{1,9}", "[0-9]{0,9}", "[0-9]{0,9}", "[0-9]{0,9}",
               "[0-9]{1,9}", "[0-9]{1,9}", "[0-9]{0,9}", "[0-9]{0,9}", "[0-2]",      "[01]",       "[12]",
               "[01]",       "[1-4]",      "(?:-?[0-9]{1,5})?", "(?:-?[0-9]{1,5})?", "[0-9]{1,9}"});
    const QRegularExpressionMatch m = forma.match(sOwnerData);
    if (!m.hasMatch())
        recusaAbertura(QStringLiteral("formato inválido (esperados 26 valores, cada um seguido de \";\")."));
    const auto valor = [&m](int i) { return valorComando(m, i); };
    ComandoAbertura c;
    c.iEmpresa = valor(1);
    c.iTipoExame = valor(2);
    c.bSemExameMedico = valor(3) == 1;
    c.iUnidAtend = valor(4);
    c.iFuncionario = valor(5);
    c.iStatusAdmissao = valor(6);
    c.iAtendimento = valor(7);
    c.iAnamProntuario = valor(8);
    c.iFrmProntuario = valor(9);
    c.iAnamExFisico = valor(10);
    c.iCliente = valor(11);
    c.iLocal = valor(12);
    c.iContrato = valor(13);
    c.iMapRisco = valor(14);
    c.iAdmissao = valor(15);
    c.iOcupacao = valor(16);
    c.iLotacao = valor(17);
    c.iCargo = valor(18);
    c.iAtendimentoTipo = valor(19);
    c.ieSocial = valor(20);
    c.iOrdExame = valor(21);
    c.iOrigem = valor(22);
    c.iApp = valor(23);
    c.iValExCompl = valor(24);
    c.iValDemReint = valor(25);
    c.iUsuario = valor(26);
    if (c.bSemExameMedico && c.iTipoExame != 3)
        recusaAbertura(QStringLiteral("somente o exame periódico pode ser aberto sem exame médico."));
    return c;
}

std::optional<int> fLeComandoExclusao(const QString& sOwnerData)
{
    if (!sOwnerData.startsWith(u'E'))
        return std::nullopt;
    static const QRegularExpression forma(QStringLiteral("^E([0-9]{1,9});$"));
    const QRegularExpressionMatch m = forma.match(sOwnerData);
    if (!m.hasMatch())
        recusaExclusao(QStringLiteral("formato inválido (esperado E<atendimento>;)."));
    return m.captured(1).toInt();
}

std::optional<ComandoLiberacao> fLeComandoLiberacao(const QString& sOwnerData)
{
    if (sOwnerData.isEmpty() || !sOwnerData.front().isDigit())
        return std::nullopt;
    static const QString kData = QStringLiteral("[0-9]{2}/[0-9]{2}/[0-9]{4}");
    static const QRegularExpression inicio(QStringLiteral("^([2-8])([0-3])"));
    const QRegularExpressionMatch m0 = inicio.match(sOwnerData);
    if (!m0.hasMatch())
        recusaLiberacao(QStringLiteral("formato inválido (esperados o tipo de exame, de 2 a 8, e a operação, de 0 a"
                                       " 3)."));
    ComandoLiberacao c;
    c.iTipoExame = m0.captured(1).toInt();
    c.iOperacao = m0.captured(2).toInt();
    // The ten values every form starts with, up to Lota_Nova.
    static const QString comum = padraoValores(
        {"[0-9]{0,9}", "[0-9]{1,9}", "[0-9]{0,9}", "[0-9]{1,9}", "[0-9]{1,9}",
         "[012]|(?:0|S2220)(?:S2221)?(?:AS2240)?(?:MS2240)?", "[0-9]{1,9}", "[0-9]{0,9}", "[0-9]{0,9}", "[01]?"});
    static const QRegularExpression semMais(QStringLiteral("^[2-8][0-3]") + comum + u'$');
    static const QRegularExpression comDemissao(QStringLiteral("^[2-8][0-3]") + comum + u'(' + kData + QStringLiteral(");$"));
    static const QRegularExpression liberacao(QStringLiteral("^[2-8][0-3]") + comum + QStringLiteral("((?:") + kData
                                              + QStringLiteral(")?);")
                                              + padraoValores({"[0-9]{0,9}", "[0-9]{0,9}", "[0-9]{0,9}", "[0-9]{0,9}",
                                                               "[0-2]"})
                                              + u'$');
    const bool demissao = c.iOperacao == 2 || (c.iOperacao == 0 && c.iTipoExame == 6);
    const QRegularExpression& forma = demissao ? comDemissao : c.iOperacao == 0 ? liberacao : semMais;
    const QRegularExpressionMatch m = forma.match(sOwnerData);
    if (!m.hasMatch())
        recusaLiberacao(demissao ? QStringLiteral("formato inválido (esperados 11 valores, cada um seguido de \";\","
                                                  " o último a data de demissão dd/mm/aaaa).")
                        : c.iOperacao == 0
                            ? QStringLiteral("formato inválido (esperados 16 valores, cada um seguido de \";\").")
                            : QStringLiteral("formato inválido (esperados 10 valores, cada um seguido de \";\")."));
    c.iEmpresa = valorComando(m, 1);
    c.iCliente = valorComando(m, 2);
    c.iLocal = valorComando(m, 3);
    c.iAtendimento = valorComando(m, 4);
    c.iUsuario = valorComando(m, 5);
    c.sResultadoEvento = m.captured(6);
    c.iFuncionario = valorComando(m, 7);
    c.iAdmissao = valorComando(m, 8);
    c.iOcupacao = valorComando(m, 9);
    c.iLotaNova = valorComando(m, 10);
    if (demissao || c.iOperacao == 0) {
        const QString texto = m.captured(11);
        const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        if (!texto.isEmpty() && !data.isValid())
            recusaLiberacao(QStringLiteral("data %1 inválida (esperado dd/mm/aaaa).").arg(texto));
        (demissao ? c.dDemissao : c.dInicio) = data;
    }
    if (c.iOperacao == 0 && !demissao) {
        c.iMapRisco = valorComando(m, 12);
        c.iLotacao = valorComando(m, 13);
        c.iCargo = valorComando(m, 14);
        c.iMedCoord = valorComando(m, 15);
        c.iAtendimentoTipo = valorComando(m, 16);
    }
    return c;
}

bool fOperacaoCabeNoStatus(int iOperacao, int iStatus)
{
    return iStatus == (iOperacao == 0 ? 0 : 1);
}

bool fDesligaAdmissao(const ComandoLiberacao& c)
{
    return c.iOperacao == 2 || (c.iOperacao == 0 && c.iTipoExame == 6);
}

bool fReativaAdmissao(const ComandoLiberacao& c)
{
    return c.iOperacao == 3 || (c.iOperacao == 1 && c.iTipoExame == 6);
}

void pRegraAtendimento(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    if (row.state == RowState::Deleted) {
        pExclusao(s, ownerData, l);
        return;
    }
    const QString texto = ownerData.isNull() ? QString() : ownerData.toString();
    if (row.state == RowState::Modified) {
        if (const std::optional<ComandoLiberacao> liberacao = fLeComandoLiberacao(texto))
            pLiberacao(s, *liberacao, l);
        else if (alteraColuna(l, "Status"))
            pConfereStatusGravado(s, l);
        pConfereLiberado(s, l);
    }
    if (row.state == RowState::Inserted) {
        const int tipo = l.inteiro("Tipo_Exame");
        if (tipo >= 2 && tipo <= 7) {
            if (!fLeComandoAbertura(texto))
                recusaAbertura(
                    QStringLiteral("um atendimento do tipo %1 só é incluído com o comando de abertura.").arg(tipo));
        } else if (!texto.isEmpty()) {
            recusaAbertura(QStringLiteral("um atendimento do tipo %1 é incluído sem comando.").arg(tipo));
        }
        if (l.inteiro("Status") != 0)
            recusaAbertura(QStringLiteral("um atendimento é incluído em aberto."));
    }
    // The status and the certificate's dates move with the release, the
    // reopening and the closing of an attendance: they ask for the release
    // right. An opening does not: its row is included open, and its status
    // (0) is no change of status.
    for (const char* campo : {"Status", "Dta_Atestado", "Dta_Inicio", "Dta_Demissao"}) {
        if (row.state == RowState::Inserted && qstrcmp(campo, "Status") == 0)
            continue;
        if (alteraColuna(l, campo) && s.registry().userLoginRequired()) {
            checkResourceRights(s, kMenuAtendimentos, kModuloAtendimentos, kRecursoLiberacaoASO, opAcesso);
            break;
        }
    }
    pConfereAtestadoEmAberto(s, l);
}

void pDepoisAtendimentos(Session& s, const QVariant& ownerData, const Delta& delta)
{
    const QString texto = ownerData.isNull() ? QString() : ownerData.toString();
    const std::optional<ComandoLiberacao> liberacao = fLeComandoLiberacao(texto);
    for (const DeltaRow& row : delta.rows) {
        const LinhaDelta l(delta, row);
        if (row.state != RowState::Modified || !alteraColuna(l, "Status"))
            continue;
        const QVariant status = l.novo("Status");
        if (vazio(status) || status.toInt() == l.chave("Status").toInt())
            continue;
        const int id = l.chave("ID_Atendimento").toInt();
        if (status.toInt() == 1)
            pConfereLiberacaoGravada(s, id, liberacao);
        else
            pConfereReaberturaGravada(s, id);
        pEventosSeguemLiberacao(s.database(), id, status.toInt() == 1);
    }
    pExecComandoAbertura(s, ownerData, delta);
}

void pExecComandoAbertura(Session& s, const QVariant& ownerData, const Delta& delta)
{
    const QString texto = ownerData.isNull() ? QString() : ownerData.toString();
    // The release command ran with its row; it goes only with that row.
    if (const std::optional<ComandoLiberacao> liberacao = fLeComandoLiberacao(texto)) {
        if (!fGravadoNoDelta(delta, QStringLiteral("ID_Atendimento"), liberacao->iAtendimento))
            recusaLiberacao(QStringLiteral("o comando acompanha somente a gravação do atendimento %1.")
                                .arg(liberacao->iAtendimento));
        return;
    }
    const std::optional<ComandoAbertura> comando = fLeComandoAbertura(texto);
    if (!comando)
        return;
    ComandoAbertura c = *comando;
    int gravadas = 0;
    for (const DeltaRow& row : delta.rows)
        gravadas += row.state != RowState::Unmodified ? 1 : 0;
    if (gravadas != 1 || !fGravadoNoDelta(delta, QStringLiteral("ID_Atendimento"), c.iAtendimento, true))
        recusaAbertura(QStringLiteral("o comando acompanha somente a inclusão do atendimento %1.").arg(c.iAtendimento));
    QSqlDatabase& db = s.database();
    const AtendimentoGravado g = atendimentoGravado(db, c.iAtendimento);
    confereAbertura(s, c, g);
    pConfereRegime(db, c);
    pRecusaOutroAberto(db, c);
    c.iMapRisco = fMapaDaOcupacao(db, c);

    const PgResult pessoa = pgExec(db, QStringLiteral("SELECT Sexo, Dta_Nascimento FROM Pess_Fisica WHERE ID_Pessoa = $1"),
                                   {c.iFuncionario});
    const int sexo = pessoa.rowCount() > 0 && !pessoa.isNull(0, 0) ? pessoa.value(0, 0).toInt() : 2;
    HistoricoExames historico =
        historicoExames(db, c, pessoa.rowCount() > 0 ? pessoa.value(0, 1).toDate() : QDate());
    historico.demissaoNaValidade = fDemissaoNaValidadeMapa(db, c, historico);
    const int usuario = s.user().id;
    const QList<QVariant> valores = valoresExame(c, g, usuario, fContratoFaturado(db, c));
    pExameMedico(db, c, valores, historico);
    pExamesMapa(db, c, valores, sexo, historico);
    pValoresCaixa(db, c);
    pRiscosMapa(db, c);
    pProntuario(db, c, usuario);
    pAnamneseExFisico(db, c, sexo);
    pAgendamentoAguardando(db, c);
}


namespace {

// The 13 values of an exam's command after its letter.
ComandoExame leComandoExame(QChar letra, const QString& sOwnerData, Recusa recusa)
{
    const QRegularExpressionMatch m =
        formaComando(letra, {"[0-9]{0,5}", "[0-9]{0,9}", "[0-9]{0,5}", "[0-9]{0,9}", "[0-9]{0,9}", "[0-9]{1,9}",
                             "[0-9]{0,9}", "[0-9]{1,9}", "[0-9]{1,9}", "[0-9]{1,5}", "[0-9]{0,5}", "[0-9]{1,5}",
                             "[0-9]{1,9}"})
            .match(sOwnerData);
    if (!m.hasMatch())
        recusa(QStringLiteral("formato inválido (esperados 13 valores, cada um seguido de \";\")."));
    ComandoExame c;
    int* valores[] = {&c.iApp,        &c.iEmpresa,     &c.iTipoUnidAtend, &c.iUnidAtend, &c.iPrestadora,
                      &c.iCliente,    &c.iLocal,       &c.iAtendimento,   &c.iFuncionario, &c.iTipoExame,
                      &c.iOrigem,     &c.iAtendimentoTipo, &c.iExame};
    for (int i = 0; i < int(std::size(valores)); ++i)
        *valores[i] = valorComando(m, i + 1);
    return c;
}

} // namespace

std::optional<ComandoExame> fLeComandoExame(const QString& sOwnerData)
{
    if (!sOwnerData.startsWith(u'I'))
        return std::nullopt;
    return leComandoExame(u'I', sOwnerData, recusaExame);
}

std::optional<ComandoExame> fLeComandoUnidade(const QString& sOwnerData)
{
    if (!sOwnerData.startsWith(u'V'))
        return std::nullopt;
    return leComandoExame(u'V', sOwnerData, recusaUnidade);
}

QString fRecusaExclusaoExame(int iCobrado, int iExame, int iEvS2221)
{
    if (iCobrado == 0)
        return QStringLiteral("Não é possível excluir este procedimento, pois consta no sistema como já cobrado.");
    if (iExame == 17 && iEvS2221 > 0)
        return QStringLiteral("Não é possível excluir este procedimento, pois consta como enviado ao eSocial (S-2221).");
    if (iExame == 2 || (iExame >= 4 && iExame <= 7))
        return QStringLiteral("Não é possível excluir o exame médico.");
    return {};
}

void pRecusaAtendimentoLiberado(Session& s, const QVariant& atendimento)
{
    if (vazio(atendimento))
        return;
    const PgResult r = pgExec(s.database(),
                              QStringLiteral("SELECT Status, Tipo_Exame FROM Atendimentos WHERE ID_Atendimento = $1"
                                             " FOR SHARE"),
                              {atendimento.toInt()});
    if (r.rowCount() > 0 && liberado(r.value(0, 0), r.value(0, 1)))
        raiseUserMessage(kMsgLiberado.arg(atendimento.toInt()));
}

void pRecusaProntuarioLiberado(Session& s, const QVariant& prontuario)
{
    if (vazio(prontuario))
        return;
    const PgResult r = pgExec(s.database(),
                              QStringLiteral("SELECT P.ID_Atendimento FROM Prontuarios P WHERE P.ID_Prontuario = $1"),
                              {prontuario.toInt()});
    if (r.rowCount() > 0 && !r.isNull(0, 0))
        pRecusaAtendimentoLiberado(s, r.value(0, 0));
}

void pProcedimentoDoProduto(Session& s, const QVariant&, const Delta& delta)
{
    const int atendimento = delta.fieldIndex(QStringLiteral("ID_Atendimento"));
    const int exame = delta.fieldIndex(QStringLiteral("ID_Exame"));
    if (atendimento < 0 || exame < 0)
        return;
    for (const DeltaRow& row : delta.rows) {
        if (row.state != RowState::Inserted)
            continue;
        pgExec(s.database(),
               QStringLiteral("UPDATE Atend_Exames AE SET procRealizado = P.procRealizado FROM Produtos P"
                              " WHERE P.ID_Produto = AE.ID_Exame AND AE.ID_Atendimento = $1 AND AE.ID_Exame = $2"),
               {row.newValues.value(atendimento), row.newValues.value(exame)});
    }
}

void pRegraExame(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    if (row.state == RowState::Inserted) {
        pInclusaoExame(s, ownerData, l);
    } else if (row.state == RowState::Deleted) {
        pExclusaoExame(s, l);
    } else if (const std::optional<ComandoExame> unidade =
                   fLeComandoUnidade(ownerData.isNull() ? QString() : ownerData.toString())) {
        pAlteracaoUnidade(s, *unidade, l);
    }
}

namespace {

[[noreturn]] void recusaAudiometria(const QString& motivo)
{
    raiseUserMessage(QStringLiteral("Comando da avaliação audiológica recusado: %1").arg(motivo));
}

} // namespace

std::optional<ComandoAudiometria> fLeComandoAudiometria(const QString& sOwnerData)
{
    if (!sOwnerData.startsWith(u'I'))
        return std::nullopt;
    static const QRegularExpression forma = formaComando(u'I', {"[0-9]{1,9}", "[0-9]{1,5}"});
    const QRegularExpressionMatch m = forma.match(sOwnerData);
    if (!m.hasMatch())
        recusaAudiometria(QStringLiteral("formato inválido (esperados 2 valores, cada um seguido de \";\")."));
    return ComandoAudiometria{valorComando(m, 1), valorComando(m, 2)};
}

void pExecComandoAudiometria(Session& s, const QVariant& ownerData, const Delta& delta)
{
    const std::optional<ComandoAudiometria> comando =
        fLeComandoAudiometria(ownerData.isNull() ? QString() : ownerData.toString());
    if (!comando)
        return;
    const ComandoAudiometria& c = *comando;
    const DeltaRow* inserida = nullptr;
    int gravadas = 0;
    for (const DeltaRow& row : delta.rows) {
        if (row.state == RowState::Unmodified)
            continue;
        ++gravadas;
        if (row.state == RowState::Inserted)
            inserida = &row;
    }
    if (gravadas != 1 || !inserida || !fGravadoNoDelta(delta, QStringLiteral("ID_Atendimento"), c.iAtendimento, true))
        recusaAudiometria(
            QStringLiteral("o comando acompanha somente a inclusão da avaliação do atendimento %1.").arg(c.iAtendimento));
    const int iExame = delta.fieldIndex(QStringLiteral("ID_Exame"));
    const QVariant exame = iExame >= 0 && iExame < inserida->newValues.size() ? inserida->newValues.at(iExame) : QVariant();
    QSqlDatabase& db = s.database();
    if (c.iAnamAudio <= 0)
        return;
    if (!existe(db, QStringLiteral("SELECT 1 FROM Cfg_Anamnese WHERE ID_AnamCFG = $1 AND Tipo_AnamCFG = 2"),
                {c.iAnamAudio}))
        recusaAudiometria(QStringLiteral("o questionário %1 não é um questionário de audiometria.").arg(c.iAnamAudio));
    const PgResult a = pgExec(db,
                              QStringLiteral("SELECT A.Tipo_Exame, PF.Sexo FROM Atendimentos A"
                                             " LEFT JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario"
                                             " WHERE A.ID_Atendimento = $1"),
                              {c.iAtendimento});
    if (a.rowCount() == 0)
        recusaAudiometria(QStringLiteral("o atendimento %1 não existe.").arg(c.iAtendimento));
    const int tipo = a.isNull(0, 0) ? 0 : a.value(0, 0).toInt();
    const int sexo = a.isNull(0, 1) ? 2 : a.value(0, 1).toInt();
    pRespondeQuestionario(db, QStringLiteral("Atend_AudioAnam"),
                          {QStringLiteral("ID_Atendimento"), QStringLiteral("ID_Exame")}, {c.iAtendimento, exame},
                          c.iAnamAudio, tipo, sexo);
}

} // namespace vemo::server
