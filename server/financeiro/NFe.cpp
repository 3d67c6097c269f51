#include "NFe.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "server/comercial/Pedidos.h"
#include "server/comercial/RegrasFaturamento.h"

#include "core/rules/UNotaFiscal.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <QDate>
#include <QSet>
#include <QStringList>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kComercial = QStringLiteral("TDMComercial");
// The issued invoices' rights module (menu group 7).
constexpr int kModuloNF = 365;

QString textoOwnerData(const QVariant& ownerData)
{
    return ownerData.isValid() && !ownerData.isNull() ? ownerData.toString() : QString();
}

[[noreturn]] void recusa(const QString& motivo)
{
    raiseUserMessage(QStringLiteral("Cancelamento da nota fiscal recusado: %1").arg(motivo));
}

// The columns a cancellation writes; any other change is refused.
const QSet<QString>& colunasCancelamento()
{
    static const QSet<QString> c = {QStringLiteral("situacao"), QStringLiteral("dta_canc"),
                                    QStringLiteral("id_motcancnf"), QStringLiteral("id_usu_canc")};
    return c;
}

// An invoice whose billing's title has a settled instalment is not
// cancelled: the settlement is reversed first.
void confereTitulosDaNF(QSqlDatabase& db, int nf)
{
    const PgResult f = pgExec(db, QStringLiteral("SELECT ID_Empresa, ID_Fatura FROM NF WHERE ID_NF = $1"), {nf});
    if (f.rowCount() == 0 || f.isNull(0, 1))
        return;
    const QStringList baixadas = fParcelasBaixadasDaFatura(db, f.value(0, 0).toLongLong(), f.value(0, 1).toInt());
    if (!baixadas.isEmpty())
        recusa(QStringLiteral("a nota fiscal %1 tem título já baixado (%2). Estorne a baixa e cancele a nota fiscal "
                              "de novo.")
                   .arg(nf)
                   .arg(baixadas.join(QStringLiteral(", "))));
}

void confereCancelamento(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row)
{
    if (row.state != RowState::Modified)
        recusa(QStringLiteral("notas fiscais são incluídas e excluídas somente pelo faturamento."));
    for (int i = 0; i < delta.fields.size(); ++i)
        if (row.changed(i) && !colunasCancelamento().contains(delta.fields.at(i).name.toLower()))
            recusa(QStringLiteral("o campo %1 não pode ser alterado.").arg(delta.fields.at(i).name));
    const LinhaDelta l(delta, row);
    const int nf = l.chave("ID_NF").toInt();
    const std::optional<rules::ComandoCancelaNF> c = rules::fLeComandoCancelaNF(textoOwnerData(ownerData));
    if (!c || c->iNF != nf)
        recusa(QStringLiteral("a nota fiscal %1 foi alterada sem o seu comando de cancelamento.").arg(nf));
    if (l.inteiro("Situacao") != 1)
        recusa(QStringLiteral("a nota fiscal %1 não foi marcada como cancelada.").arg(nf));
    if (l.valor("ID_MotCancNF").isNull() || !l.valor("ID_MotCancNF").isValid())
        recusa(QStringLiteral("é obrigatório o preenchimento o motivo do cancelamento."));
    const QDate canc = l.valor("Dta_Canc").toDate();
    if (!canc.isValid() || canc != c->dCancelamento)
        recusa(QStringLiteral("a data do cancelamento não confere com a do comando."));
    const PgResult r = pgExec(s.database(DbRole::Server),
                              QStringLiteral("SELECT NF.Situacao, NF.Status, NF.Dta_Emissao, NF.Dta_Cad, CURRENT_DATE,"
                                             " NF.ID_Empresa, NF.ID_Pedido"
                                             " FROM NF WHERE NF.ID_NF = $1 FOR UPDATE"),
                              {nf});
    if (r.rowCount() == 0)
        recusa(QStringLiteral("a nota fiscal %1 não existe.").arg(nf));
    const int status = r.value(0, 1).toInt();
    const QDate emissao = r.value(0, 2).toDate(), cadastro = r.value(0, 3).toDate(), hoje = r.value(0, 4).toDate();
    if (r.value(0, 5).toInt() != c->iEmpresa || r.value(0, 6).toInt() != c->iPedido)
        recusa(QStringLiteral("o comando não é da nota fiscal %1.").arg(nf));
    if (!rules::fPodeCancelarNF(r.value(0, 0).toInt(), status, emissao, hoje))
        recusa(r.value(0, 0).toInt() != 0 ? QStringLiteral("a nota fiscal %1 já está cancelada.").arg(nf)
                                          : QStringLiteral("a NF-e %1 só pode ser cancelada no mês da sua emissão.")
                                                .arg(nf));
    if (cadastro.isValid() && canc < cadastro)
        recusa(QStringLiteral("a data do cancelamento não pode ser menor que a data de cadastro."));
    if (status != 1 && emissao.isValid() && canc < emissao)
        recusa(QStringLiteral("a data do cancelamento não pode ser menor que a data de emissão."));
    if (canc > hoje)
        recusa(QStringLiteral("a data do cancelamento não pode ser maior que a data do sistema."));
    confereTitulosDaNF(s.database(DbRole::Server), nf);
}

