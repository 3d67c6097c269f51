#include "CNAB.h"
#include "Boletos.h"
#include "Financeiro.h"

#include "Caixa.h"

#include "RegrasFinanceiro.h"

#include "server/comum/EmailsCadastro.h"
#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"
#include "server/config/Vemo_Cfg.h"

#include "platform/data/PlanoContas.h"
#include "platform/data/Direitos.h"
#include "platform/mail/SmtpClient.h"

#include "platform/data/DataPacket.h"

#include <QSet>

namespace vemo::server {

namespace {

const QString kBancos = QStringLiteral("TDMBancos");
const QString kCond_Pgto = QStringLiteral("TDMCond_Pgto");
const QString kPla_Contas = QStringLiteral("TDMPla_Contas");

QString textoOwnerData(const QVariant& ownerData)
{
    return ownerData.isValid() && !ownerData.isNull() ? ownerData.toString() : QString();
}

bool existe(Session& s, const QString& sql, const QList<QVariant>& valores)
{
    return pgExec(s.database(), sql, valores).rowCount() > 0;
}

// --- Banks ------------------------------------------------------------------------------------

// The rows of an occurrence list are of its kind (1 remittance, 2 return).
BeforeUpdateRow ocorrenciasDoTipo(int iTipo)
{
    return [iTipo](Session&, const QVariant&, const Delta& delta, DeltaRow& row) {
        if (row.state == RowState::Deleted)
            return;
        if (LinhaDelta(delta, row).inteiro("Tipo_Ocorrencia") != iTipo)
            raiseUserMessage(iTipo == 1 ? QStringLiteral("A lista de ocorrências de remessa só recebe códigos de remessa.")
                                        : QStringLiteral("A lista de ocorrências de retorno só recebe códigos de retorno."));
    };
}

// --- Accounts ---------------------------------------------------------------------------------

// An account is held by a provider company, its default wallet is one of
// its bank's, and its opening balance is set once, with the account.
// The collection settings' counters hold the last numbers given and only go
// up: none goes below the number last given, and the bank reference neither
// below the highest an instalment of the account carries. (A trigger holds
// the same for every other statement, migration 23400.)
void contadoresConta(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    if (row.state == RowState::Deleted)
        return;
    const LinhaDelta l(delta, row);
    const QVariant conta = l.chave("ID_CtaBancaria");
    QSqlDatabase& db = s.database();
    const PgResult gravado = pgExec(db, QStringLiteral("SELECT Nro_Remessa, Nro_Cheque, Nosso_Numero FROM Cta_BancCfg"
                                                       " WHERE ID_CtaBancaria = $1 FOR UPDATE"),
                                    {conta});
    const qint64 nossoUsado = pgExec(db, QStringLiteral("SELECT COALESCE(max(Nosso_Numero), 0) FROM Tit_Parcelas"
                                                        " WHERE ID_CtaOrigem = $1"),
                                     {conta})
                                  .value(0, 0)
                                  .toLongLong();
    const struct {
        const char* campo;
        qint64 minimo;
        const char* rotulo;
    } contadores[] = {{"Nosso_Numero", qMax(nossoUsado, gravado.value(0, 2).toLongLong()), "Último Nosso Número"},
                      {"Nro_Remessa", gravado.value(0, 0).toLongLong(), "Último Número Remessa"},
                      {"Nro_Cheque", gravado.value(0, 1).toLongLong(), "Último Número Cheque"}};
    for (const auto& c : contadores) {
        if (!l.alterado(c.campo) || l.novo(c.campo).isNull() || l.novo(c.campo).toLongLong() >= c.minimo)
            continue;
        raiseUserMessage(QStringLiteral("O campo \"%1\" não pode ser menor que %2, número já usado pela conta %3."
                                        " Informe %2 ou um número maior.")
                             .arg(QString::fromUtf8(c.rotulo))
                             .arg(c.minimo)
                             .arg(conta.toInt()));
    }
}

void confereConta(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    if (row.state == RowState::Deleted) {
        // An account titles were drawn on or settled into keeps their
        // history: it is deactivated, not deleted.
        const QVariant id = LinhaDelta(delta, row).chave("ID_CtaBancaria");
        const PgResult uso = pgExec(s.database(), QStringLiteral(
            "SELECT ID_Titulo, Parcela FROM Tit_Parcelas WHERE ID_CtaOrigem = $1 OR ID_CtaOperacao = $1 LIMIT 1"), {id});
        const QString desative = QStringLiteral(" Para deixar de usá-la, marque-a como \"Conta Desativada\".");
        if (uso.rowCount() > 0)
            raiseUserMessage(QStringLiteral("A conta %1 não pode ser excluída: ela é usada pela parcela %2 do título %3.")
                                 .arg(id.toString(), uso.text(0, 1), uso.text(0, 0))
                             + desative);
        if (existe(s, QStringLiteral("SELECT 1 FROM Cta_BancMovimentos WHERE ID_CtaBancaria = $1"), {id}))
            raiseUserMessage(QStringLiteral("A conta %1 não pode ser excluída: ela tem movimentos.").arg(id.toString())
                             + desative);
        return;
    }
    const LinhaDelta l(delta, row);
    const bool nova = row.state == RowState::Inserted;
    if (!nova && (l.alterado("Dta_SaldoInicial") || l.alterado("Vlr_SaldoInicial")))
        raiseUserMessage(QStringLiteral("O saldo inicial de uma conta já gravada não pode ser alterado."));
    if (nova || l.alterado("ID_Correntista")) {
        if (!existe(s, QStringLiteral("SELECT 1 FROM Pessoas WHERE ID_Pessoa = $1 AND Empresa = 1"),
                    {l.valor("ID_Correntista")}))
            raiseUserMessage(QStringLiteral("O correntista da conta deve ser uma empresa do prestador."));
    }
    if ((nova || l.alterado("ID_Carteira") || l.alterado("Cod_Banco")) && !l.valor("ID_Carteira").isNull()) {
        if (!existe(s, QStringLiteral("SELECT 1 FROM Banc_Carteiras WHERE ID_Carteira = $1 AND Cod_Banco = $2"),
                    {l.valor("ID_Carteira"), l.valor("Cod_Banco")}))
            raiseUserMessage(QStringLiteral("A carteira padrão da conta não é do banco da conta."));
    }
}

// The command of a new account records its opening balance: it names the
// one account the apply inserted, with the date and amount that account was
// written with. An account inserted without it is refused.
void saldoInicialConta(Session& s, const QVariant& ownerData, const Delta& delta)
{
    const auto recusa = [](const QString& motivo) {
        raiseUserMessage(QStringLiteral("Comando da conta bancária recusado: %1").arg(motivo));
    };
    const std::optional<ComandoContaNova> comando = fLeComandoContaNova(textoOwnerData(ownerData));
    for (const DeltaRow& row : delta.rows) {
        if (row.state != RowState::Inserted)
            continue;
        const int conta = LinhaDelta(delta, row).inteiro("ID_CtaBancaria");
        if (!comando || comando->iConta != conta)
            recusa(QStringLiteral("a conta %1 foi incluída sem o seu saldo inicial.").arg(conta));
    }
    if (!comando)
        return;
    if (!fGravadoNoDelta(delta, QStringLiteral("ID_CtaBancaria"), comando->iConta, true))
        recusa(QStringLiteral("a conta %1 não foi incluída com o comando.").arg(comando->iConta));
    QSqlDatabase& db = s.database();
    const PgResult conta = pgExec(db, QStringLiteral("SELECT Dta_SaldoInicial, Vlr_SaldoInicial FROM Cta_Bancarias"
                                                     " WHERE ID_CtaBancaria = $1"),
                                  {comando->iConta});
    if (conta.rowCount() == 0 || conta.value(0, 0).toDate() != comando->dSaldo
        || conta.value(0, 1).value<Currency>() != comando->vSaldo)
        recusa(QStringLiteral("o saldo inicial não confere com o da conta %1.").arg(comando->iConta));
    pgExec(db, QStringLiteral("INSERT INTO Cta_BancSaldos (ID_CtaBancaria, Dta_Saldo, Vlr_Saldo, Dta_Cad, Hora_Cad,"
                              " ID_Usu_Cad) VALUES ($1, $2, $3, CURRENT_DATE, LOCALTIME(0), $4)"),
           {comando->iConta, comando->dSaldo, QVariant::fromValue(comando->vSaldo), s.user().id});
}

// --- Payment conditions -----------------------------------------------------------------------

// The shares of each condition whose instalments the apply wrote add up to
// 100 % (as the screen shows the total: two decimals).
void totalParcelas(Session& s, const QVariant&, const Delta& delta)
{
    QSet<int> condicoes;
    for (const DeltaRow& row : delta.rows) {
        if (row.state != RowState::Unmodified)
            condicoes.insert(LinhaDelta(delta, row).chave("ID_CondPgto").toInt());
    }
    for (const int condicao : condicoes) {
        const PgResult r = pgExec(s.database(), QStringLiteral("SELECT COALESCE(sum(Percentual), 0) FROM Cond_PgtoParc"
                                                               " WHERE ID_CondPgto = $1"),
                                  {condicao});
        if (!fTotalParcelasCompleto(r.value(0, 0).value<Currency>()))
            raiseUserMessage(QStringLiteral("O percentual total das parcelas da condição de pagamento %1 deve ser 100%.")
                                 .arg(condicao));
    }
}

// --- Chart of accounts ------------------------------------------------------------------------

QString codigoPlano(const QVariant& v)
{
    return v.toString().trimmed();
}

// Whether a history uses the entry of the code or one below it: a row of a
// table whose foreign key references Pla_Contas without cascading (the
// titles and movements, once their migrations declare that key). The
// references are read from the catalogue at each delete.
bool planoUsado(Session& s, const QString& sCodigo)
{
    QSqlDatabase& db = s.database();
    const PgResult referencias = pgExec(db, QStringLiteral(
        "SELECT format('EXISTS (SELECT 1 FROM %s WHERE %I IN (SELECT ID_PlaConta FROM Pla_Contas"
        " WHERE Cod_PlaConta LIKE $1))', c.conrelid::regclass, a.attname)"
        " FROM pg_constraint c JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = c.conkey[1]"
        " WHERE c.contype = 'f' AND c.confrelid = 'pla_contas'::regclass AND cardinality(c.conkey) = 1"
        " AND c.confdeltype <> 'c'"));
    QStringList existe;
    for (int i = 0; i < referencias.rowCount(); ++i)
        existe << referencias.text(i, 0);
    if (existe.isEmpty())
        return false;
    return pgExec(db, QStringLiteral("SELECT ") + existe.join(QStringLiteral(" OR ")), {sCodigo + u'%'})
        .value(0, 0)
        .toBool();
}

// The code of a new entry whose command asks the server to draw it: the
// next of its level under its parent, drawn under the chart's lock, which
// holds until the save's transaction ends, so that two users adding under
// one parent at once get two codes.
void codigoNovoPlano(Session& s, const LinhaDelta& l, DeltaRow& row, const ComandoPlanoContas& c)
{
    if (l.inteiro("Nivel") != c.iNivel)
        raiseUserMessage(QStringLiteral("Comando do plano de contas recusado: o item incluído não é do nível %1.")
                             .arg(c.iNivel));
    const int iCodigo = l.indice("Cod_PlaConta");
    if (iCodigo < 0)
        raiseUserMessage(QStringLiteral("A inclusão no plano de contas não trouxe o campo Cod_PlaConta."));
    QSqlDatabase& db = s.database();
    pgExec(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('Pla_Contas'))"));
    const PgResult ultimo = pgExec(db, QStringLiteral("SELECT Cod_PlaConta FROM Pla_Contas WHERE Nivel = $1"
                                                      " AND Cod_PlaConta LIKE $2 ORDER BY Cod_PlaConta DESC LIMIT 1"),
                                   {c.iNivel, c.sCodigo + u'%'});
    const ProximoCodigo proximo =
        fProximoCodigoPlano(c.iNivel, c.sCodigo, ultimo.rowCount() > 0 ? ultimo.text(0, 0) : QString());
    if (!proximo.sErro.isEmpty())
        raiseUserMessage(proximo.sErro);
    row.newValues[iCodigo] = proximo.sCodigo;
}

// A group or subgroup changes its code, or goes, only with its command,
// which carries the change to everything below it; an entry used by a
// history is not deleted.
void conferePlano(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    const std::optional<ComandoPlanoContas> comando = fLeComandoPlanoContas(textoOwnerData(ownerData));
    if (row.state == RowState::Deleted) {
        const QString codigo = codigoPlano(l.chave("Cod_PlaConta"));
        const int nivel = l.chave("Nivel").toInt();
        if (nivel < 3 && !(comando && comando->cOperacao == u'E' && comando->sCodigo == codigo))
            raiseUserMessage(QStringLiteral("Exclusão recusada: um grupo ou subgrupo do plano de contas só é excluído"
                                            " com os itens abaixo dele."));
        if (planoUsado(s, codigo))
            raiseUserMessage(QStringLiteral("Exclusão não permitida: o item %1 do plano de contas, ou um item abaixo"
                                            " dele, é usado em lançamentos.")
                                 .arg(codigo));
        return;
    }
    if (row.state == RowState::Inserted && comando && comando->cOperacao == u'N') {
        codigoNovoPlano(s, l, row, *comando);
        return;
    }
    if (row.state != RowState::Modified || !l.alterado("Cod_PlaConta"))
        return;
    const QString antigo = codigoPlano(l.chave("Cod_PlaConta"));
    if (l.inteiro("Nivel") < 3
        && !(comando && comando->cOperacao == u'A' && comando->sCodigo == antigo
             && comando->sNovo == codigoPlano(l.novo("Cod_PlaConta"))))
        raiseUserMessage(QStringLiteral("Alteração recusada: o código de um grupo ou subgrupo do plano de contas só"
                                        " muda com os itens abaixo dele."));
}

// The command names the row the apply changed or deleted, and carries the
// change to the entries below it; then every entry the apply wrote lies
// under a group (and an account under a subgroup) that exists.
void comandoPlano(Session& s, const QVariant& ownerData, const Delta& delta)
{
    QSqlDatabase& db = s.database();
    if (const std::optional<ComandoPlanoContas> c = fLeComandoPlanoContas(textoOwnerData(ownerData));
        c && c->cOperacao != u'N') {
        bool gravado = false;
        for (const DeltaRow& row : delta.rows) {
            const LinhaDelta l(delta, row);
            if (c->cOperacao == u'A')
                gravado = gravado
                          || (row.state == RowState::Modified && l.inteiro("Nivel") == c->iNivel
                              && codigoPlano(l.chave("Cod_PlaConta")) == c->sCodigo
                              && codigoPlano(l.valor("Cod_PlaConta")) == c->sNovo);
            else
                gravado = gravado
                          || (row.state == RowState::Deleted && l.chave("Nivel").toInt() == c->iNivel
                              && codigoPlano(l.chave("Cod_PlaConta")) == c->sCodigo);
        }
        if (!gravado)
            raiseUserMessage(QStringLiteral("Comando do plano de contas recusado: o item %1 não foi %2 com o comando.")
                                 .arg(c->sCodigo, c->cOperacao == u'A' ? QStringLiteral("alterado")
                                                                       : QStringLiteral("excluído")));
        if (c->cOperacao == u'A')
            pgExec(db, QStringLiteral("UPDATE Pla_Contas SET Cod_PlaConta = $2 || substr(Cod_PlaConta, $3)"
                                      " WHERE Cod_PlaConta LIKE $1 AND Nivel > $4"),
                   {c->sCodigo + u'%', c->sNovo, int(c->sCodigo.size()) + 1, c->iNivel});
        else
            pgExec(db, QStringLiteral("DELETE FROM Pla_Contas WHERE Cod_PlaConta LIKE $1 AND Nivel > $2"),
                   {c->sCodigo + u'%', c->iNivel});
    }
    for (const DeltaRow& row : delta.rows) {
        if (row.state != RowState::Inserted && row.state != RowState::Modified)
            continue;
        const LinhaDelta l(delta, row);
        const QString codigo = codigoPlano(l.valor("Cod_PlaConta"));
        const int nivel = l.inteiro("Nivel");
        const QString sql = QStringLiteral("SELECT 1 FROM Pla_Contas WHERE Cod_PlaConta = $1 AND Nivel = $2");
        if (nivel >= 2 && !existe(s, sql, {codigo.left(2), 1}))
            raiseUserMessage(QStringLiteral("O código do grupo de conta foi alterado, e ainda não existe esse novo código."));
        if (nivel == 3 && !existe(s, sql, {codigo.left(4), 2}))
            raiseUserMessage(
                QStringLiteral("O código do subgrupo de conta foi alterado, e ainda não existe esse novo código."));
    }
}

// The addresses a slip may go to: the payer's, as the register keeps them
// for the tax number.
QSet<QString> emailsDoSacado(Session& s, const QString& sDocumento)
{
    const std::optional<QSet<QString>> emails = fEmailsCadastro(s, true, sDocumento);
    if (!emails)
        raiseUserMessage(QStringLiteral("O sacado de CPF/CNPJ %1 não foi encontrado no cadastro. Confira o documento "
                                        "do sacado e gere o boleto de novo.")
                             .arg(sDocumento));
    return *emails;
}

// A bank slip by e-mail: the workstation sends the message and the slip's
// PDF; the server sends it with the installation's SMTP settings, whose
// password never leaves it, from the settings' account. It goes to the
// payer's addresses the register keeps (the workstation names which) and
// may carry a copy to that account; any other recipient is refused. The
// right of the slips (Boletos.h: the receivables' view or "Boletos em Lote")
// is needed; the attachment must be a PDF under a plain file name.
QList<remote::Value> fEnviaEmailBoleto(Session& s, const QList<remote::Value>& args)
{
    confereDireitoBoletos(s);
    const QString nomeAnexo = argText(args, 4).trimmed();
    const QByteArray pdf = args.size() > 5 && !args[5].isNull() ? args[5].toBytes() : QByteArray();
    if (!pdf.startsWith("%PDF-") || nomeAnexo.isEmpty() || nomeAnexo.contains(QLatin1Char('/'))
        || nomeAnexo.contains(QLatin1Char('\\')) || !nomeAnexo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        raiseUserMessage(QStringLiteral("O anexo do e-mail não é o PDF de um boleto. Gere o boleto de novo e "
                                        "tente outra vez."));
    const mail::SmtpSettings smtp = fSmtpInstalacao(s);
    if (!mail::IsValidAddress(smtp.user))
        raiseUserMessage(QStringLiteral("O login de e-mail das Configurações Gerais não é um endereço de e-mail, e os "
                                        "boletos são enviados por ele. Informe nas Configurações Gerais o e-mail que "
                                        "envia os boletos."));
    const QString documento = argText(args, 0).trimmed();
    QSet<QString> permitidos = emailsDoSacado(s, documento);
    permitidos.insert(smtp.user.toLower());
    mail::Message m;
    m.from = mail::Address(smtp.user);
    m.replyTo = m.from;
    m.to = mail::ParseAddressList(argText(args, 1));
    if (m.to.isEmpty())
        raiseUserMessage(QStringLiteral("O e-mail do sacado não foi informado."));
    for (const mail::Address& para : m.to) {
        if (!permitidos.contains(para.address.toLower()))
            raiseUserMessage(QStringLiteral("O endereço %1 não é um e-mail do sacado de CPF/CNPJ %2 no cadastro, nem o "
                                            "e-mail de envio das Configurações Gerais: o boleto não foi enviado. "
                                            "Confira os e-mails no cadastro do sacado.")
                                 .arg(para.address, documento));
    }
    m.subject = argText(args, 2);
    m.body = argText(args, 3);
    m.attachments << mail::Attachment{nomeAnexo, QStringLiteral("application/pdf"), pdf};
    const mail::SendResult enviado = mail::Send(smtp, m);
    return {remote::Value::text(enviado.Ok() ? QString() : enviado.message)};
}

} // namespace

void registerFinanceiro(Registry& registry)
{
    registry.addMethod(QStringLiteral("TDMFinanceiro"), QStringLiteral("fEnviaEmailBoleto"), fEnviaEmailBoleto);
    registerTitulos(registry);
    registerCNAB(registry);
    registerCaixa(registry);
    // Banks (module 118), their wallets and occurrence codes.
    ProviderDef bancos = tableProvider(QStringLiteral("DspBancos"), QStringLiteral("Bancos"),
                                       QStringLiteral("Cod_Banco"), {118});
    bancos.uniqueFields = {QStringLiteral("Cod_Banco"), QStringLiteral("Nome")};
    registry.addProvider(kBancos, bancos);
    registry.addProvider(kBancos, detailProvider(QStringLiteral("DspBanc_Carteiras"), QStringLiteral("Banc_Carteiras"),
                                                 QStringLiteral("SELECT * FROM Banc_Carteiras WHERE Cod_Banco ="
                                                                " :Cod_Banco ORDER BY Cod_Carteira, Cod_Variacao"),
                                                 {QStringLiteral("ID_Carteira")}, 118));
    for (const int tipo : {1, 2}) {
        ProviderDef ocorrencias = detailProvider(
            tipo == 1 ? QStringLiteral("DspBanc_OcorRemessa") : QStringLiteral("DspBanc_OcorRetorno"),
            QStringLiteral("Banc_Ocorrencias"),
            QStringLiteral("SELECT * FROM Banc_Ocorrencias WHERE Cod_Banco = :Cod_Banco AND Tipo_Ocorrencia = %1"
                           " ORDER BY Cod_Comando, Cod_Ocorrencia")
                .arg(tipo),
            {QStringLiteral("ID_BancOcorrencia")}, 118);
        ocorrencias.beforeUpdateRow = ocorrenciasDoTipo(tipo);
        registry.addProvider(kBancos, ocorrencias);
    }

    // Accounts (module 20) with the bank's name, and their settings.
    ProviderDef contas = tableProvider(QStringLiteral("DspCta_Bancarias"), QStringLiteral("Cta_Bancarias"),
                                       QStringLiteral("ID_CtaBancaria"), {20});
    contas.selectFrom = QStringLiteral("SELECT CB.*, B.Nome AS Nome_Banco FROM Cta_Bancarias CB"
                                       " LEFT JOIN Bancos B ON B.Cod_Banco = CB.Cod_Banco");
    contas.statement = contas.selectFrom + QStringLiteral(" WHERE CB.ID_CtaBancaria = :ID_CtaBancaria");
    contas.readOnlyFields = {QStringLiteral("Nome_Banco")};
    contas.beforeUpdateRow = confereConta;
    contas.afterApply = saldoInicialConta;
    registry.addProvider(kBancos, contas);
    ProviderDef cobranca = satelliteProvider(QStringLiteral("DspCta_BancCfg"), QStringLiteral("Cta_BancCfg"),
                                             QStringLiteral("ID_CtaBancaria"), 20);
    cobranca.beforeUpdateRow = contadoresConta;
    registry.addProvider(kBancos, cobranca);

    // Payment conditions (module 21), their instalments and the company's settings.
    ProviderDef condicoes = tableProvider(QStringLiteral("DspCond_Pgto"), QStringLiteral("Cond_Pgto"),
                                          QStringLiteral("ID_CondPgto"), {21});
    condicoes.uniqueFields = {QStringLiteral("Descricao")};
    registry.addProvider(kCond_Pgto, condicoes);
    ProviderDef parcelas = detailProvider(
        QStringLiteral("DspCond_PgtoParc"), QStringLiteral("Cond_PgtoParc"),
        QStringLiteral("SELECT * FROM Cond_PgtoParc WHERE ID_CondPgto = :ID_CondPgto ORDER BY Qtde_Dias"),
        {QStringLiteral("ID_CondPgto"), QStringLiteral("Qtde_Dias")}, 21);
    parcelas.afterApply = totalParcelas;
    registry.addProvider(kCond_Pgto, parcelas);
    registry.addProvider(kCond_Pgto,
                         detailProvider(QStringLiteral("DspCond_PgtoEmp"), QStringLiteral("Cond_PgtoEmp"),
                                        QStringLiteral("SELECT * FROM Cond_PgtoEmp WHERE ID_Empresa = :ID_Empresa"
                                                       " AND ID_CondPgto = :ID_CondPgto"),
                                        {QStringLiteral("ID_Empresa"), QStringLiteral("ID_CondPgto")}, 21));

    // The chart of accounts (module 23, a window of its own) and the
    // companies' accounting codes.
    ProviderDef plano = detailProvider(QStringLiteral("DspPla_Contas"), QStringLiteral("Pla_Contas"),
                                       QStringLiteral("SELECT * FROM Pla_Contas WHERE Cod_PlaConta = :Cod_PlaConta"),
                                       {QStringLiteral("ID_PlaConta")}, 23);
    plano.uniqueFields = {QStringLiteral("Cod_PlaConta"), QStringLiteral("Descricao")};
    plano.beforeUpdateRow = conferePlano;
    plano.afterApply = comandoPlano;
    registry.addProvider(kPla_Contas, plano);
    registry.addProvider(kPla_Contas, detailProvider(QStringLiteral("DspPla_ContasEmp"), QStringLiteral("Pla_ContasEmp"),
                                                     QStringLiteral("SELECT * FROM Pla_ContasEmp"
                                                                    " WHERE ID_Empresa = :ID_Empresa"),
                                                     {QStringLiteral("ID_Empresa"), QStringLiteral("ID_PlaConta")}, 23));

    // Histories of titles (module 136).
    ProviderDef historicos = tableProvider(QStringLiteral("DspHist_Titulo"), QStringLiteral("Hist_Titulo"),
                                           QStringLiteral("ID_HistTitulo"), {136});
    historicos.uniqueFields = {QStringLiteral("Descricao")};
    registry.addProvider(QStringLiteral("TDMCadastros"), historicos);
}

} // namespace vemo::server
