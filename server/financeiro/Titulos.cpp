// Titles and instalments on the server (TDMFinanceiro): their providers, the
// commands ("I1" and "I0" build the plan of a receivable and of a payable,
// "B" books a settlement, "E" reverses it), the title search and the title deletion, and the counters of
// bank references and cheques.

#include "CNAB.h"
#include "Boletos.h"
#include "Financeiro.h"
#include "RegrasTitulos.h"

#include "server/core/DbErrors.h"
#include "server/core/FiltroPesquisa.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "core/rules/UCheques.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <QRegularExpression>
#include <QList>
#include <QSet>

#include <algorithm>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kClasseTitulos = QStringLiteral("TDMFinanceiro");
constexpr int kMenuTitulos = 7;

// The rights module of a title's kind: payables, receivables, movements and
// transfers.
int moduloTitulo(int iTipo)
{
    return iTipo == 0 ? 362 : iTipo == 1 ? 363 : 364;
}

// The resources of an instalment's actions in its module: payables keep
// resource 1 for the cheque.
enum class AcaoParcela { Baixa, Estorno, Cancelamento, Cheque };
int recursoParcela(int iTipo, AcaoParcela acao)
{
    const int base = iTipo == 0 ? 2 : 1;
    switch (acao) {
    case AcaoParcela::Baixa:
        return base;
    case AcaoParcela::Estorno:
        return base + 1;
    case AcaoParcela::Cancelamento:
        return base + 2;
    case AcaoParcela::Cheque:
        break;
    }
    return 1;
}

// Who may be the other party of a title: a client or partner for a
// receivable, anyone registered for a payable.
QString condicaoPessoaTitulo(int iTipo)
{
    return iTipo == 1 ? QStringLiteral("(Cliente = 1 OR Parceiro = 1)")
                      : QStringLiteral("(Usuario = 1 OR Empresa = 1 OR Prospect = 1 OR Cliente = 1 OR Fornecedor = 1"
                                       " OR Parceiro = 1 OR Cli_Parceiro = 1 OR Profissional = 1)");
}

QString textoComandoTitulo(const QVariant& ownerData)
{
    return ownerData.isValid() && !ownerData.isNull() ? ownerData.toString() : QString();
}

Currency moedaTitulo(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? Currency() : v.value<Currency>();
}

struct TituloGravado {
    bool existe = false;
    qint64 iEmpresa = 0;
    int iTipo = 0;
};

// The title as stored, locked for the call (the instalments' numbers and the
// settlements of one title are served one call at a time).
TituloGravado tituloGravado(Session& s, int iTitulo)
{
    const PgResult r = pgExec(s.database(), QStringLiteral("SELECT ID_Empresa, Tipo_Titulo FROM Titulos"
                                                           " WHERE ID_Titulo = $1 FOR UPDATE"),
                              {iTitulo});
    TituloGravado t;
    if (r.rowCount() > 0) {
        t.existe = true;
        t.iEmpresa = r.value(0, 0).toLongLong();
        t.iTipo = r.value(0, 1).toInt();
    }
    return t;
}

// The title exists, belongs to a company the user logs in to, and the user
// may do the operation in the module of its kind.
TituloGravado tituloPermitido(Session& s, int iTitulo, int iOperacao)
{
    const TituloGravado t = tituloGravado(s, iTitulo);
    if (!t.existe)
        raiseUserMessage(QStringLiteral("O título %1 não foi encontrado. Feche e abra a lista novamente.").arg(iTitulo));
    checkCompanyAccess(s, {t.iEmpresa});
    checkModuleRights(s, {moduloTitulo(t.iTipo)}, {iOperacao});
    return t;
}

// An account of the company, active; its bank.
QString contaDaEmpresaTitulo(Session& s, int iConta, qint64 iEmpresa)
{
    const PgResult r = pgExec(s.database(), QStringLiteral("SELECT COALESCE(Cod_Banco, '') FROM Cta_Bancarias"
                                                           " WHERE ID_CtaBancaria = $1 AND ID_Correntista = $2"
                                                           " AND Status = 0"),
                              {iConta, iEmpresa});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("A conta %1 não é uma conta ativa da empresa %2. Escolha uma conta da empresa.")
                             .arg(iConta)
                             .arg(iEmpresa));
    return r.text(0, 0);
}

void carteiraDoBancoTitulo(Session& s, int iCarteira, const QString& sBanco)
{
    if (!pgExec(s.database(), QStringLiteral("SELECT 1 FROM Banc_Carteiras WHERE ID_Carteira = $1 AND Cod_Banco = $2"),
                {iCarteira, sBanco})
             .rowCount())
        raiseUserMessage(QStringLiteral("A carteira %1 não é uma carteira do banco da conta. Escolha a carteira de novo.")
                             .arg(iCarteira));
}

void incluiMovimento(Session& s, const ComandoMovimento& c, const Delta& delta);
void estornaMovimento(Session& s, const QVariant& ownerData, int iTitulo);

// --- Titles -----------------------------------------------------------------------------------

void confereTitulo(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    const int tipo = l.inteiro("Tipo_Titulo", 1);
    if (tipo >= 2 && row.state == RowState::Deleted) {
        estornaMovimento(s, ownerData, l.chave("ID_Titulo").toInt());
        return;
    }
    checkModuleRights(s, {moduloTitulo(tipo)}, {fOperacaoLinha(row.state)});
    if (row.state == RowState::Deleted)
        raiseUserMessage(QStringLiteral("Um título é excluído pelo botão Excluir do seu módulo, com as suas parcelas."));
    if (row.state == RowState::Modified && l.alterado("Tipo_Titulo"))
        raiseUserMessage(QStringLiteral("O tipo de um título gravado não pode ser alterado."));
    if (tipo >= 2) {
        // The amount, kind and account of a movement move only with their
        // command: it is included by it and undone by its reversal.
        if (row.state == RowState::Inserted) {
            const std::optional<ComandoMovimento> c = fLeComandoMovimento(textoComandoTitulo(ownerData));
            if (!c || c->cOperacao != u'I' || c->iTipo != tipo || c->iTitulo != l.chave("ID_Titulo").toInt())
                raiseUserMessage(QStringLiteral("Um movimento financeiro é incluído com o seu comando, pelo módulo de"
                                                " movimento financeiro."));
        } else if (l.alterado("Vlr_Titulo") || l.alterado("Operacao") || l.alterado("ID_Empresa")) {
            raiseUserMessage(QStringLiteral("O valor e a operação de um movimento gravado não podem ser alterados. Estorne"
                                            " o movimento e inclua-o de novo."));
        }
    }
    if ((tipo == 0 || tipo == 1) && (row.state == RowState::Inserted || l.alterado("ID_Pessoa"))
        && !pgExec(s.database(), QStringLiteral("SELECT 1 FROM Pessoas WHERE ID_Pessoa = $1 AND ") + condicaoPessoaTitulo(tipo),
                   {l.valor("ID_Pessoa")})
                .rowCount())
        raiseUserMessage(tipo == 1 ? QStringLiteral("O cliente do título a receber deve ser um cliente ou um parceiro.")
                                   : QStringLiteral("O fornecedor do título a pagar não foi encontrado no cadastro de"
                                                    " pessoas. Escolha o fornecedor de novo."));
}

// "I1" or "I0": the instalments of the new receivable or payable the apply
// inserted, as the server plans them, on an account of the title's company.
void geraParcelas(Session& s, const QVariant& ownerData, const Delta& delta)
{
    const QString comando = textoComandoTitulo(ownerData);
    if (comando.isEmpty())
        return;
    if (const std::optional<ComandoMovimento> m = fLeComandoMovimento(comando)) {
        // A reversal was booked with the deletion of its row (confereTitulo).
        if (m->cOperacao == u'I')
            incluiMovimento(s, *m, delta);
        return;
    }
    const ComandoI1 c = fLeComandoI1(comando);
    if (!fGravadoNoDelta(delta, QStringLiteral("ID_Titulo"), c.iTitulo, true))
        raiseUserMessage(QStringLiteral("Comando do título recusado: o título %1 não foi incluído com o comando.")
                             .arg(c.iTitulo));
    QSqlDatabase& db = s.database();
    const PgResult t = pgExec(db, QStringLiteral("SELECT ID_Empresa, Dta_Emissao, Vlr_Titulo, Tipo_Titulo FROM Titulos"
                                                 " WHERE ID_Titulo = $1"),
                              {c.iTitulo});
    if (t.rowCount() == 0 || t.value(0, 3).toInt() != c.iTipo)
        raiseUserMessage(QStringLiteral("Comando do título recusado: o título %1 não é um título %2.")
                             .arg(c.iTitulo)
                             .arg(c.iTipo == 1 ? QStringLiteral("a receber") : QStringLiteral("a pagar")));
    if (t.value(0, 1).toDate() != c.dEmissao || moedaTitulo(t.value(0, 2)) != c.vTitulo)
        raiseUserMessage(QStringLiteral("Comando do título recusado: a emissão ou o valor não conferem com os do título %1.")
                             .arg(c.iTitulo));
    const qint64 empresa = t.value(0, 0).toLongLong();
    const QString banco = contaDaEmpresaTitulo(s, c.iConta, empresa);
    if (c.iCarteira)
        carteiraDoBancoTitulo(s, *c.iCarteira, banco);
    for (const ParcelaPlano& p : fPlanoParcelas(c)) {
        pgExec(db, QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, Vlr_Parcela,"
                                  " Vlr_Liquido, ID_CtaOrigem, ID_Carteira, ID_EspecieDocumento, Orig_Registro, Situacao,"
                                  " Status, Dta_Cad, Hora_Cad, ID_Usu_Cad)"
                                  " VALUES ($1, $2, $3, $4, $5, $5, $6, $7, $8, 0, 1, 0, CURRENT_DATE, LOCALTIME(0), $9)"),
               {c.iTitulo, p.iParcela, c.dEmissao, p.dVencimento, QVariant::fromValue(p.vParcela), c.iConta,
                c.iCarteira ? QVariant(*c.iCarteira) : QVariant(), c.iEspecie ? QVariant(*c.iEspecie) : QVariant(),
                s.user().id});
    }
}