// Whether the sale may go with the invoice: the first invoice of an order
// invoiced in parts, or an invoice of a billing none of whose invoices is
// cancelled yet.
bool podeCancelarVenda(QSqlDatabase& db, const rules::ComandoCancelaNF& c)
{
    const PgResult p = pgExec(db, QStringLiteral("SELECT Tipo_Fatura, ID_Fatura FROM Pedidos"
                                                 " WHERE ID_Empresa = $1 AND ID_Pedido = $2"),
                              {c.iEmpresa, c.iPedido});
    if (p.rowCount() == 0)
        return false;
    const int tipo = p.value(0, 0).toInt();
    if (tipo == 2) {
        const PgResult primeira = pgExec(db, QStringLiteral("SELECT MIN(ID_NF) FROM Ped_Fatura"
                                                            " WHERE ID_Empresa = $1 AND ID_Pedido = $2"),
                                         {c.iEmpresa, c.iPedido});
        return primeira.rowCount() > 0 && primeira.value(0, 0).toInt() == c.iNF;
    }
    if (tipo == 3) {
        return pgExec(db, QStringLiteral("SELECT 1 FROM Ped_Fatura PF INNER JOIN NF ON NF.ID_NF = PF.ID_NF"
                                         " WHERE PF.ID_Empresa = $1 AND PF.ID_Fatura = $2 AND NF.Situacao = 1"
                                         " AND NF.ID_NF <> $3 LIMIT 1"),
                      {c.iEmpresa, p.value(0, 1), c.iNF})
                   .rowCount()
               == 0;
    }
    return false;
}

void comandoCancelamento(Session& s, const QVariant& ownerData, const Delta& delta)
{
    if (delta.rows.isEmpty())
        return;
    const std::optional<rules::ComandoCancelaNF> c = rules::fLeComandoCancelaNF(textoOwnerData(ownerData));
    if (!c)
        return;
    QSqlDatabase& db = s.database(DbRole::Server);
    // Who cancelled is the logged user, whatever the row said.
    pgExec(db, QStringLiteral("UPDATE NF SET ID_Usu_Canc = $1 WHERE ID_NF = $2"), {s.user().id, c->iNF});
    const PgResult f = pgExec(db, QStringLiteral("SELECT ID_Empresa, ID_Fatura FROM NF WHERE ID_NF = $1"), {c->iNF});
    if (f.rowCount() > 0 && !f.isNull(0, 1))
        pDesfazFaturamento(db, f.value(0, 0).toLongLong(), f.value(0, 1).toInt(), c->dCancelamento, s.user().id);
    if (!c->bCancelaVenda)
        return;
    if (!podeCancelarVenda(db, *c))
        recusa(QStringLiteral("o pedido %1 não pode ser cancelado com esta nota fiscal.").arg(c->iPedido));
    // A sale cancelled leaves nothing to collect: an order invoiced per
    // instalment takes its title's open instalments and its other
    // instalments' invoices along, as its own cancellation does.
    pCancelaFaturamentoPedido(s, db, c->iEmpresa, c->iPedido);
    pgExec(db, QStringLiteral("UPDATE Pedidos SET Situacao = 1 WHERE ID_Empresa = $1 AND ID_Pedido = $2"),
           {c->iEmpresa, c->iPedido});
}

DataPacket pacote(const Args& args, int i)
{
    if (args.size() <= i || args[i].isNull() || args[i].toPacketBytes().isEmpty())
        return DataPacket();
    return args[i].toPacket();
}

QVariant celula(const DataPacket& p, const Row& linha, const char* campo)
{
    const int i = p.fieldIndex(QString::fromLatin1(campo));
    return i < 0 ? QVariant() : linha.value(i);
}