// --- Instalments ------------------------------------------------------------------------------

// The next number of an instalment of the title, under the lock of the
// title's row: one past both the highest number the title ever gave and the
// highest it holds, so that the number of a deleted instalment is never
// given again.
int proximaParcela(QSqlDatabase& db, int iTitulo)
{
    const PgResult r = pgExec(db, QStringLiteral("UPDATE Titulos SET Ult_Parcela = GREATEST(COALESCE(Ult_Parcela, 0),"
                                                 " COALESCE((SELECT max(Parcela) FROM Tit_Parcelas WHERE ID_Titulo = $1),"
                                                 " 0)) + 1 WHERE ID_Titulo = $1 RETURNING Ult_Parcela"),
                              {iTitulo});
    if (r.rowCount() == 0)
        raiseUserMessage(fMsgRegistroAlterado());
    return r.value(0, 0).toInt();
}

// A deleted instalment's number stays given.
void guardaParcelaExcluida(QSqlDatabase& db, int iTitulo, const QVariant& iParcela)
{
    pgExec(db, QStringLiteral("UPDATE Titulos SET Ult_Parcela = GREATEST(COALESCE(Ult_Parcela, 0), $2) WHERE ID_Titulo = $1"),
           {iTitulo, iParcela});
}

// The number of the cheque a payable's instalment handed over (issued or
// cleared), "" when it has none: the database takes an instalment's cheque
// along when the instalment goes, so an instalment whose cheque may be
// cashed is neither deleted nor cancelled until the cheque is cancelled.
QString chequeEmitido(QSqlDatabase& db, int iTitulo, int iParcela)
{
    const PgResult r = pgExec(db, QStringLiteral("SELECT COALESCE(CH.Nro_Cheque::text, '') FROM Tit_Cheques CH"
                                                 " JOIN Titulos T ON T.ID_Titulo = CH.ID_Titulo AND T.Tipo_Titulo = 0"
                                                 " WHERE CH.ID_Titulo = $1 AND CH.Parcela = $2 AND CH.Status <> 0"
                                                 " ORDER BY CH.ID_Cheque LIMIT 1"),
                              {iTitulo, iParcela});
    return r.rowCount() > 0 ? (r.text(0, 0).isEmpty() ? QStringLiteral("sem número") : r.text(0, 0)) : QString();
}

// The instalment rows follow the title's company and its kind's rights; the
// server numbers a new instalment; a settled one is not deleted; the status
// moves only as settlement ("B"), reversal ("E") and cancellation move it,
// from the status stored, so that two workstations never book one
// settlement twice.
QString fMsgNossoNumeroDoSistema()
{
    return QStringLiteral("O nosso número é gerado pelo sistema na emissão do boleto e não pode ser informado nem"
                          " alterado. Feche e abra a parcela novamente.");
}

// The bank reference number is the server's: a save never writes one. A
// new collecting account drops the old account's number (the next slip or
// remittance draws one of the new account), unless the instalment already
// went to the bank in a remittance. gravado is the stored row (Status,
// Nosso_Numero, ID_CtaOrigem, Situacao), locked.
void confereNossoNumero(const LinhaDelta& l, DeltaRow& row, const PgResult& gravado, int iParcela, int iTitulo)
{
    const qint64 nosso = gravado.value(0, 1).toLongLong();
    const int iNosso = l.indice("Nosso_Numero");
    const bool trocaConta = l.alterado("ID_CtaOrigem") && l.inteiro("ID_CtaOrigem") != gravado.value(0, 2).toInt();
    if (trocaConta && nosso != 0) {
        if (gravado.value(0, 3).toInt() == 2)
            raiseUserMessage(QStringLiteral("A parcela %1 do título %2 já foi enviada ao banco em uma remessa com o nosso"
                                            " número %3: a conta de cobrança não pode ser trocada.")
                                 .arg(iParcela)
                                 .arg(iTitulo)
                                 .arg(nosso));
        if (iNosso < 0)
            raiseUserMessage(QStringLiteral("A alteração da parcela não trouxe o campo Nosso_Numero."));
        row.newValues[iNosso] = QVariant(QMetaType::fromType<qlonglong>());
        return;
    }
    if (l.alterado("Nosso_Numero") && l.novo("Nosso_Numero").toLongLong() != nosso)
        raiseUserMessage(fMsgNossoNumeroDoSistema());
}

// A settled instalment keeps the values its settlement booked and the ones
// the settlement was checked against: its account's movement and balance
// hold them, and its reversal undoes exactly them.
void confereParcelaBaixada(const LinhaDelta& l, int iParcela, int iTitulo)
{
    static const char* const campos[] = {"Vlr_Parcela", "Vlr_Juros", "Vlr_Multa", "Vlr_TxAdm", "Vlr_Desconto",
                                         "Vlr_Liquido", "Vlr_Operacao", "Vlr_JurosBx", "Vlr_MultaBx", "Vlr_DescontoBx",
                                         "Vlr_TxBancoBx", "Dta_Baixa", "ID_CtaOperacao"};
    for (const char* campo : campos) {
        if (l.indice(campo) >= 0 && l.alterado(campo))
            raiseUserMessage(QStringLiteral("A parcela %1 do título %2 está baixada: os seus valores, a data e a conta da"
                                            " baixa não podem ser alterados. Estorne a baixa antes de alterá-los.")
                                 .arg(iParcela)
                                 .arg(iTitulo));
    }
}

void confereParcela(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row)
{
    LinhaDelta l(delta, row);
    const int idTitulo = l.chave("ID_Titulo").toInt();
    const TituloGravado t = tituloPermitido(s, idTitulo, fOperacaoLinha(row.state));
    const int modulo = moduloTitulo(t.iTipo);
    QSqlDatabase& db = s.database();
    const int iParcela = delta.fieldIndex(QStringLiteral("Parcela"));
    const int iStatus = delta.fieldIndex(QStringLiteral("Status"));
    // The one instalment of a movement or transfer leg is written with it
    // and undone by its reversal, from the debit leg for a transfer.
    if (t.iTipo >= 2 && (row.state != RowState::Modified || l.alterado("Status")))
        raiseUserMessage(QStringLiteral("A parcela de um movimento financeiro ou de uma transferência só é alterada pelo"
                                        " seu movimento: use o botão Estornar Valor do módulo de movimento financeiro."));
    if (row.state == RowState::Inserted) {
        if (l.inteiro("Status") != 0)
            raiseUserMessage(QStringLiteral("Uma parcela nova é incluída em aberto."));
        if (l.alterado("ID_CtaOrigem") && !l.valor("ID_CtaOrigem").isNull())
            contaDaEmpresaTitulo(s, l.inteiro("ID_CtaOrigem"), t.iEmpresa);
        if (l.novo("Nosso_Numero").toLongLong() != 0)
            raiseUserMessage(fMsgNossoNumeroDoSistema());
        if (iParcela >= 0)
            row.newValues[iParcela] = proximaParcela(db, idTitulo);
        return;
    }
    const int parcela = l.chave("Parcela").toInt();
    const PgResult r = pgExec(db, QStringLiteral("SELECT Status, Nosso_Numero, ID_CtaOrigem, Situacao FROM Tit_Parcelas"
                                                 " WHERE ID_Titulo = $1 AND Parcela = $2 FOR UPDATE"),
                              {idTitulo, parcela});
    if (r.rowCount() == 0)
        raiseUserMessage(fMsgRegistroAlterado());
    const int gravado = r.value(0, 0).toInt();
    if (row.state == RowState::Deleted) {
        if (gravado == 1)
            raiseUserMessage(QStringLiteral("A parcela %1 do título %2 está baixada e não pode ser excluída. Estorne a"
                                            " baixa antes de excluí-la.")
                                 .arg(parcela)
                                 .arg(idTitulo));
        if (const QString cheque = chequeEmitido(db, idTitulo, parcela); !cheque.isEmpty())
            raiseUserMessage(QStringLiteral("A parcela %1 do título %2 tem o cheque nº %3 emitido e não pode ser excluída."
                                            " Cancele o cheque antes de excluí-la.")
                                 .arg(parcela)
                                 .arg(idTitulo)
                                 .arg(cheque));
        guardaParcelaExcluida(db, idTitulo, parcela);
        return;
    }
    confereNossoNumero(l, row, r, parcela, idTitulo);
    const int antes = iStatus >= 0 ? row.oldValues.value(iStatus).toInt() : gravado;
    if (antes != gravado)
        raiseUserMessage(QStringLiteral("A parcela %1 do título %2 foi baixada, estornada ou cancelada por outro usuário."
                                        " Feche e abra a parcela novamente.")
                             .arg(parcela)
                             .arg(idTitulo));
    if (gravado == 2)
        raiseUserMessage(QStringLiteral("A parcela %1 do título %2 está cancelada e não aceita alterações.")
                             .arg(parcela)
                             .arg(idTitulo));
    if (l.alterado("ID_CtaOrigem") && !l.valor("ID_CtaOrigem").isNull())
        contaDaEmpresaTitulo(s, l.inteiro("ID_CtaOrigem"), t.iEmpresa);
    const int depois = l.inteiro("Status", gravado);
    if (gravado == 1 && depois == 1)
        confereParcelaBaixada(l, parcela, idTitulo);
    if (depois == gravado)
        return;
    const std::optional<ComandoBaixa> c = fLeComandoBaixa(textoComandoTitulo(ownerData));
    const bool doComando = c && c->iTitulo == idTitulo && c->iParcela == parcela;
    const auto define = [&](const char* campo, const QVariant& v) {
        const int i = l.indice(campo);
        if (i < 0)
            raiseUserMessage(QStringLiteral("A alteração da parcela não trouxe o campo %1.").arg(QLatin1String(campo)));
        row.newValues[i] = v;
    };
    if (gravado == 0 && depois == 1) {
        checkResourceRights(s, kMenuTitulos, modulo, recursoParcela(t.iTipo, AcaoParcela::Baixa), opAcesso);
        if (!doComando || c->cOperacao != u'B' || c->bPagar != (t.iTipo == 0))
            raiseUserMessage(QStringLiteral("A baixa da parcela %1 do título %2 é feita pelo botão Efetuar a Baixa.")
                                 .arg(parcela)
                                 .arg(idTitulo));
        define("ID_Usu_Baixa", s.user().id);
    } else if (gravado == 1 && depois == 0) {
        checkResourceRights(s, kMenuTitulos, modulo, recursoParcela(t.iTipo, AcaoParcela::Estorno), opAcesso);
        if (!doComando || c->cOperacao != u'E' || c->bPagar != (t.iTipo == 0))
            raiseUserMessage(QStringLiteral("O estorno da parcela %1 do título %2 é feito pelo botão Estornar.")
                                 .arg(parcela)
                                 .arg(idTitulo));
    } else if (gravado == 0 && depois == 2) {
        checkResourceRights(s, kMenuTitulos, modulo, recursoParcela(t.iTipo, AcaoParcela::Cancelamento), opAcesso);
        if (l.valor("ID_MotCancTit").isNull())
            raiseUserMessage(QStringLiteral("É obrigatório o preenchimento o motivo do cancelamento."));
        if (const QString cheque = chequeEmitido(db, idTitulo, parcela); !cheque.isEmpty())
            raiseUserMessage(rules::fMsgChequeEmitidoCancelamento(parcela, idTitulo, cheque));
        if (l.valor("Dta_Canc").isNull())
            define("Dta_Canc", QDate::currentDate());
        define("ID_Usu_Canc", s.user().id);
    } else {
        raiseUserMessage(QStringLiteral("Uma parcela baixada é estornada antes de ser cancelada."));
    }
}

// The postings of an account are booked one at a time: the lock is held
// until the transaction ends, so that the balance rows a posting copies and
// moves already hold every posting committed before it. Accounts are locked
// in ascending order, so that two transfers between the same accounts in
// opposite ways wait for each other instead of deadlocking.
void travaSaldos(QSqlDatabase& db, QList<int> contas)
{
    std::sort(contas.begin(), contas.end());
    for (const int conta : contas)
        pgExec(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('Cta_BancSaldos'), $1)"), {conta});
}
void travaSaldos(Session& s, const QList<int>& contas)
{
    travaSaldos(s.database(), contas);
}

// The balance of the account moves by the amount from the date on: the
// balance row of that date is made from the one before it when missing. A
// posting dated before the account's opening balance is refused: that
// balance already holds what happened before its date.
void moveSaldoConta(QSqlDatabase& db, qint64 iUsuario, int iConta, const QDate& d, Currency v)
{
    travaSaldos(db, {iConta});
    const PgResult abertura = pgExec(db, QStringLiteral("SELECT Dta_SaldoInicial FROM Cta_Bancarias"
                                                        " WHERE ID_CtaBancaria = $1"),
                                     {iConta});
    const QDate inicio = abertura.rowCount() > 0 ? abertura.value(0, 0).toDate() : QDate();
    if (inicio.isValid() && d < inicio)
        raiseUserMessage(QStringLiteral("A data do lançamento (%1) é anterior à data do saldo inicial da conta %2 (%3)."
                                        " Informe uma data a partir de %3.")
                             .arg(d.toString(QStringLiteral("dd/MM/yyyy")))
                             .arg(iConta)
                             .arg(inicio.toString(QStringLiteral("dd/MM/yyyy"))));
    pgExec(db, QStringLiteral("INSERT INTO Cta_BancSaldos (ID_CtaBancaria, Dta_Saldo, Vlr_Saldo, Dta_Cad, Hora_Cad,"
                              " ID_Usu_Cad) SELECT $1, $2, COALESCE((SELECT Vlr_Saldo FROM Cta_BancSaldos WHERE"
                              " ID_CtaBancaria = $1 AND Dta_Saldo < $2 ORDER BY Dta_Saldo DESC LIMIT 1), 0),"
                              " CURRENT_DATE, LOCALTIME(0), $3 ON CONFLICT (ID_CtaBancaria, Dta_Saldo) DO NOTHING"),
           {iConta, d, iUsuario});
    pgExec(db, QStringLiteral("UPDATE Cta_BancSaldos SET Vlr_Saldo = Vlr_Saldo + $3 WHERE ID_CtaBancaria = $1"
                              " AND Dta_Saldo >= $2"),
           {iConta, d, QVariant::fromValue(v)});
}
void moveSaldoConta(Session& s, int iConta, const QDate& d, Currency v)
{
    moveSaldoConta(s.database(), s.user().id, iConta, d, v);
}

int proximoNumeroEmpresa(Session& s, qint64 iEmpresa, const QString& sCampo)
{
    return pgExec(s.database(), QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES ($1, $2, 1)"
                                               " ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo ="
                                               " Nro_Seq.ID_Campo + 1 RETURNING ID_Campo"),
                  {iEmpresa, sCampo})
        .value(0, 0)
        .toInt();
}

// --- Financial movements and transfers ---------------------------------------------------------

[[noreturn]] void recusaComandoMovimento(const QString& motivo)
{
    raiseUserMessage(QStringLiteral("Comando do movimento recusado: %1").arg(motivo));
}

// A posting on an account: its movement row and its balance from that date
// on, by the sign ('+' in, '-' out).
void lancaNaConta(Session& s, qint64 iEmpresa, int iConta, const QDate& d, QChar cSinal, Currency v, int iTitulo,
                  const QVariant& recibo)
{
    pgExec(s.database(), QStringLiteral("INSERT INTO Cta_BancMovimentos (ID_Empresa, ID_CtaBancaria, Dta_Movimento, Operacao,"
                                        " Vlr_Movimento, ID_Titulo, Parcela, ID_Recibo, ID_Usu_Cad)"
                                        " VALUES ($1, $2, $3, $4, $5, $6, 1, $7, $8)"),
           {iEmpresa, iConta, d, QString(cSinal), QVariant::fromValue(v), iTitulo, recibo, s.user().id});
    moveSaldoConta(s, iConta, d, cSinal == u'+' ? v : -v);
}

// The one instalment of a movement or transfer leg: settled on its account
// and date; a transfer leg names the other leg in ID_Recibo.
void parcelaMovimento(Session& s, int iTitulo, int iConta, const QDate& d, Currency v, const QVariant& recibo)
{
    pgExec(s.database(), QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento,"
                                        " Vlr_Parcela, Vlr_Liquido, Vlr_Operacao, ID_CtaOperacao, Dta_Baixa, ID_Recibo,"
                                        " ID_Usu_Baixa, Orig_Registro, Situacao, Status, Dta_Cad, Hora_Cad, ID_Usu_Cad)"
                                        " VALUES ($1, 1, $3, $3, $4, $4, $4, $2, $3, $5, $6, 0, 1, 1, CURRENT_DATE,"
                                        " LOCALTIME(0), $6)"),
           {iTitulo, iConta, d, QVariant::fromValue(v), recibo, s.user().id});
    pgExec(s.database(), QStringLiteral("UPDATE Titulos SET Status = 1 WHERE ID_Titulo = $1"), {iTitulo});
}

// An active account of a company the user logs in to; its holder.
qint64 contaDeCredito(Session& s, int iConta)
{
    const PgResult r = pgExec(s.database(), QStringLiteral("SELECT ID_Correntista FROM Cta_Bancarias"
                                                           " WHERE ID_CtaBancaria = $1 AND Status = 0"),
                              {iConta});
    if (r.rowCount() == 0 || r.value(0, 0).isNull())
        raiseUserMessage(QStringLiteral("A conta de crédito %1 não é uma conta ativa. Escolha outra conta.").arg(iConta));
    const qint64 titular = r.value(0, 0).toLongLong();
    checkCompanyAccess(s, {titular});
    return titular;
}

// "I2"/"I3": the movement (or the debit leg) the apply inserted is booked;
// a transfer's credit leg is created; both balances move. All in the apply's
// transaction, with the observation applied beside it.
void incluiMovimento(Session& s, const ComandoMovimento& c, const Delta& delta)
{
    if (!fGravadoNoDelta(delta, QStringLiteral("ID_Titulo"), c.iTitulo, true))
        recusaComandoMovimento(QStringLiteral("o título %1 não foi incluído com o comando.").arg(c.iTitulo));
    QSqlDatabase& db = s.database();
    const PgResult t = pgExec(db, QStringLiteral("SELECT ID_Empresa, Vlr_Titulo, Tipo_Titulo, Operacao, CURRENT_DATE"
                                                 " FROM Titulos WHERE ID_Titulo = $1"),
                              {c.iTitulo});
    if (t.rowCount() == 0 || t.value(0, 2).toInt() != c.iTipo)
        recusaComandoMovimento(QStringLiteral("o título %1 não é um movimento deste tipo.").arg(c.iTitulo));
    const qint64 empresa = t.value(0, 0).toLongLong();
    const int operacao = t.value(0, 3).toInt();
    if (moedaTitulo(t.value(0, 1)) != c.vValor)
        recusaComandoMovimento(QStringLiteral("o valor não confere com o do título %1.").arg(c.iTitulo));
    if (c.iTipo == 2 && (operacao == 1) != (c.cSinal == u'+'))
        recusaComandoMovimento(QStringLiteral("o sinal não confere com a operação do movimento."));
    if (c.iTipo == 3 && operacao != 0)
        recusaComandoMovimento(QStringLiteral("a transferência é incluída pela sua ponta de débito."));
    if (c.dData > t.value(0, 4).toDate())
        raiseUserMessage(QStringLiteral("A data do lançamento não pode ser maior que a data do sistema."));
    contaDaEmpresaTitulo(s, c.iConta, empresa);
    if (c.iTipo == 2) {
        parcelaMovimento(s, c.iTitulo, c.iConta, c.dData, c.vValor, QVariant());
        lancaNaConta(s, empresa, c.iConta, c.dData, c.cSinal, c.vValor, c.iTitulo, QVariant());
        return;
    }
    const qint64 titular = contaDeCredito(s, c.iContaCredito);
    if (titular != c.iCorrentista)
        recusaComandoMovimento(QStringLiteral("o correntista não é o da conta de crédito."));
    if (pgExec(db, QStringLiteral("SELECT 1 FROM Titulos WHERE ID_Titulo = $1"), {c.iTituloCredito}).rowCount())
        recusaComandoMovimento(QStringLiteral("o título de crédito %1 já existe.").arg(c.iTituloCredito));
    pgExec(db, QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, Vlr_Titulo, Tipo_Titulo, Operacao, Orig_Registro,"
                              " Status, Dta_Cad, Hora_Cad, ID_Usu_Cad) VALUES ($1, $2, $3, 3, 1, 0, 1, CURRENT_DATE,"
                              " LOCALTIME(0), $4)"),
           {titular, c.iTituloCredito, QVariant::fromValue(c.vValor), s.user().id});
    if (!c.sObs.trimmed().isEmpty())
        pgExec(db, QStringLiteral("INSERT INTO Tit_Obs (ID_Titulo, Obs) VALUES ($1, $2)"), {c.iTituloCredito, c.sObs});
    travaSaldos(s, {c.iConta, c.iContaCredito});
    parcelaMovimento(s, c.iTitulo, c.iConta, c.dData, c.vValor, c.iTituloCredito);
    parcelaMovimento(s, c.iTituloCredito, c.iContaCredito, c.dData, c.vValor, c.iTitulo);
    lancaNaConta(s, empresa, c.iConta, c.dData, u'-', c.vValor, c.iTitulo, c.iTituloCredito);
    lancaNaConta(s, titular, c.iContaCredito, c.dData, u'+', c.vValor, c.iTituloCredito, c.iTitulo);
}