QVariant dataOuNulo(const QVariant& v)
{
    return v.isValid() && !v.isNull() && v.toDate().isValid() ? QVariant(v.toDate()) : QVariant(QMetaType(QMetaType::QDate));
}

// (company id, RPS batch code, set clause, rows with ID_NF): the invoices of a
// batch file as sent. The only change a batch makes is "STATUS = 1"; an
// invoice of another company, cancelled or already sent is refused, and
// nothing is marked.
Args fNFe_UpdateEnvio(Session& s, const Args& args)
{
    checkModuleRights(s, {kModuloNF}, {opAlterar});
    const qint64 empresa = argInt(args, 0);
    checkCompanyAccess(s, {empresa});
    if (argText(args, 2).simplified().compare(QStringLiteral("STATUS = 1"), Qt::CaseInsensitive) != 0)
        raiseUserMessage(QStringLiteral("Alteração de notas fiscais não permitida: %1").arg(argText(args, 2)));
    const DataPacket p = pacote(args, 3);
    if (p.fieldIndex(QStringLiteral("ID_NF")) < 0 || p.rows.empty())
        return {Value::boolean(false)};
    QSqlDatabase& db = s.database(DbRole::Server);
    for (const Row& linha : p.rows) {
        const QVariant nf = celula(p, linha, "ID_NF");
        if (pgExec(db, QStringLiteral("UPDATE NF SET Status = 1 WHERE ID_NF = $1 AND ID_Empresa = $2 AND Status = 0"
                                      " AND Situacao = 0 RETURNING ID_NF"),
                   {nf, empresa})
                .rowCount()
            != 1)
            raiseUserMessage(QStringLiteral("A nota fiscal %1 não é uma nota fiscal a enviar desta empresa: nenhuma "
                                            "nota fiscal do arquivo foi marcada como enviada.")
                                 .arg(nf.toString()));
    }
    return {Value::boolean(true)};
}

// (company id, municipality code, rows of the return): each returned RPS
// takes its NF-e number, verification code and emission date, and its
// cancellation when the municipality cancelled it. An RPS number that is not
// an invoice of the company refuses the whole return.
//
// An invoice the municipality cancelled is not billed any more: its billing is
// undone as the invoice's own cancellation undoes it (pDesfazFaturamento),
// in the same transaction. Where a title of that billing is already settled
// the invoice is cancelled all the same (the municipality did it) and its
// billing stays for the user, whom the second answer value names the settled
// title to reverse: one line per such invoice, empty when none. The other
// lines of the file are read on.
Args fNFe_Retorno(Session& s, const Args& args)
{
    checkModuleRights(s, {kModuloNF}, {opAlterar});
    const qint64 empresa = argInt(args, 0);
    checkCompanyAccess(s, {empresa});
    const DataPacket p = pacote(args, 2);
    if (p.fieldIndex(QStringLiteral("Cod_NF")) < 0 || p.fieldIndex(QStringLiteral("Cod_NFe")) < 0)
        return {Value::boolean(false)};
    QSqlDatabase& db = s.database(DbRole::Server);
    // The return belongs to the municipality of the company's seat: a tool of
    // another municipality reads another layout and numbering.
    const qint64 municipio = argInt(args, 1);
    const PgResult sede = pgExec(db, QStringLiteral("SELECT Cod_Municipio FROM Pessoas WHERE ID_Pessoa = $1"), {empresa});
    if (sede.rowCount() == 0 || sede.value(0, 0).isNull() || sede.value(0, 0).toLongLong() != municipio)
        raiseUserMessage(QStringLiteral("O arquivo de retorno é do município %1, que não é o município da empresa: "
                                        "nenhuma NF-e foi processada.")
                             .arg(municipio));
    QStringList avisos;
    for (const Row& linha : p.rows) {
        const QVariant rps = celula(p, linha, "Cod_NF");
        const bool cancelada = celula(p, linha, "Situacao").toInt() == 1;
        const PgResult antes = pgExec(db,
                                      // An RPS number wider than the column's is
                                      // no invoice of the company.
                                      QStringLiteral("SELECT Situacao, ID_Fatura FROM NF WHERE ID_Empresa = $1"
                                                     " AND Cod_NF = $2::bigint FOR UPDATE"),
                                      {empresa, rps});
        if (antes.rowCount() != 1)
            raiseUserMessage(QStringLiteral("O RPS número %1 do arquivo de retorno não é uma nota fiscal desta empresa: "
                                            "nenhuma NF-e foi processada.")
                                 .arg(rps.toString()));
        const bool cancelaAgora = cancelada && antes.value(0, 0).toInt() == 0;
        const PgResult r = pgExec(
            db,
            QStringLiteral("UPDATE NF SET Cod_NFe = $3, Cod_Verificador = $4, Dta_Emissao = COALESCE($5, Dta_Emissao),"
                           " Status = GREATEST(Status, 2),"
                           " Situacao = CASE WHEN $6 THEN 1 ELSE Situacao END,"
                           " Dta_Canc = CASE WHEN $6 THEN COALESCE($7, Dta_Canc) ELSE Dta_Canc END,"
                           " ID_Usu_Canc = CASE WHEN $8 THEN $9 ELSE ID_Usu_Canc END"
                           " WHERE ID_Empresa = $1 AND Cod_NF = $2::bigint RETURNING COALESCE(Dta_Canc, CURRENT_DATE)"),
            {empresa, rps, celula(p, linha, "Cod_NFe"), celula(p, linha, "Cod_Verificador").toString(),
             dataOuNulo(celula(p, linha, "Dta_Emissao")), cancelada, dataOuNulo(celula(p, linha, "Dta_Canc")),
             cancelaAgora, s.user().id});
        if (!cancelaAgora || antes.isNull(0, 1))
            continue;
        const int fatura = antes.value(0, 1).toInt();
        const QStringList baixadas = fParcelasBaixadasDaFatura(db, empresa, fatura);
        if (baixadas.isEmpty())
            pDesfazFaturamento(db, empresa, fatura, r.value(0, 0).toDate(), s.user().id);
        else
            avisos << QStringLiteral("O RPS número %1 foi cancelado pela prefeitura, mas a sua cobrança tem título já "
                                     "baixado (%2): estorne a baixa e cancele as parcelas da cobrança.")
                          .arg(rps.toString(), baixadas.join(QStringLiteral(", ")));
    }
    return {Value::boolean(true), Value::text(avisos.join(u'\n'))};
}