// "E2"/"E3" with the deletion of the movement (or of the transfer's debit
// leg): the postings are undone on the accounts, the movements' rows stay as
// the accounts' history, and a transfer's credit leg goes with the debit
// leg. A reversal needs its resource right (a transfer's also the delete
// right of the module).
void estornaMovimento(Session& s, const QVariant& ownerData, int iTitulo)
{
    QSqlDatabase& db = s.database();
    const PgResult t = pgExec(db, QStringLiteral("SELECT T.ID_Empresa, T.Tipo_Titulo, T.Operacao, TP.ID_CtaOperacao,"
                                                 " TP.Vlr_Operacao, TP.Dta_Baixa, TP.ID_Recibo FROM Titulos T"
                                                 " LEFT JOIN Tit_Parcelas TP ON TP.ID_Titulo = T.ID_Titulo AND TP.Parcela = 1"
                                                 " WHERE T.ID_Titulo = $1 FOR UPDATE OF T"),
                              {iTitulo});
    if (t.rowCount() == 0)
        raiseUserMessage(fMsgRegistroAlterado());
    const qint64 empresa = t.value(0, 0).toLongLong();
    const int tipo = t.value(0, 1).toInt();
    const int operacao = t.value(0, 2).toInt();
    checkCompanyAccess(s, {empresa});
    if (tipo == 2) {
        checkResourceRights(s, kMenuTitulos, 364, 2, opAcesso);
    } else {
        checkResourceRights(s, kMenuTitulos, 364, 1, opAcesso);
        checkModuleRights(s, {364}, {opExcluir});
    }
    const std::optional<ComandoMovimento> c = fLeComandoMovimento(textoComandoTitulo(ownerData));
    if (!c || c->cOperacao != u'E' || c->iTipo != tipo || c->iTitulo != iTitulo)
        raiseUserMessage(QStringLiteral("O movimento %1 é estornado pelo botão Estornar Valor.").arg(iTitulo));
    if (tipo == 3 && operacao != 0)
        raiseUserMessage(QStringLiteral("A transferência é estornada pela sua ponta de débito."));
    const int conta = t.value(0, 3).toInt();
    const Currency valor = moedaTitulo(t.value(0, 4));
    const QDate data = t.value(0, 5).toDate();
    if (conta != c->iConta || valor != c->vValor || data != c->dData)
        recusaComandoMovimento(QStringLiteral("a conta, o valor ou a data não conferem com os do movimento."));
    if (tipo == 2) {
        const QChar sinal = operacao == 1 ? u'-' : u'+';
        if (c->cSinal != sinal)
            recusaComandoMovimento(QStringLiteral("o sinal não confere com a operação do movimento."));
        lancaNaConta(s, empresa, conta, data, sinal, valor, iTitulo, QVariant());
        return;
    }
    const int credito = t.value(0, 6).toInt();
    const PgResult k = pgExec(db, QStringLiteral("SELECT T.ID_Empresa, TP.ID_CtaOperacao FROM Titulos T"
                                                 " JOIN Tit_Parcelas TP ON TP.ID_Titulo = T.ID_Titulo AND TP.Parcela = 1"
                                                 " WHERE T.ID_Titulo = $1 AND T.Tipo_Titulo = 3 AND T.Operacao = 1"
                                                 " FOR UPDATE OF T"),
                              {credito});
    if (k.rowCount() == 0 || credito != c->iTituloCredito || k.value(0, 1).toInt() != c->iContaCredito)
        recusaComandoMovimento(QStringLiteral("a ponta de crédito não confere com a da transferência."));
    const qint64 titular = k.value(0, 0).toLongLong();
    checkCompanyAccess(s, {titular});
    travaSaldos(s, {conta, c->iContaCredito});
    lancaNaConta(s, empresa, conta, data, u'+', valor, iTitulo, credito);
    lancaNaConta(s, titular, c->iContaCredito, data, u'-', valor, credito, iTitulo);
    pgExec(db, QStringLiteral("DELETE FROM Titulos WHERE ID_Titulo = $1"), {credito});
}

// What a settlement received toward the net value short of it stays open in
// a new instalment of the title: the difference, due when the settled one
// was, on its account, wallet and species, issued on the settlement's date.
// What was received is the payer's whatever the bank charged the company:
// at the form the amount booked with the bank's fee and the discount, in a
// bank's return the amount paid without interest and fine, with the
// discount (its callers say which).
void abreParcelaRestante(Session& s, int iTitulo, int iParcela, const QDate& dBaixa, Currency recebido,
                         Currency vLiquido)
{
    if (recebido >= vLiquido)
        return;
    pgExec(s.database(),
           QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, Vlr_Parcela,"
                          " Vlr_Liquido, ID_CtaOrigem, ID_Carteira, ID_EspecieDocumento, Orig_Registro, Situacao,"
                          " Status, Parcela_Origem, Dta_Cad, Hora_Cad, ID_Usu_Cad)"
                          " SELECT $1, $6, $3,"
                          " TP.Dta_Vencimento, $4, $4, TP.ID_CtaOrigem, TP.ID_Carteira, TP.ID_EspecieDocumento, 1, 1, 0,"
                          " $2, CURRENT_DATE, LOCALTIME(0), $5 FROM Tit_Parcelas TP WHERE TP.ID_Titulo = $1"
                          " AND TP.Parcela = $2"),
           {iTitulo, iParcela, dBaixa, QVariant::fromValue(vLiquido - recebido), s.user().id,
            proximaParcela(s.database(), iTitulo)});
}

[[noreturn]] void recusaComandoBaixa(const QString& motivo)
{
    raiseUserMessage(QStringLiteral("Comando da baixa recusado: %1").arg(motivo));
}

// The movement of a settlement: "+" money in (receivable), "-" money out
// (payable); its reversal books the other one.
QString sinalBaixa(const ComandoBaixa& c)
{
    return c.bPagar ? QStringLiteral("-") : QStringLiteral("+");
}
QString sinalEstorno(const ComandoBaixa& c)
{
    return c.bPagar ? QStringLiteral("+") : QStringLiteral("-");
}

void efetuaBaixa(Session& s, const ComandoBaixa& c)
{
    QSqlDatabase& db = s.database();
    const PgResult p = pgExec(db, QStringLiteral(
        "SELECT T.ID_Empresa, TP.ID_CtaOperacao, TP.Vlr_Operacao, TP.Dta_Baixa, TP.Vlr_Liquido, TP.Vlr_DescontoBx,"
        " TP.Vlr_TxBancoBx, TP.Dta_Emissao, TP.ID_CtaOrigem, TP.ID_Carteira, TP.ID_EspecieDocumento, TP.Dta_Vencimento,"
        " TP.ID_OperFinanceira, CURRENT_DATE FROM Tit_Parcelas TP JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo"
        " WHERE TP.ID_Titulo = $1 AND TP.Parcela = $2 AND TP.Status = 1"),
        {c.iTitulo, c.iParcela});
    if (p.rowCount() == 0)
        recusaComandoBaixa(QStringLiteral("a parcela %1 do título %2 não foi baixada com o comando.").arg(c.iParcela).arg(c.iTitulo));
    const qint64 empresa = p.value(0, 0).toLongLong();
    const Currency operacao = moedaTitulo(p.value(0, 2));
    const QDate baixa = p.value(0, 3).toDate();
    const Currency liquido = moedaTitulo(p.value(0, 4));
    const Currency desconto = moedaTitulo(p.value(0, 5));
    if (p.value(0, 1).toInt() != c.iConta || operacao != c.vOperacao || baixa != c.dBaixa || liquido != c.vLiquido
        || desconto != c.vDesconto)
        recusaComandoBaixa(QStringLiteral("a conta, os valores ou a data não conferem com os da parcela."));
    contaDaEmpresaTitulo(s, c.iConta, empresa);
    if (!p.value(0, 8).isNull()) {
        const QString banco = contaDaEmpresaTitulo(s, p.value(0, 8).toInt(), empresa);
        if (c.iCarteira)
            carteiraDoBancoTitulo(s, *c.iCarteira, banco);
    }
    if (baixa > p.value(0, 13).toDate())
        raiseUserMessage(QStringLiteral("A data da baixa não pode ser maior que a data do sistema."));
    if (!p.value(0, 7).isNull() && p.value(0, 7).toDate() > baixa)
        raiseUserMessage(QStringLiteral("A data da baixa não pode ser menor que a data de emissão."));
    if (p.value(0, 12).toInt() == 3) {
        if (!c.iCheque)
            recusaComandoBaixa(QStringLiteral("a baixa em cheque não trouxe o cheque."));
        const PgResult ch = pgExec(db, QStringLiteral("SELECT Status FROM Tit_Cheques WHERE ID_Cheque = $1"
                                                      " AND ID_Titulo = $2 AND Parcela = $3"),
                                   {*c.iCheque, c.iTitulo, c.iParcela});
        if (ch.rowCount() == 0)
            recusaComandoBaixa(QStringLiteral("o cheque %1 não é o cheque da parcela.").arg(*c.iCheque));
        if (ch.value(0, 0).toInt() == 0)
            raiseUserMessage(QStringLiteral("É obrigatório executar o processo de emissão do cheque antes de efetuar a baixa."));
    }
    const int recibo = proximoNumeroEmpresa(s, empresa, QStringLiteral("ID_Recibo"));
    pgExec(db, QStringLiteral("UPDATE Tit_Parcelas SET ID_Recibo = $3, ID_Usu_Baixa = $4 WHERE ID_Titulo = $1"
                              " AND Parcela = $2"),
           {c.iTitulo, c.iParcela, recibo, s.user().id});
    pgExec(db, QStringLiteral("INSERT INTO Cta_BancMovimentos (ID_Empresa, ID_CtaBancaria, Dta_Movimento, Operacao,"
                              " Vlr_Movimento, ID_Titulo, Parcela, ID_Recibo, ID_Cheque, ID_Usu_Cad)"
                              " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)"),
           {empresa, c.iConta, baixa, sinalBaixa(c), QVariant::fromValue(operacao), c.iTitulo, c.iParcela, recibo,
            c.iCheque ? QVariant(*c.iCheque) : QVariant(), s.user().id});
    // A receipt enters the account, a payment leaves it.
    moveSaldoConta(s, c.iConta, baixa, c.bPagar ? -operacao : operacao);
    abreParcelaRestante(s, c.iTitulo, c.iParcela, baixa, operacao + moedaTitulo(p.value(0, 6)) + desconto, liquido);
}

// The cheque a reversal's movement carries: the one its settlement booked.
// A cheque the command names must be that one, still the cheque of this
// instalment of a title of the same company; a command naming none keeps the
// settlement's, so the account's history does not lose it.
QVariant chequeDoEstorno(QSqlDatabase& db, const ComandoBaixa& c, qint64 iEmpresa, const QVariant& gravado)
{
    if (!c.iCheque)
        return gravado;
    const bool daBaixa = !gravado.isNull() && gravado.toInt() == *c.iCheque;
    if (!daBaixa
        || pgExec(db, QStringLiteral("SELECT 1 FROM Tit_Cheques CH JOIN Titulos T ON T.ID_Titulo = CH.ID_Titulo"
                                     " WHERE CH.ID_Cheque = $1 AND CH.ID_Titulo = $2 AND CH.Parcela = $3"
                                     " AND T.ID_Empresa = $4"),
                  {*c.iCheque, c.iTitulo, c.iParcela, iEmpresa})
                   .rowCount()
               == 0)
        raiseUserMessage(QStringLiteral("O cheque %1 não é o cheque com que a parcela %2 do título %3 foi baixada."
                                        " Feche a parcela, abra-a de novo e estorne-a outra vez.")
                             .arg(*c.iCheque)
                             .arg(c.iParcela)
                             .arg(c.iTitulo));
    return gravado;
}

void estornaBaixa(Session& s, const ComandoBaixa& c)
{
    QSqlDatabase& db = s.database();
    const PgResult p = pgExec(db, QStringLiteral("SELECT T.ID_Empresa, TP.ID_Recibo FROM Tit_Parcelas TP"
                                                 " JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo"
                                                 " WHERE TP.ID_Titulo = $1 AND TP.Parcela = $2 AND TP.Status = 0"),
                              {c.iTitulo, c.iParcela});
    if (p.rowCount() == 0)
        recusaComandoBaixa(QStringLiteral("a parcela %1 do título %2 não foi estornada com o comando.").arg(c.iParcela).arg(c.iTitulo));
    const qint64 empresa = p.value(0, 0).toLongLong();
    const PgResult m = pgExec(db, QStringLiteral("SELECT ID_CtaBancaria, Vlr_Movimento, Dta_Movimento, ID_Cheque"
                                                 " FROM Cta_BancMovimentos WHERE ID_Titulo = $1 AND Parcela = $2"
                                                 " AND ID_Recibo = $3 AND Operacao = $4"),
                              {c.iTitulo, c.iParcela, p.value(0, 1), sinalBaixa(c)});
    if (m.rowCount() == 0)
        recusaComandoBaixa(QStringLiteral("a baixa da parcela %1 do título %2 não foi encontrada.").arg(c.iParcela).arg(c.iTitulo));
    const int conta = m.value(0, 0).toInt();
    const Currency valor = moedaTitulo(m.value(0, 1));
    const QDate data = m.value(0, 2).toDate();
    if (conta != c.iConta || valor != c.vOperacao || data != c.dBaixa)
        recusaComandoBaixa(QStringLiteral("a conta, o valor ou a data não conferem com os da baixa."));
    const QVariant cheque = chequeDoEstorno(db, c, empresa, m.value(0, 3));
    // The instalment of the difference goes with the settlement that left it,
    // while nobody settled it.
    const PgResult resto = pgExec(db, QStringLiteral("SELECT Parcela, Status FROM Tit_Parcelas WHERE ID_Titulo = $1"
                                                     " AND Parcela_Origem = $2 FOR UPDATE"),
                                  {c.iTitulo, c.iParcela});
    for (int i = 0; i < resto.rowCount(); ++i) {
        if (resto.value(i, 1).toInt() != 0)
            raiseUserMessage(QStringLiteral("A parcela %1, gerada com a diferença desta baixa, está baixada ou cancelada."
                                            " Estorne-a antes de estornar esta parcela.")
                                 .arg(resto.value(i, 0).toInt()));
        if (const QString cheque = chequeEmitido(db, c.iTitulo, resto.value(i, 0).toInt()); !cheque.isEmpty())
            raiseUserMessage(QStringLiteral("A parcela %1, gerada com a diferença desta baixa, tem o cheque nº %2 emitido."
                                            " Cancele o cheque antes de estornar esta parcela.")
                                 .arg(resto.value(i, 0).toInt())
                                 .arg(cheque));
        pgExec(db, QStringLiteral("DELETE FROM Tit_Parcelas WHERE ID_Titulo = $1 AND Parcela = $2"),
               {c.iTitulo, resto.value(i, 0)});
        guardaParcelaExcluida(db, c.iTitulo, resto.value(i, 0));
    }
    pgExec(db, QStringLiteral("INSERT INTO Cta_BancMovimentos (ID_Empresa, ID_CtaBancaria, Dta_Movimento, Operacao,"
                              " Vlr_Movimento, ID_Titulo, Parcela, ID_Recibo, ID_Cheque, ID_Usu_Cad)"
                              " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)"),
           {empresa, conta, data, sinalEstorno(c), QVariant::fromValue(valor), c.iTitulo, c.iParcela, p.value(0, 1),
            cheque, s.user().id});
    moveSaldoConta(s, conta, data, c.bPagar ? valor : -valor);
    pgExec(db, QStringLiteral("UPDATE Tit_Parcelas SET ID_Recibo = NULL, ID_Usu_Baixa = NULL, ID_CtaOperacao = NULL,"
                              " Dta_Baixa = NULL, Vlr_Operacao = 0 WHERE ID_Titulo = $1 AND Parcela = $2"),
           {c.iTitulo, c.iParcela});
}

// The settlement or reversal of the command, then every title the apply
// touched is closed when none of its instalments is open, reopened else.
void baixaParcelas(Session& s, const QVariant& ownerData, const Delta& delta)
{
    const QString comando = textoComandoTitulo(ownerData);
    const std::optional<ComandoBaixa> c = fLeComandoBaixa(comando);
    if (!comando.isEmpty() && !c)
        recusaComandoBaixa(QStringLiteral("formato inválido."));
    QSet<int> titulos;
    for (const DeltaRow& row : delta.rows) {
        if (row.state != RowState::Unmodified)
            titulos.insert(LinhaDelta(delta, row).chave("ID_Titulo").toInt());
    }
    if (c) {
        // The apply moved that instalment's status, from the one stored
        // (confereParcela), as the command says: a settlement sent again, or
        // with a row that did not change, books nothing.
        const int antes = c->cOperacao == u'B' ? 0 : 1;
        bool moveu = false;
        for (const DeltaRow& row : delta.rows) {
            const LinhaDelta l(delta, row);
            const int i = l.indice("Status");
            moveu = moveu
                    || (row.state == RowState::Modified && i >= 0 && row.changed(i)
                        && l.chave("ID_Titulo").toInt() == c->iTitulo && l.chave("Parcela").toInt() == c->iParcela
                        && row.oldValues.value(i).toInt() == antes && row.newValues.value(i).toInt() == 1 - antes);
        }
        if (!moveu)
            recusaComandoBaixa(QStringLiteral("a parcela %1 do título %2 não foi %3 com o comando.")
                                   .arg(c->iParcela)
                                   .arg(c->iTitulo)
                                   .arg(c->cOperacao == u'B' ? QStringLiteral("baixada") : QStringLiteral("estornada")));
        if (c->cOperacao == u'B')
            efetuaBaixa(s, *c);
        else
            estornaBaixa(s, *c);
    }
    for (const int t : titulos)
        pgExec(s.database(), QStringLiteral("UPDATE Titulos SET Status = CASE WHEN EXISTS (SELECT 1 FROM Tit_Parcelas"
                                            " WHERE ID_Titulo = $1 AND Status = 0) THEN 0 ELSE 1 END WHERE ID_Titulo = $1"
                                            " AND EXISTS (SELECT 1 FROM Tit_Parcelas WHERE ID_Titulo = $1)"),
               {t});
}

void conferePorTitulo(Session& s, const QVariant&, const Delta& delta, DeltaRow& row);