// (rows of ID_NF, Cod_NFe, Cod_Verificador, Dta_Emissao): the NF-e numbers
// that a service-invoice tool left pending. Every invoice must be one of a
// company the user may work in; one that is not refuses them all.
Args fNFe_Pendentes(Session& s, const Args& args)
{
    checkModuleRights(s, {kModuloNF}, {opAlterar});
    const DataPacket p = pacote(args, 0);
    if (p.fieldIndex(QStringLiteral("ID_NF")) < 0 || p.fieldIndex(QStringLiteral("Cod_NFe")) < 0 || p.rows.empty())
        return {Value::boolean(false)};
    QSqlDatabase& db = s.database(DbRole::Server);
    for (const Row& linha : p.rows) {
        const QVariant nf = celula(p, linha, "ID_NF");
        const PgResult dona = pgExec(db, QStringLiteral("SELECT ID_Empresa FROM NF WHERE ID_NF = $1 FOR UPDATE"), {nf});
        if (dona.rowCount() != 1)
            raiseUserMessage(QStringLiteral("A nota fiscal %1 não existe: nenhuma NF-e pendente foi processada.")
                                 .arg(nf.toString()));
        checkCompanyAccess(s, {dona.value(0, 0).toLongLong()});
        pgExec(db,
               QStringLiteral("UPDATE NF SET Cod_NFe = $2, Cod_Verificador = $3, Dta_Emissao = $4 WHERE ID_NF = $1"),
               {nf, celula(p, linha, "Cod_NFe"), celula(p, linha, "Cod_Verificador").toString(),
                dataOuNulo(celula(p, linha, "Dta_Emissao"))});
    }
    return {Value::boolean(true)};
}

} // namespace

void registerNFe(Registry& registry)
{
    ProviderDef nf = tableProvider(QStringLiteral("DspNF"), QStringLiteral("NF"), QStringLiteral("ID_NF"));
    nf.rightsModules = {kModuloNF};
    nf.applyOperation = opAlterar;
    nf.applyRole = DbRole::Server;
    nf.allowCommandText = false;
    nf.beforeUpdateRow = confereCancelamento;
    nf.afterApply = comandoCancelamento;
    registry.addProvider(kComercial, nf);
    registry.addMethod(kComercial, QStringLiteral("fNFe_UpdateEnvio"), fNFe_UpdateEnvio);
    registry.addMethod(kComercial, QStringLiteral("fNFe_Retorno"), fNFe_Retorno);
    registry.addMethod(kComercial, QStringLiteral("fNFe_Pendentes"), fNFe_Pendentes);
}

} // namespace vemo::server