// A cheque of a payable is issued or cancelled (its status moved) by who
// holds the cheque resource, and an issued one carries its number: a cheque
// marked issued without a number would be paid blind.
void confereCheque(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row)
{
    conferePorTitulo(s, ownerData, delta, row);
    const LinhaDelta l(delta, row);
    const TituloGravado t = tituloGravado(s, l.chave("ID_Titulo").toInt());
    if (t.iTipo != 0)
        return;
    // The cheque of a paid instalment paid it: it stays as the payment left
    // it until the payment is reversed.
    if (row.state != RowState::Inserted && (row.state == RowState::Deleted || l.alterado("Status"))
        && pgExec(s.database(), QStringLiteral("SELECT 1 FROM Tit_Parcelas WHERE ID_Titulo = $1 AND Parcela = $2"
                                               " AND Status = 1"),
                  {l.chave("ID_Titulo"), l.chave("Parcela")})
               .rowCount())
        raiseUserMessage(QStringLiteral("O cheque pagou a parcela %1 do título %2, que está baixada: estorne a baixa antes"
                                        " de cancelar ou excluir o cheque.")
                             .arg(l.chave("Parcela").toInt())
                             .arg(l.chave("ID_Titulo").toInt()));
    if (row.state == RowState::Deleted)
        return;
    const int status = l.inteiro("Status", 1);  // the table's default: issued
    if (row.state == RowState::Inserted ? status != 0 : l.alterado("Status"))
        checkResourceRights(s, kMenuTitulos, 362, recursoParcela(0, AcaoParcela::Cheque), opAcesso);
    if (status == 1 && l.inteiro("Nro_Cheque") <= 0)
        raiseUserMessage(QStringLiteral("O cheque não pode ser emitido sem o seu número. Informe o número do cheque ou"
                                        " emita-o de novo para que o sistema o numere."));
}

// A read of a title's rows answers to the title's company and kind.
BeforeRead leituraDoTituloProvider()
{
    return [](Session& s, const QStringList& nomes, const QList<QVariant>& valores) {
        for (qsizetype i = 0; i < nomes.size(); ++i) {
            if (nomes[i].compare(QStringLiteral("ID_Titulo"), Qt::CaseInsensitive) != 0)
                continue;
            const PgResult r = pgExec(s.connection(DbRole::Reader),
                                      QStringLiteral("SELECT ID_Empresa, Tipo_Titulo FROM Titulos WHERE ID_Titulo = $1"),
                                      {valores.value(i)});
            if (r.rowCount() == 0)
                return;
            checkCompanyAccess(s, {r.value(0, 0).toLongLong()});
            checkModuleRights(s, {moduloTitulo(r.value(0, 1).toInt())}, {opConsultar});
        }
    };
}

// A row of a title's part (observation, cheque) follows the title.
void conferePorTitulo(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    tituloPermitido(s, LinhaDelta(delta, row).chave("ID_Titulo").toInt(), opAlterar);
}

ProviderDef parteDoTituloProvider(const QString& nome, const QString& tabela, const QString& statement, const QStringList& chaves)
{
    ProviderDef p = detailProvider(nome, tabela, statement, chaves, 363);
    p.rightsModules = {362, 363, 364};
    p.checkRights = false;  // the title's kind names the module: conferePorTitulo
    p.companyFields = {};
    p.allowCommandText = false;
    p.beforeRead = leituraDoTituloProvider();
    return p;
}

// --- Searches ---------------------------------------------------------------------------------

// A number or an amount of the filter: digits with at most one decimal comma.
QVariant numeroFiltroTitulos(const Params& filtro, const char* nome)
{
    const QVariant v = fValorFiltro(filtro, nome);
    if (!v.isValid())
        return {};
    static const QRegularExpression forma(QStringLiteral("^[0-9]{1,15}(,[0-9]{1,4})?$"));
    const QString t = v.toString().trimmed();
    if (!forma.match(t).hasMatch())
        raiseUserMessage(QStringLiteral("Número inválido no filtro: %1. Informe só algarismos e a vírgula decimal.").arg(t));
    return QVariant::fromValue(*Currency::parse(t));
}

// The column of a name the client may filter or order by.
QString colunaPesquisaTitulos(const QVariant& nome, const QStringList& permitidos, const char* sQual)
{
    static const QHash<QString, QString> colunas = {
        {QStringLiteral("dta_vencimento"), QStringLiteral("TP.Dta_Vencimento")},
        {QStringLiteral("dta_emissao"), QStringLiteral("TP.Dta_Emissao")},
        {QStringLiteral("dta_baixa"), QStringLiteral("TP.Dta_Baixa")},
        {QStringLiteral("dta_bompara"), QStringLiteral("CH.Dta_BomPara")},
        {QStringLiteral("dta_entrega"), QStringLiteral("CH.Dta_Entrega")},
        {QStringLiteral("nro_docto"), QStringLiteral("T.Nro_Docto")},
        {QStringLiteral("nosso_numero"), QStringLiteral("TP.Nosso_Numero")},
        {QStringLiteral("vlr_liquido"), QStringLiteral("TP.Vlr_Liquido")},
        {QStringLiteral("vlr_operacao"), QStringLiteral("TP.Vlr_Operacao")},
        {QStringLiteral("nro_cheque"), QStringLiteral("CH.Nro_Cheque")},
        {QStringLiteral("id_cheque"), QStringLiteral("CH.ID_Cheque")},
        {QStringLiteral("id_recibo"), QStringLiteral("TP.ID_Recibo")},
        {QStringLiteral("nome_pessoa"), QStringLiteral("P.Nome")},
    };
    const QString chave = nome.toString().trimmed().toLower();
    bool ok = false;
    for (const QString& p : permitidos)
        ok = ok || p.toLower() == chave;
    if (!ok || !colunas.contains(chave))
        raiseUserMessage(QStringLiteral("%1 \"%2\" não pode ser usado nesta pesquisa.").arg(QLatin1String(sQual), nome.toString()));
    return colunas.value(chave);
}

// The instalments (option 0) or the cheques (option 2) of the request's
// company and kind, by a calendar day or by parameters; every value bound,
// every column one of a list.
// The movements and transfers (option 1) or the settled instalments of one
// account in a period, of every kind of title (option 3, the
// reconciliation, under its resource right); every value bound. Operacao of
// the answer is the money's way: payables out (0), receivables in (1).
Args pesquisaMovimentos(Session& s, const Params& filtro, qint64 opcao, qint64 empresa)
{
    checkModuleRights(s, {364}, {opConsultar});
    QStringList onde = {QStringLiteral("T.ID_Empresa = $1"), QStringLiteral("TP.Status = 1")};
    QList<QVariant> valores = {empresa};
    const auto liga = [&valores](const QVariant& v) {
        valores.append(v);
        return QStringLiteral("$%1").arg(valores.size());
    };
    const QVariant conta = fValorFiltro(filtro, "ID_CtaOperacao");
    if (conta.isValid())
        onde << QStringLiteral("TP.ID_CtaOperacao = ") + liga(conta.toInt());
    const QDate inicio = fDataFiltro(filtro, "Dta_Inicio");
    const QDate fim = fDataFiltro(filtro, "Dta_Final");
    if (opcao == 3) {
        checkResourceRights(s, kMenuTitulos, 364, 1, opAcesso);
        if (!conta.isValid())
            raiseUserMessage(QStringLiteral("É obrigatório o preenchimento da conta em operação."));
        if (!inicio.isValid() || !fim.isValid())
            raiseUserMessage(QStringLiteral("É obrigatório o preenchimento da data inicial e final do filtro."));
    } else {
        onde << QStringLiteral("T.Tipo_Titulo > 1");
    }
    bool algum = opcao == 3;
    if (const QDate dia = fDataFiltro(filtro, "Dta_Calendario"); opcao == 1 && dia.isValid()) {
        onde << QStringLiteral("TP.Dta_Baixa = ") + liga(dia);
        algum = true;
    } else if (opcao == 1) {
        if (const QVariant p = fValorFiltro(filtro, "ID_PlaConta"); p.isValid()) {
            onde << QStringLiteral("T.ID_PlaConta = ") + liga(p.toInt());
            algum = true;
        }
        if (const QVariant h = fValorFiltro(filtro, "ID_HistTitulo"); h.isValid()) {
            onde << QStringLiteral("T.ID_HistTitulo = ") + liga(h.toInt());
            algum = true;
        }
        if (const QVariant o = fValorFiltro(filtro, "Operacao"); o.isValid()) {
            onde << QStringLiteral("T.Operacao = ") + liga(o.toInt() == 0 ? 0 : 1);
            algum = true;
        }
    }
    if (inicio.isValid() != fim.isValid())
        raiseUserMessage(inicio.isValid() ? QStringLiteral("É obrigatório o preenchimento da data final do filtro.")
                                          : QStringLiteral("É obrigatório o preenchimento da data do início do filtro."));
    if (inicio.isValid() && !fDataFiltro(filtro, "Dta_Calendario").isValid()) {
        if (fim < inicio)
            raiseUserMessage(QStringLiteral("A data início do filtro não pode ser maior que a data final."));
        onde << QStringLiteral("TP.Dta_Baixa BETWEEN ") + liga(inicio) + QStringLiteral(" AND ") + liga(fim);
        algum = true;
    }
    if (!algum)
        raiseUserMessage(QStringLiteral("Informe o que deseja pesquisar."));
    const QString colunas = opcao == 1
        ? QStringLiteral("T.ID_Titulo, TP.Dta_Baixa, CAST(PC.Descricao AS varchar(50)) AS DscPlanoCta,"
                         " CAST(H.Descricao AS varchar(50)) AS DscHistTitulo, T.Nro_Docto, TP.Vlr_Operacao, T.Operacao,"
                         " T.Tipo_Titulo, TP.ID_CtaOperacao")
        : QStringLiteral("T.ID_Titulo, T.Nro_Docto, TP.Parcela, TP.Dta_Emissao, TP.Dta_Vencimento,"
                         " CAST(H.Descricao AS varchar(50)) AS DscHistTitulo, TP.Dta_Baixa,"
                         " CAST(OFI.Descricao AS varchar(50)) AS DscOperFinanceiro, TP.Vlr_Operacao,"
                         " CAST(P.Nome AS varchar(60)) AS Nome_Pessoa, CAST(PC.Descricao AS varchar(50)) AS DscPlanoCta,"
                         " TP.Vlr_Liquido, CAST(CASE T.Tipo_Titulo WHEN 0 THEN 0 WHEN 1 THEN 1 ELSE T.Operacao END"
                         " AS smallint) AS Operacao, T.Tipo_Titulo");
    return {Value::packet(pgAnswerPacket(
        s, s.connection(DbRole::Reader),
        QStringLiteral("SELECT ") + colunas
            + QStringLiteral(" FROM Tit_Parcelas TP JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo"
                             " LEFT JOIN Pla_Contas PC ON PC.ID_PlaConta = T.ID_PlaConta"
                             " LEFT JOIN Hist_Titulo H ON H.ID_HistTitulo = T.ID_HistTitulo"
                             " LEFT JOIN Oper_Financeira OFI ON OFI.ID_OperFinanceira = TP.ID_OperFinanceira"
                             " LEFT JOIN Pessoas P ON P.ID_Pessoa = T.ID_Pessoa WHERE ")
            + onde.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY TP.Dta_Baixa, T.ID_Titulo, TP.Parcela"),
        valores))};
}

Args fPesq_Titulos(Session& s, const Args& args)
{
    const qint64 opcao = argInt(args, 1);
    if (opcao == 8 && !args.isEmpty() && args[0].kind() == remote::ValueKind::Params) {
        const QVariant empresa = fValorFiltro(args[0].toParams(), "ID_Empresa");
        checkCompanyAccess(s, {empresa.toLongLong()});
        return fPesqTitulosRemessa(s, args[0].toParams(), empresa.toLongLong());
    }
    if ((opcao < 0 || opcao > 3) && opcao != 9)
        raiseUserMessage(QStringLiteral("Método TDMFinanceiro.fPesq_Titulos, opção %1, ainda não disponível neste servidor")
                             .arg(opcao));
    if (args.isEmpty() || args[0].kind() != remote::ValueKind::Params)
        raiseUserMessage(QStringLiteral("A pesquisa de títulos deste programa não é mais aceita pelo servidor. Atualize o"
                                        " programa e tente novamente."));
    const Params filtro = args[0].toParams();
    const QVariant empresa = fValorFiltro(filtro, "ID_Empresa");
    if (!empresa.isValid())
        raiseUserMessage(QStringLiteral("A empresa da pesquisa não foi informada."));
    checkCompanyAccess(s, {empresa.toLongLong()});
    if (opcao == 9)
        return fPesquisaBoletos(s, filtro);
    if (opcao == 1 || opcao == 3)
        return pesquisaMovimentos(s, filtro, opcao, empresa.toLongLong());
    const int tipo = fValorFiltro(filtro, "Tipo_Titulo").isValid() ? fValorFiltro(filtro, "Tipo_Titulo").toInt() : 1;
    if (tipo < 0 || tipo > 3)
        raiseUserMessage(QStringLiteral("Tipo de título desconhecido: %1.").arg(tipo));
    checkModuleRights(s, {moduloTitulo(tipo)}, {opConsultar});

    QStringList onde = {QStringLiteral("T.ID_Empresa = $1"), QStringLiteral("T.Tipo_Titulo = $2")};
    QList<QVariant> valores = {empresa.toLongLong(), tipo};
    const auto liga = [&valores](const QVariant& v) {
        valores.append(v);
        return QStringLiteral("$%1").arg(valores.size());
    };
    const bool cheques = opcao == 2;
    const int lista = fValorFiltro(filtro, "Lista").toInt();  // 0 open, 1 settled
    if (cheques) {
        const int status = fValorFiltro(filtro, "Status_Cheque").toInt();
        if (status == 1 || status == 2)
            onde << QStringLiteral("CH.Status = ") + liga(status);
    } else if (lista == 1) {
        onde << QStringLiteral("TP.Status = 1");
    } else {
        onde << (fValorFiltro(filtro, "Canceladas").toBool() ? QStringLiteral("TP.Status <> 1") : QStringLiteral("TP.Status = 0"));
    }
    const QStringList datas = cheques ? QStringList{QStringLiteral("Dta_Vencimento"), QStringLiteral("Dta_Emissao"),
                                                    QStringLiteral("Dta_BomPara"), QStringLiteral("Dta_Entrega"),
                                                    QStringLiteral("Dta_Baixa")}
                                      : QStringList{QStringLiteral("Dta_Vencimento"), QStringLiteral("Dta_Emissao"),
                                                    QStringLiteral("Dta_Baixa")};
    bool algum = false;
    if (const QDate dia = fDataFiltro(filtro, "Dta_Calendario"); dia.isValid()) {
        const QString col = colunaPesquisaTitulos(fValorFiltro(filtro, "Campo_Data"), datas, "A data");
        onde << col + (fValorFiltro(filtro, "Atrasados").toBool() ? QStringLiteral(" <= ") : QStringLiteral(" = ")) + liga(dia);
        algum = true;
    } else {
        if (const QVariant p = fValorFiltro(filtro, "ID_Pessoa"); p.isValid()) {
            onde << QStringLiteral("T.ID_Pessoa = ") + liga(p.toLongLong());
            algum = true;
        }
        const QDate inicio = fDataFiltro(filtro, "Dta_Inicio");
        const QDate fim = fDataFiltro(filtro, "Dta_Final");
        if (inicio.isValid() && !fim.isValid())
            raiseUserMessage(QStringLiteral("É obrigatório o preenchimento da data final do filtro."));
        if (fim.isValid() && !inicio.isValid())
            raiseUserMessage(QStringLiteral("É obrigatório o preenchimento da data do início do filtro."));
        if (inicio.isValid()) {
            if (fim < inicio)
                raiseUserMessage(QStringLiteral("A data início do filtro não pode ser maior que a data final."));
            const QString col = colunaPesquisaTitulos(fValorFiltro(filtro, "Campo_Data"), datas, "A data");
            onde << col + QStringLiteral(" BETWEEN ") + liga(inicio) + QStringLiteral(" AND ") + liga(fim);
            algum = true;
        }
        const QVariant nInicio = numeroFiltroTitulos(filtro, "Nro_Inicio");
        const QVariant nFim = numeroFiltroTitulos(filtro, "Nro_Final");
        if (nInicio.isValid()) {
            QStringList numeros = {QStringLiteral("Nro_Docto"), QStringLiteral("Nosso_Numero"),
                                   QStringLiteral("Vlr_Liquido"), QStringLiteral("ID_Recibo"), QStringLiteral("Vlr_Operacao")};
            if (cheques)
                numeros << QStringLiteral("Nro_Cheque");
            const QString col = colunaPesquisaTitulos(fValorFiltro(filtro, "Campo_Numero"), numeros, "O número");
            // Whole-number columns (cheque, receipt, bank reference) take a whole number.
            const bool inteiro = col == QStringLiteral("CH.Nro_Cheque") || col == QStringLiteral("TP.ID_Recibo")
                                 || col == QStringLiteral("TP.Nosso_Numero");
            const auto numero = [inteiro](const QVariant& v) -> QVariant {
                const Currency c = v.value<Currency>();
                if (!inteiro)
                    return v;
                if (c != Currency::fromInt(c.truncatedUnits()))
                    raiseUserMessage(QStringLiteral("Número inválido no filtro: %1. Informe um número sem casas decimais.")
                                         .arg(c.toString()));
                return c.truncatedUnits();
            };
            if (nFim.isValid()) {
                if (nFim.value<Currency>() < nInicio.value<Currency>())
                    raiseUserMessage(QStringLiteral("O número inicial não pode ser maior que o número final."));
                onde << col + QStringLiteral(" BETWEEN ") + liga(numero(nInicio)) + QStringLiteral(" AND ")
                            + liga(numero(nFim));
            } else {
                onde << col + QStringLiteral(" = ") + liga(numero(nInicio));
            }
            algum = true;
        }
        if (const QVariant n = fValorFiltro(filtro, "Nominal"); cheques && n.isValid()) {
            // The text is found as typed: LIKE's wildcards in it are plain letters.
            QString t = n.toString();
            t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
            onde << QStringLiteral("CH.Nominal ILIKE ") + liga(u'%' + t + u'%');
            algum = true;
        }
    }
    if (!algum)
        raiseUserMessage(QStringLiteral("Informe o que deseja pesquisar."));
    QStringList ordens = {QStringLiteral("Dta_Vencimento"), QStringLiteral("Dta_Emissao"), QStringLiteral("Dta_Baixa"),
                          QStringLiteral("Nro_Docto"), QStringLiteral("Nosso_Numero"), QStringLiteral("Vlr_Liquido"),
                          QStringLiteral("ID_Recibo"), QStringLiteral("Nome_Pessoa"), QStringLiteral("Vlr_Operacao")};
    if (cheques)
        ordens << QStringLiteral("Dta_BomPara") << QStringLiteral("Dta_Entrega") << QStringLiteral("Nro_Cheque")
               << QStringLiteral("ID_Cheque");
    const QVariant ordem = fValorFiltro(filtro, "Ordem");
    const QString ordenacao = colunaPesquisaTitulos(ordem.isValid() ? ordem : QVariant(cheques ? QStringLiteral("ID_Cheque")
                                                                                : QStringLiteral("Nro_Docto")),
                                     ordens, "A ordem");
    const QString colunasParcela = QStringLiteral(
        "T.ID_Titulo, T.Nro_Docto, TP.Parcela, CAST(P.Nome AS varchar(60)) AS Nome_Pessoa, TP.Dta_Vencimento,"
        " TP.Dta_Emissao, TP.Nosso_Numero, TP.Vlr_Liquido, TP.Vlr_Parcela, TP.Vlr_Juros, TP.Vlr_Multa, TP.Vlr_Desconto,"
        " TP.Vlr_TxAdm, TP.Vlr_JurosBx, TP.Vlr_MultaBx, TP.Vlr_DescontoBx, TP.Vlr_Operacao, TP.Dta_Baixa, TP.ID_Recibo,"
        " TP.Status");
    const QString sql = cheques
        ? QStringLiteral("SELECT ") + colunasParcela
              + QStringLiteral(", CH.Nro_Cheque, CH.ID_Cheque, CH.Dta_Cad AS Dta_EmissaoCheq, CH.Dta_BomPara,"
                               " CH.Dta_Entrega, CH.Nominal FROM Tit_Cheques CH"
                               " JOIN Tit_Parcelas TP ON TP.ID_Titulo = CH.ID_Titulo AND TP.Parcela = CH.Parcela"
                               " JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo")
        : QStringLiteral("SELECT ") + colunasParcela
              + QStringLiteral(" FROM Tit_Parcelas TP JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo");
    return {Value::packet(pgAnswerPacket(
        s, s.connection(DbRole::Reader),
        sql + QStringLiteral(" LEFT JOIN Pessoas P ON P.ID_Pessoa = T.ID_Pessoa WHERE ") + onde.join(QStringLiteral(" AND "))
            + QStringLiteral(" ORDER BY ") + ordenacao + QStringLiteral(", T.ID_Titulo, TP.Parcela"),
        valores))};
}

// --- Deletion and counters ------------------------------------------------------------------

// A title of the company goes with its instalments, observations and
// cheques in one transaction, under the delete right of its kind; one with a
// settled instalment stays (its settlement is history).
Args fExTitulo(Session& s, const Args& args)
{
    const qint64 empresa = argInt(args, 0);
    const int id = int(argInt(args, 1));
    const TituloGravado t = tituloPermitido(s, id, opExcluir);
    if (t.iEmpresa != empresa)
        raiseUserMessage(QStringLiteral("O título %1 não é da empresa %2.").arg(id).arg(empresa));
    const PgResult baixadas = pgExec(s.database(), QStringLiteral("SELECT string_agg(Parcela::text, ', ' ORDER BY Parcela)"
                                                                  " FROM Tit_Parcelas WHERE ID_Titulo = $1 AND Status = 1"),
                                     {id});
    if (!baixadas.value(0, 0).isNull())
        raiseUserMessage(QStringLiteral("O título %1 não pode ser excluído: a parcela %2 está baixada. Estorne a baixa antes"
                                        " de excluir o título.")
                             .arg(id)
                             .arg(baixadas.text(0, 0)));
    const PgResult parcelas = pgExec(s.database(), QStringLiteral("SELECT Parcela FROM Tit_Parcelas WHERE ID_Titulo = $1"
                                                                  " ORDER BY Parcela"),
                                     {id});
    for (int i = 0; i < parcelas.rowCount(); ++i) {
        if (const QString cheque = chequeEmitido(s.database(), id, parcelas.value(i, 0).toInt()); !cheque.isEmpty())
            raiseUserMessage(QStringLiteral("O título %1 não pode ser excluído: a parcela %2 tem o cheque nº %3 emitido."
                                            " Cancele o cheque antes de excluir o título.")
                                 .arg(id)
                                 .arg(parcelas.value(i, 0).toInt())
                                 .arg(cheque));
    }
    pgExec(s.database(), QStringLiteral("DELETE FROM Titulos WHERE ID_Titulo = $1"), {id});
    return {Value::boolean(true)};
}

// An account of the caller's company, for a user who may edit receivables
// or payables: the accounts whose counters the instalment forms take.
void confereContaContador(Session& s, int iConta)
{
    checkModuleRights(s, {362, 363}, {opAlterar});
    const PgResult c = pgExec(s.database(), QStringLiteral("SELECT ID_Correntista FROM Cta_Bancarias WHERE ID_CtaBancaria = $1"),
                              {iConta});
    if (c.rowCount() == 0)
        raiseUserMessage(QStringLiteral("A conta %1 não foi encontrada.").arg(iConta));
    checkCompanyAccess(s, {c.value(0, 0).toLongLong()});
}

// The next number of one of an account's counters in its collection
// settings.
qint64 proximoDoContador(QSqlDatabase& db, int iConta, const char* sCampo)
{
    const QString campo = QString::fromLatin1(sCampo);
    return pgExec(db, QStringLiteral("INSERT INTO Cta_BancCfg (ID_CtaBancaria, %1) VALUES ($1, 1)"
                                     " ON CONFLICT (ID_CtaBancaria) DO UPDATE SET %1 = Cta_BancCfg.%1 + 1"
                                     " RETURNING %1")
                          .arg(campo),
                  {iConta})
        .value(0, 0)
        .toLongLong();
}

// The bank reference is drawn when an instalment's slip is issued and stored
// with the instalment at once (Boletos.cpp, fCNAB_NossoNumeros): a number
// drawn apart from an instalment would be given and stored by nobody, so the
// call is refused and the account's sequence stays as it was.
Args fProx_NossoNumero(Session& s, const Args& args)
{
    const int conta = int(argInt(args, 0));
    confereContaContador(s, conta);
    raiseUserMessage(QStringLiteral("O nosso número é dado pelo servidor quando o boleto da parcela é emitido e fica"
                                    " gravado na parcela. Emita o boleto da parcela para obter o número."));
}

Args fProx_Cheque(Session& s, const Args& args)
{
    const int conta = int(argInt(args, 0));
    confereContaContador(s, conta);
    return {Value::int32(qint32(proximoDoContador(s.database(), conta, "Nro_Cheque")))};
}

} // namespace

qint64 fProximoNossoNumero(QSqlDatabase& db, int iConta)
{
    return proximoDoContador(db, iConta, "Nosso_Numero");
}

void pMoveSaldoConta(Session& s, int iConta, const QDate& d, Currency v)
{
    moveSaldoConta(s, iConta, d, v);
}

void pMoveSaldoConta(QSqlDatabase& db, qint64 iUsuario, int iConta, const QDate& d, Currency v)
{
    moveSaldoConta(db, iUsuario, iConta, d, v);
}

void pAbreParcelaRestante(Session& s, int iTitulo, int iParcela, const QDate& dBaixa, Currency vRecebido,
                          Currency vLiquido)
{
    abreParcelaRestante(s, iTitulo, iParcela, dBaixa, vRecebido, vLiquido);
}

void registerTitulos(Registry& registry)
{
    registry.addMethod(kClasseTitulos, QStringLiteral("fPesq_Titulos"), fPesq_Titulos);
    registry.addMethod(kClasseTitulos, QStringLiteral("fExTitulo"), fExTitulo);
    registry.addMethod(kClasseTitulos, QStringLiteral("fProx_NossoNumero"), fProx_NossoNumero);
    registry.addMethod(kClasseTitulos, QStringLiteral("fProx_Cheque"), fProx_Cheque);

    ProviderDef titulos = detailProvider(QStringLiteral("DspTitulos"), QStringLiteral("Titulos"),
                                         QStringLiteral("SELECT * FROM Titulos WHERE ID_Empresa = :ID_Empresa"
                                                        " AND ID_Titulo = :ID_Titulo"),
                                         {QStringLiteral("ID_Titulo")}, 363);
    titulos.rightsModules = {362, 363, 364};
    titulos.checkRights = false;  // the row's kind names the module: confereTitulo
    titulos.allowCommandText = false;
    // The last instalment number a title gave is the server's (proximaParcela).
    titulos.readOnlyFields = {QStringLiteral("Status"), QStringLiteral("Ult_Parcela")};
    titulos.beforeUpdateRow = confereTitulo;
    titulos.afterApply = geraParcelas;
    titulos.beforeRead = leituraDoTituloProvider();
    registry.addProvider(kClasseTitulos, titulos);

    const QString parcelas = QStringLiteral("SELECT TP.*, T.Nro_Docto AS Nro_DoctoCalc FROM Tit_Parcelas TP"
                                            " JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo WHERE TP.ID_Titulo = :ID_Titulo");
    const QStringList chaves = {QStringLiteral("ID_Titulo"), QStringLiteral("Parcela")};
    const std::pair<const char*, QString> provedores[] = {
        {"DspTit_Parcelas", parcelas + QStringLiteral(" ORDER BY TP.Parcela")},
        {"DspTit_ParcelasBx", parcelas + QStringLiteral(" AND TP.Status = 1 ORDER BY TP.Parcela")},
        {"DspTit_Parcela", parcelas + QStringLiteral(" AND TP.Parcela = :Parcela")},
    };
    for (const auto& [nome, sql] : provedores) {
        ProviderDef p = parteDoTituloProvider(QString::fromLatin1(nome), QStringLiteral("Tit_Parcelas"), sql, chaves);
        p.readOnlyFields = {QStringLiteral("Nro_DoctoCalc"), QStringLiteral("ID_Recibo"), QStringLiteral("Parcela_Origem"),
                            QStringLiteral("ID_BancOcorrencia"), QStringLiteral("Dta_Remessa")};
        p.beforeUpdateRow = confereParcela;
        p.afterApply = baixaParcelas;
        registry.addProvider(kClasseTitulos, p);
    }
    ProviderDef obs = parteDoTituloProvider(QStringLiteral("DspTit_Obs"), QStringLiteral("Tit_Obs"),
                                    QStringLiteral("SELECT * FROM Tit_Obs WHERE ID_Titulo = :ID_Titulo"),
                                    {QStringLiteral("ID_Titulo")});
    obs.beforeUpdateRow = conferePorTitulo;
    registry.addProvider(kClasseTitulos, obs);
    ProviderDef obsParcela = parteDoTituloProvider(QStringLiteral("DspTit_ParcObs"), QStringLiteral("Tit_ParcObs"),
                                           QStringLiteral("SELECT * FROM Tit_ParcObs WHERE ID_Titulo = :ID_Titulo"
                                                          " AND Parcela = :Parcela"),
                                           chaves);
    obsParcela.beforeUpdateRow = conferePorTitulo;
    registry.addProvider(kClasseTitulos, obsParcela);
    ProviderDef cheques = parteDoTituloProvider(QStringLiteral("DspTit_Cheques"), QStringLiteral("Tit_Cheques"),
                                        QStringLiteral("SELECT * FROM Tit_Cheques WHERE ID_Titulo = :ID_Titulo"
                                                       " AND Parcela = :Parcela"),
                                        {QStringLiteral("ID_Cheque")});
    cheques.beforeUpdateRow = confereCheque;
    registry.addProvider(kClasseTitulos, cheques);
}

} // namespace vemo::server
